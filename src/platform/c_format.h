// printf formatting that ignores the process's locale: the numbers the tools
// read and the core's texts always have a full stop as decimal point, even
// after the window has taken the user's locale (a comma there would turn
// "volume=1.50" into a broken filter).
#pragma once

#include <string>

namespace vorlix {

std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace vorlix
