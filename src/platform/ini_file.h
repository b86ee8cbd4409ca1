// A reader of .ini files (profiles.ini, preferences.ini, amule.conf) that
// answers like the Windows private-profile reader: section and key names are
// compared without regard to case, the first match wins, blanks and one pair
// of surrounding quotes are taken off the value.
#pragma once

#include <string>
#include <vector>

#include "platform/ascii_text.h"

namespace vorlix {

class CIniFile {
public:
    // False when the file cannot be read (then every value is empty).
    bool Load(const std::string& path);
    void Parse(const std::string& text);

    // The value, or empty when there is no such section or key.
    std::string Value(const std::string& section, const std::string& key) const;

private:
    struct ENTRY {
        std::string section;  // lower case
        std::string key;      // lower case
        std::string value;
    };
    std::vector<ENTRY> m_entries;
};

// Reads a whole small text file, at most maxBytes. False when it cannot be read.
bool ReadSmallFile(const std::string& path, size_t maxBytes, std::string& text);

}  // namespace vorlix
