// Small text helpers for names and headers that are ASCII by nature
// (registry keys, ini sections, HTTP header values, file extensions).
#pragma once

#include <string>
#include <string_view>

namespace vorlix {

// A to Z lowered; every other byte kept, so UTF-8 passes unchanged.
std::string AsciiLower(std::string text);

// Without the leading and trailing bytes found in `blanks`.
std::string TrimBlanks(const std::string& text, const char* blanks = " \t\r\n");

bool EndsWith(std::string_view text, std::string_view suffix);

}  // namespace vorlix
