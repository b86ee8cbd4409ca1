/*
 * Loads a settings file into a flat list of section, key and value triples and answers lookups
 * with a linear scan. Load reads at most 1 MiB through ReadSmallFile and hands the text to Parse.
 * Both clear the old entries first, so a failed or repeated Load leaves no stale values. Names are
 * stored lower-cased and Value lower-cases its arguments, so the two sides meet.
 */
#include "platform/ini_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vorlix {

namespace {

std::string Unquote(const std::string& value)
{
    // Only a matching pair is taken off: "abc" and 'abc' lose their quotes, while "abc' and a lone
    // quote stay as they are.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

bool ReadSmallFile(const std::string& path, size_t maxBytes, std::string& text)
{
    text.clear();
    // O_NONBLOCK: a FIFO planted where a settings file should be must not hang us.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    char buffer[65536];
    bool ok = true;
    while (text.size() < maxBytes) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    // One read can overshoot the limit by up to a buffer: with maxBytes 100, a 300-byte file
    // returns all 300 bytes in its first read, and the text is cut back here to 100.
    if (text.size() > maxBytes)
        text.resize(maxBytes);
    return ok;
}

bool CIniFile::Load(const std::string& path)
{
    m_entries.clear();
    std::string text;
    if (!ReadSmallFile(path, 1 << 20, text))
        return false;
    Parse(text);
    return true;
}

void CIniFile::Parse(const std::string& text)
{
    m_entries.clear();
    std::string section;
    size_t start = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = TrimBlanks(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            // A header with no ']' still names a section from the rest of the line, and any text
            // after ']' is ignored.
            section = AsciiLower(TrimBlanks(line.substr(1, close == std::string::npos ? std::string::npos
                                                                                 : close - 1)));
            continue;
        }
        // The key is everything before the first '=', so a value may itself contain '='.
        size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        m_entries.push_back({section, AsciiLower(TrimBlanks(line.substr(0, equals))),
                             Unquote(TrimBlanks(line.substr(equals + 1)))});
    }
}

std::string CIniFile::Value(const std::string& section, const std::string& key) const
{
    std::string wantSection = AsciiLower(section);
    std::string wantKey = AsciiLower(key);
    for (const ENTRY& entry : m_entries)
        if (entry.section == wantSection && entry.key == wantKey)
            return entry.value;
    return {};
}

}  // namespace vorlix
