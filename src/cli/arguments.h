// The words of a sub-command: options (with or without a value, "--name VALUE"
// or "--name=VALUE") and the positional words.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vorlix {

class CArguments {
public:
    // False with a one-line error for an unknown option or a missing value.
    bool Parse(const std::vector<std::string>& words, const std::set<std::string>& valueOptions,
               const std::set<std::string>& flagOptions, std::string& error);

    bool Has(const std::string& option) const { return m_options.count(option) != 0; }
    // Every value given to the option, in order.
    const std::vector<std::string>& Values(const std::string& option) const;

    std::vector<std::string> m_positional;

private:
    std::map<std::string, std::vector<std::string>> m_options;
};

// A whole decimal number (optionally negative); false for anything else.
bool ParseInteger(const std::string& text, long long& value);

}  // namespace vorlix
