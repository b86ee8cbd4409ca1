#include "cli/command_line.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace vorlix {

namespace {

const char kUsage[] =
    "Usage: vorlix [--windows-root DIR] [SUBCOMMAND ...]\n"
    "Finds the pictures, videos, sounds and Flash movies in application caches.\n"
    "\n"
    "Without a sub-command the window opens.\n"
    "\n"
    "Options for every sub-command:\n"
    "  --windows-root DIR   look for applications in this Wine prefix instead of this system\n"
    "  --help               show this text\n";

}  // namespace

int RunCommandLine(int argc, char** argv)
{
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::fprintf(stderr, "vorlix: unknown sub-command '%s' (see vorlix --help)\n", argc > 1 ? argv[1] : "");
    return 2;
}

}  // namespace vorlix
