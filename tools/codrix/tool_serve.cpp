#include "tool_serve.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "components/tool_server.h"
#include "encoder_tool.h"
#include "probe_tool.h"

namespace vorlix {

namespace {

// The tool a command line names: the last part of its first argument.
std::string ToolName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int ServeToolRequests()
{
    // The channel moves off stdin/stdout, which point at /dev/null from now
    // on: whatever a tool prints can never mix into the replies.
    const int channel = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (channel < 0 || null < 0 || dup2(null, STDIN_FILENO) < 0 || dup2(null, STDOUT_FILENO) < 0)
        return 1;
    close(null);
    std::vector<std::string> args;
    while (ReceiveToolRequest(channel, args)) {
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int argc = static_cast<int>(args.size());
        const std::string tool = ToolName(args.front());
        const int code = tool == "sondrix" ? RunProbeTool(argc, argv.data())
                         : tool == "codrix" ? RunEncoderTool(argc, argv.data())
                                            : 2;
        // The tools' watchdog covers one request, not the idle time after it.
        alarm(0);
        std::fflush(stdout);
        std::fflush(stderr);
        if (!SendToolReply(channel, code))
            break;
    }
    return 0;
}

}  // namespace vorlix
