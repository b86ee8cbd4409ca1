/*
 * Exercises the local-socket channel that carries COPYDATA_RECORD values between processes by
 * window id. A CCopyDataListener serves an endpoint in a private folder and hands each record to a
 * callback whose return value goes back to CopyDataSend. CopyDataPost does not wait for that
 * answer. CReceiver stores arrivals under a mutex for the test thread, and RawExchange sends
 * hand-made bytes to see how the listener treats bad frames and foreign peers.
 */
#include <condition_variable>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/copydata_channel.h"
#include "test_files.h"

namespace vorlix {
namespace {

// Window ids of this process only, so parallel test runs never meet.
uint64_t TestWindow(int n)
{
    // Shifting the pid by 8 bits leaves 256 ids per process; pid 100 with n 1 gives 25601.
    return (static_cast<uint64_t>(getpid()) << 8) + static_cast<uint64_t>(n);
}

// Collects what a listener receives.
class CReceiver {
public:
    // Runs on the listener's side; returns 1000 plus the byte count, so the sender's result shows
    // which record was handled, e.g. 1064 bytes give 2064.
    int64_t Handle(const COPYDATA_RECORD& record)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.push_back(record);
        m_changed.notify_all();
        return 1000 + static_cast<int64_t>(record.data.size());
    }
    // Waits up to 10 seconds for at least count records and returns false on timeout, for
    // deliveries the sending call does not wait for.
    bool WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_records.size() >= count; });
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_records.size();
    }
    // Returns a copy taken under the lock, never a reference into a vector the handler may grow.
    COPYDATA_RECORD At(size_t i)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_records.at(i);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<COPYDATA_RECORD> m_records;
};

TEST(CopyDataChannel, SendGetsTheHandlersResult)
{
    CReceiver receiver;
    CCopyDataListener listener;
    ASSERT_TRUE(listener.Listen(TestWindow(1), [&](const COPYDATA_RECORD& r) { return receiver.Handle(r); }));
    COPYDATA_RECORD record;
    // A negative wParam and an lParam above 32 bits check that both travel with their full signed
    // width.
    record.wParam = -5;
    record.lParam = 1LL << 40;
    record.dwData = 1021;
    record.data.assign(1064, 0xAB);
    int64_t result = 0;
    ASSERT_TRUE(CopyDataSend(TestWindow(1), record, result));
    EXPECT_EQ(result, 1064 + 1000);
    // No waiting here: the result above already came from the handler, so the record is stored.
    ASSERT_EQ(receiver.Count(), 1u);
    COPYDATA_RECORD got = receiver.At(0);
    EXPECT_EQ(got.message, WM_COPYDATA_MESSAGE);
    EXPECT_EQ(got.wParam, -5);
    EXPECT_EQ(got.lParam, 1LL << 40);
    EXPECT_EQ(got.dwData, 1021u);
    EXPECT_EQ(got.data, record.data);

    COPYDATA_RECORD input;
    input.message = 2024;  // a posted message without bytes
    ASSERT_TRUE(CopyDataPost(TestWindow(1), input));
    // A post does not wait for the handler, hence WaitFor.
    ASSERT_TRUE(receiver.WaitFor(2));
    EXPECT_EQ(receiver.At(1).message, 2024u);
}

TEST(CopyDataChannel, NoListenerNoDelivery)
{
    int64_t result = 7;
    EXPECT_FALSE(CopyDataSend(TestWindow(2), COPYDATA_RECORD(), result));
    EXPECT_EQ(result, 7);
    EXPECT_FALSE(CopyDataPost(TestWindow(2), COPYDATA_RECORD()));
    CCopyDataListener listener;
    ASSERT_TRUE(listener.Listen(TestWindow(2), [](const COPYDATA_RECORD&) { return 0; }));
    listener.Close();
    EXPECT_FALSE(CopyDataSend(TestWindow(2), COPYDATA_RECORD(), result));  // the socket went with it
}

TEST(CopyDataChannel, EndpointFolderIsPrivate)
{
    std::string folder = CopyDataFolder();
    ASSERT_FALSE(folder.empty());
    struct stat st;
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    // Only the owner may read, write or enter the endpoint folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Window ids repeat across displays: the display is part of the name.
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    setenv("DISPLAY", "host:12.0", 1);
    // The colon of DISPLAY becomes an underscore in the name; without DISPLAY the name is the id
    // alone.
    EXPECT_EQ(CopyDataEndpoint(42), folder + "/wnd-host_12.0-42");
    unsetenv("DISPLAY");
    EXPECT_EQ(CopyDataEndpoint(42), folder + "/wnd-42");
    if (display)
        setenv("DISPLAY", saved.c_str(), 1);
}

