// vorlix: with arguments the headless command line, without them the window
// (started as a program of its own, so that the command line links no Qt).
#include "cli/command_line.h"
#include "cli/window_start.h"
#include "platform/process_runner.h"

int main(int argc, char** argv)
{
    // Whoever started us may have left SIGCHLD ignored: the tools' exit codes need it back.
    vorlix::RestoreChildSignal();
    if (argc > 1)
        return vorlix::RunCommandLine(argc, argv);
    return vorlix::StartWindow(argv);
}
