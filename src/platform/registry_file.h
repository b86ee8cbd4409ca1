// A reader of Wine's text registry files (system.reg, user.reg): key headers
// "[Key\\Path] time", then "Name"=value lines of the forms "string",
// str(n):"string", dword:hex, hex(n):bytes (continued with a backslash).
// Keys and value names are matched without regard to case, as Windows does.
#pragma once

#include <map>
#include <string>

namespace vorlix {

class CRegistryFile {
public:
    // False when the file cannot be read.
    bool Load(const std::string& path);
    void Parse(const std::string& text);

    // The value as text (UTF-8); name empty for the default value. False when
    // the key or value is missing or the value is empty.
    bool Query(const std::string& key, const std::string& name, std::string& value) const;
    bool HasKey(const std::string& key) const;

private:
    // lower-case key path with single backslashes -> lower-case name -> value
    std::map<std::string, std::map<std::string, std::string>> m_keys;
};

}  // namespace vorlix
