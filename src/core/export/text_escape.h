// Text from caches and file names on its way out: to a terminal, into JSON,
// or into a document a person reads (CSV, HTML). URLs and names are
// untrusted, so every form is safe whatever bytes they hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// Length of the valid UTF-8 sequence at text[pos], or 0 when it is not one.
size_t Utf8SequenceLength(std::string_view text, size_t pos);

// Appends text as a quoted JSON string. Control characters are escaped; a byte
// that is not part of valid UTF-8 becomes \udcXX (XX the byte), the
// "surrogateescape" convention, so a script can get the exact file name back
// (Python: os.fsencode).
void AppendJsonString(std::string& out, std::string_view text);

std::string JsonStringArray(const std::vector<std::string>& items);

// Control characters (C0, DEL, and C1 written as UTF-8) become \xNN or \u00NN,
// so a file name or URL cannot move the cursor, retitle the window or clear
// the screen. Every other byte stays as it is.
std::string TerminalText(std::string_view text);

// TerminalText that is also valid UTF-8: a byte that is not part of valid
// UTF-8 becomes U+FFFD. What a document shows of a name or URL.
std::string ReadableText(std::string_view text);

}  // namespace vorlix
