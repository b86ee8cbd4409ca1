#include <cstdio>

#include "cli/command_line.h"

int main(int argc, char** argv)
{
    if (argc > 1)
        return vorlix::RunCommandLine(argc, argv);
    std::fputs("vorlix: this build has no window yet; see vorlix --help for the sub-commands.\n", stderr);
    return 1;
}
