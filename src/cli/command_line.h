// The headless face of Vorlix: sub-commands that need no window.
#pragma once

namespace vorlix {

// Runs `vorlix SUBCOMMAND ...`. Returns the exit code: 0 ok, 1 failure, 2 bad usage.
int RunCommandLine(int argc, char** argv);

}  // namespace vorlix
