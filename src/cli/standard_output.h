// The listing on stdout goes out in blocks, not one write per line, yet never
// waits long: on a terminal each line at once, elsewhere at least every
// quarter second, and all of it before the command ends.
#pragma once

#include <cstddef>
#include <string>

namespace vorlix {

// Before anything is written: block buffering unless stdout is a terminal.
void PrepareOutput();

void WriteOutput(const char* data, size_t size);
inline void WriteOutput(const std::string& text) { WriteOutput(text.data(), text.size()); }

// Writes what is held back; false (errno set) when stdout did not take all
// that was written to it.
bool FinishOutput();

}  // namespace vorlix
