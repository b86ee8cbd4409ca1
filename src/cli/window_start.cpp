/*
 * Finds the vorlix-window executable in the component folders and replaces this process with it
 * through execv, passing the same argument vector.
 */
#include "cli/window_start.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "cli/commands.h"
#include "components/component_paths.h"

namespace vorlix {

int StartWindow(char** argv)
{
    const std::string window = FindComponent(RunningProgramFolder(), "vorlix-window");
    if (window.empty())
        return Failure("the window is not installed beside this program (vorlix-window); see vorlix --help for the "
                       "sub-commands");
    // execv returns only on failure, so reaching the next line means errno holds the reason.
    execv(window.c_str(), argv);
    return Failure("cannot start the window " + window + ": " + std::strerror(errno));
}

}  // namespace vorlix
