// Writing JSON text: strings are always valid UTF-8 JSON, whatever bytes a
// file name holds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// Appends text as a quoted JSON string. Control characters are escaped; a byte
// that is not part of valid UTF-8 becomes \udcXX (XX the byte), the
// "surrogateescape" convention, so a script can get the exact file name back
// (Python: os.fsencode).
void AppendJsonString(std::string& out, std::string_view text);

std::string JsonStringArray(const std::vector<std::string>& items);

}  // namespace vorlix
