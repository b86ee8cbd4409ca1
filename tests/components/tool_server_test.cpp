#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <iterator>
#include <sstream>
#include <thread>

#include "components/tool_server.h"
#include "test_files.h"

namespace vorlix {
namespace {

using test::CScratchFolder;
using test::ReadText;

// Requests cross a socket whole, whatever their arguments hold; what breaks
// the limits or ends early is refused.
TEST(ToolServerExchange, RequestsAndRepliesCrossWhole)
{
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    const std::vector<std::vector<std::string>> sent = {
        {"/x/codrix", "-i", "a b \"c\"", "", std::string("\0\n", 2)},
        {"sondrix", std::string(TOOL_REQUEST_MAX_ARG_BYTES, 'x')},
    };
    for (const auto& args : sent) {
        std::vector<std::string> received;
        ASSERT_TRUE(SendToolRequest(pair[0], args));
        ASSERT_TRUE(ReceiveToolRequest(pair[1], received));
        EXPECT_EQ(received, args);
    }
    EXPECT_FALSE(SendToolRequest(pair[0], {}));
    EXPECT_FALSE(SendToolRequest(pair[0], std::vector<std::string>(TOOL_REQUEST_MAX_ARGS + 1, "a")));
    EXPECT_FALSE(SendToolRequest(pair[0], {"a", std::string(TOOL_REQUEST_MAX_ARG_BYTES + 1, 'x')}));
    ASSERT_TRUE(SendToolReply(pair[1], -7));
    int32_t reply = 0;
    ASSERT_EQ(read(pair[0], &reply, sizeof reply), 4);
    EXPECT_EQ(reply, -7);
    // Counts past the limit, and a request cut short, are refused.
    const struct {
        std::string bytes;
    } broken[] = {
        {std::string("\x41\x00\x00\x00", 4)},                            // 65 arguments
        {std::string("\x01\x00\x00\x00\x01\x00\x01\x00", 8)},            // 65537 bytes
        {std::string("\x02\x00\x00\x00\x01\x00\x00\x00x\x05\x00\x00", 12)}, // ends in a length
    };
    for (const auto& b : broken) {
        int one[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, one), 0);
        ASSERT_EQ(write(one[0], b.bytes.data(), b.bytes.size()), static_cast<ssize_t>(b.bytes.size()));
        close(one[0]);
        std::vector<std::string> received;
        EXPECT_FALSE(ReceiveToolRequest(one[1], received));
        close(one[1]);
    }
    close(pair[0]);
    close(pair[1]);
}

// One worker serves request after request; one that crashes or hangs costs
// that request alone, a stop ends it within the grace period, and the next
// request gets a new worker. Ended workers are reaped.
TEST(ToolServerPool, AFailingRequestCostsItselfAlone)
{
    CScratchFolder dir;
    const std::string pids = "pid=" + dir.Path() + "/pids";
    CToolServerPool pool({VORLIX_STAND_IN_SERVER}, 1, std::chrono::milliseconds(500));
    StopFlag stop{STOP_NONE};
    const struct {
        std::vector<std::string> args;
        bool raiseStop;
        int result;
    } requests[] = {
        {{"/t/codrix", pids}, false, 0},
        {{"/t/codrix", pids}, false, 0},
        {{"/t/codrix", "crash"}, false, -1},
        {{"/t/sondrix", pids}, false, 0},
        {{"/t/sondrix", "hang"}, false, -1},
        {{"/t/codrix", pids}, false, 0},
        {{"/t/codrix", "hang"}, true, -1},
        {{"/t/codrix", pids}, false, 0},
    };
    for (const auto& r : requests) {
        stop = STOP_NONE;
        std::thread stopper;
        if (r.raiseStop)
            stopper = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                stop = STOP_REQUESTED;
            });
        EXPECT_EQ(pool.RunTool(r.args, &stop), r.result) << r.args[1];
        if (stopper.joinable())
            stopper.join();
    }
    std::istringstream pidList(ReadText(dir.Path() + "/pids"));
    const std::vector<std::string> seen{std::istream_iterator<std::string>(pidList), {}};
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    EXPECT_NE(seen[2], seen[3]);
    EXPECT_NE(seen[3], seen[4]);
    // The workers that crashed or were killed are gone, not left as zombies.
    for (size_t i = 0; i + 1 < seen.size(); ++i)
        if (seen[i] != seen[i + 1]) {
            EXPECT_NE(kill(std::stoi(seen[i]), 0), 0) << seen[i];
        }
}

// A server that is not a path is never started (it would run a file of that
// name from the current folder), and one that cannot start fails the request.
TEST(ToolServerPool, AServerThatCannotStartFailsTheRequest)
{
    for (const char* server : {"stand_in_tool_server", "/nonexistent/codrix"}) {
        CToolServerPool pool({server, "-serve"}, 1);
        EXPECT_EQ(pool.RunTool({"/t/codrix", "x"}, nullptr), -1) << server;
    }
}

}  // namespace
}  // namespace vorlix
