/*
 * Splits a sub-command's words into positional words and options, and parses whole decimal
 * numbers.
 */
#include "cli/arguments.h"

#include <cerrno>
#include <cstdlib>

namespace vorlix {

bool CArguments::Parse(const std::vector<std::string>& words, const std::set<std::string>& valueOptions,
                       const std::set<std::string>& flagOptions, std::string& error)
{
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Anything that does not start with two dashes is positional, so a lone dash or a one-dash
        // word like -x is kept as a positional word.
        if (word.size() < 2 || word.compare(0, 2, "--") != 0) {
            m_positional.push_back(word);
            continue;
        }
        size_t equals = word.find('=');
        std::string name = word.substr(0, equals);
        // A flag written with =value matches neither branch and is reported as an unknown option.
        // m_options[name] creates the empty entry that makes Has return true.
        if (flagOptions.count(name) && equals == std::string::npos) {
            m_options[name];
        } else if (valueOptions.count(name)) {
            if (equals != std::string::npos) {
                m_options[name].push_back(word.substr(equals + 1));
            } else if (i + 1 < words.size()) {
                // The next word is taken as the value even when it starts with two dashes, and
                // repeated options add their values in order.
                m_options[name].push_back(words[++i]);
            } else {
                error = "option " + name + " needs a value";
                return false;
            }
        } else {
            error = "unknown option '" + word + "'";
            return false;
        }
    }
    return true;
}

const std::vector<std::string>& CArguments::Values(const std::string& option) const
{
    static const std::vector<std::string> kNone;
    auto found = m_options.find(option);
    return found == m_options.end() ? kNone : found->second;
}

bool ParseInteger(const std::string& text, long long& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    // strtoll sets ERANGE on overflow, and end must reach the terminator. The blank check rejects
    // text such as a space before 5, whose leading space strtoll would otherwise skip.
    return errno == 0 && *end == '\0' && text.find_first_of(" \t") == std::string::npos;
}

}  // namespace vorlix
