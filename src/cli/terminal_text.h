// Text from caches and file names on its way to a terminal.
#pragma once

#include <string>

namespace vorlix {

// Control characters (C0, DEL, and C1 written as UTF-8) become \xNN or \u00NN,
// so a file name or URL cannot move the cursor, retitle the window or clear
// the screen. Every other byte stays as it is.
std::string TerminalText(const std::string& text);

}  // namespace vorlix
