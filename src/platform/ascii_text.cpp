/*
 * ASCII-only helpers that lower A to Z, trim a set of bytes from both ends, and test a suffix.
 */
#include "platform/ascii_text.h"

namespace vorlix {

std::string AsciiLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string TrimBlanks(const std::string& text, const char* blanks)
{
    size_t begin = text.find_first_not_of(blanks);
    // Empty or all-blank text gives "". Otherwise end is at least begin.
    if (begin == std::string::npos)
        return {};
    size_t end = text.find_last_not_of(blanks);
    return text.substr(begin, end - begin + 1);
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace vorlix