// Writes raw bytes to an endpoint; true when an answer came back.
bool RawExchange(const std::string& path, const std::vector<uint8_t>& bytes)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // At most sun_path minus one bytes are copied, so the zeroed address keeps a terminating NUL.
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        return false;
    // MSG_NOSIGNAL turns a write to a closed socket into an error instead of SIGPIPE, which would
    // end the test process.
    ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    (void)sent;
    // Closing the write half tells the listener no more bytes follow, so a short frame is seen as
    // short rather than awaited.
    shutdown(fd, SHUT_WR);
    uint8_t answer[8];
    // MSG_WAITALL waits for the full 8-byte answer or the close; a refused frame yields fewer
    // bytes.
    ssize_t n = recv(fd, answer, sizeof(answer), MSG_WAITALL);
    close(fd);
    return n == 8;
}

// Encodes a well-formed frame with size body bytes of value 1, for the cases below to use or
// damage.
std::vector<uint8_t> Frame(uint32_t message, uint32_t dwData, size_t size)
{
    COPYDATA_RECORD record;
    record.message = message;
    record.dwData = dwData;
    record.data.assign(size, 1);
    return EncodeFrame(record);
}

struct FRAME_CASE {
    const char* name;
    std::vector<uint8_t> bytes;
    bool answered;
};

TEST(CopyDataChannel, MalformedAndOversizedFramesAreRefused)
{
    std::vector<uint8_t> truncated = Frame(WM_COPYDATA_MESSAGE, 1020, 1520);
    truncated.resize(truncated.size() - 1);
    std::vector<uint8_t> liar = Frame(WM_COPYDATA_MESSAGE, 1020, 16);
    liar[24] = 0xFF;  // cbData says 255 more bytes than there are
    // A body of COPYDATA_MAX_FRAME minus the header size is answered, one byte more is refused,
    // and only WM_COPYDATA_MESSAGE may carry bytes.
    const FRAME_CASE cases[] = {
        {"largest frame", Frame(WM_COPYDATA_MESSAGE, 1, COPYDATA_MAX_FRAME - COPYDATA_HEADER_SIZE), true},
        {"one byte over 64 KiB", Frame(WM_COPYDATA_MESSAGE, 1, COPYDATA_MAX_FRAME - COPYDATA_HEADER_SIZE + 1), false},
        {"huge length", [] { auto f = Frame(WM_COPYDATA_MESSAGE, 1, 0); f[27] = 0x7F; return f; }(), false},
        {"bytes on a plain message", Frame(2024, 0, 4), false},
        {"truncated body", truncated, false},
        {"length beyond the bytes", liar, false},
        {"half a header", std::vector<uint8_t>(10, 0), false},
    };
    CReceiver receiver;
    CCopyDataListener listener;
    ASSERT_TRUE(listener.Listen(TestWindow(3), [&](const COPYDATA_RECORD& r) { return receiver.Handle(r); }));
    size_t handled = 0;
    for (const FRAME_CASE& c : cases) {
        EXPECT_EQ(RawExchange(CopyDataEndpoint(TestWindow(3)), c.bytes), c.answered) << c.name;
        handled += c.answered ? 1 : 0;
        // A refused frame must never reach the handler, so the count rises only with answered
        // cases.
        EXPECT_EQ(receiver.Count(), handled) << c.name;
    }
    // The listener still serves well-formed records afterwards.
    int64_t result = 0;
    EXPECT_TRUE(CopyDataSend(TestWindow(3), COPYDATA_RECORD(), result));
}

// Another user reaching the socket (here through loosened modes) is dropped
// by the peer check itself.
TEST(CopyDataChannel, PeersOfAnotherUserAreRefused)
{
    // Root is needed to fork a child that acts as an account other than the listener's.
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    test::CScratchFolder runtime;
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    std::string savedValue = saved ? saved : "";
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    CReceiver receiver;
    CCopyDataListener listener;
    bool listening = listener.Listen(TestWindow(4), [&](const COPYDATA_RECORD& r) { return receiver.Handle(r); });
    std::string endpoint = CopyDataEndpoint(TestWindow(4));
    // Loosened modes let the other user reach the socket through the file system, so only the peer
    // check can refuse it.
    chmod(runtime.Path().c_str(), 0711);
    chmod((runtime.Path() + "/vorlix").c_str(), 0711);
    chmod(endpoint.c_str(), 0777);
    std::vector<uint8_t> frame = Frame(WM_COPYDATA_MESSAGE, 1020, 8);

    pid_t child = fork();
    // The child drops to uid and gid 65534 and reports by exit code: 3 if the drop failed, 1 if
    // its frame was answered, 0 if refused.
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        _exit(RawExchange(endpoint, frame) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    bool answeredAsRoot = RawExchange(endpoint, frame);
    // Cleanup runs before any assertion, since a failing ASSERT returns at once and would leave
    // the listener open and XDG_RUNTIME_DIR changed.
    listener.Close();
    if (saved)
        setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");

    ASSERT_TRUE(listening);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user's frame was answered";
    EXPECT_TRUE(answeredAsRoot);
    EXPECT_EQ(receiver.Count(), 1u);
}

}  // namespace
}  // namespace vorlix
