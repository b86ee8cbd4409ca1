// A stand-in for "codrix -serve" in the tests: speaks the worker's exchange
// and runs each command line in a process of its own, from the folder given
// as its argument (none: every request answers 0). A request with an
// argument holding "crash" aborts the worker, "hang" makes it hang for
// good; "pid=FILE" appends the worker's process id to FILE first.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "components/tool_server.h"
#include "platform/process_runner.h"

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : "";
    std::vector<std::string> args;
    while (vorlix::ReceiveToolRequest(STDIN_FILENO, args)) {
        for (const std::string& arg : args) {
            if (arg.find("crash") != std::string::npos)
                std::abort();
            if (arg.find("hang") != std::string::npos)
                for (;;)
                    pause();
            if (arg.rfind("pid=", 0) == 0)
                std::ofstream(arg.substr(4), std::ios::app) << getpid() << "\n";
        }
        int code = 0;
        if (!folder.empty()) {
            const std::string tool = folder + "/" + args.front().substr(args.front().find_last_of('/') + 1);
            args.front() = tool;
            code = vorlix::RunProcess(tool, args, nullptr);
        }
        if (!vorlix::SendToolReply(STDOUT_FILENO, code))
            break;
    }
    return 0;
}
