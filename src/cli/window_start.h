// `vorlix` without a sub-command: the window, a program of its own among the
// tools (vorlix-window), so that the command line never loads Qt.
#pragma once

namespace vorlix {

// Replaces this process by the window with the same arguments; returns
// (after a message on stderr) only when it cannot.
int StartWindow(char** argv);

}  // namespace vorlix
