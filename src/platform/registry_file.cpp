/*
 * Parses a Wine registry text file into a map from lower-cased key path to a map of lower-cased
 * value names and decoded text. Parse works line by line: a bracketed header selects the current
 * key, and ValueText decodes each value line into UTF-8 or decimal text. Hex values continued with
 * a trailing backslash are joined before decoding. Query and HasKey normalise their key the way
 * headers were, so stray or doubled backslashes do not matter. The default value is stored under
 * the empty name.
 */
#include "platform/registry_file.h"

#include <cstdint>
#include <cstdlib>

#include "platform/ini_file.h"

namespace vorlix {

namespace {

void AppendUtf8(std::string& out, uint32_t code)
{
    // UTF-8 encoding by range: U+00E9 is below 0x800 and becomes the two bytes C3 A9.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 code units to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const std::u16string& units)
{
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t code = units[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            // A high surrogate followed by a low one combines: D83D DE00 gives 0x10000 + (0x3D <<
            // 10) + 0x200 = U+1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code < 0xE000) {
            code = 0xFFFD;
        }
        AppendUtf8(out, code);
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a quoted string from just after its opening quote; `pos` ends after
// the closing quote. Wine writes non-ASCII characters as \xHHHH escapes of
// UTF-16 units (a run of them may hold a surrogate pair).
std::string ReadQuoted(const std::string& line, size_t& pos)
{
    std::string out;
    std::u16string units;
    auto flush = [&]() {
        out += Utf16ToUtf8(units);
        units.clear();
    };
    while (pos < line.size() && line[pos] != '"') {
        char c = line[pos++];
        if (c == '\\' && pos < line.size() && line[pos] == 'x') {
            ++pos;
            uint32_t code = 0;
            // Takes one to four hex digits, so \x41 and \x0041 give the same unit; a \x with no
            // digit adds a 0 unit.
            for (int digits = 0; digits < 4 && pos < line.size() && HexDigit(line[pos]) >= 0; ++digits)
                code = code * 16 + static_cast<uint32_t>(HexDigit(line[pos++]));
            units.push_back(static_cast<char16_t>(code));
            continue;
        }
        // Any ordinary character ends a run of \x units, so a surrogate pair joins only when its
        // two escapes are adjacent.
        flush();
        // A backslash at the very end of the line is kept as a literal character.
        if (c != '\\' || pos >= line.size()) {
            out += c;
            continue;
        }
        char escaped = line[pos++];
        switch (escaped) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '0': out += '\0'; break;
        default: out += escaped; break;  // \\ and \" and anything unknown
        }
    }
    flush();
    // Steps over the closing quote when there is one; an unterminated string reads to the end of
    // the line.
    if (pos < line.size())
        ++pos;
    return out;
}

// hex(n):aa,bb,... (already joined across continuation lines).
std::string DecodeHex(const std::string& list, bool utf16)
{
    std::string bytes;
    size_t pos = 0;
    while (pos < list.size()) {
        size_t comma = list.find(',', pos);
        std::string item = list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        char* end = nullptr;
        // An item that is not hex, or is above 0xFF, is skipped rather than failing the value.
        unsigned long b = std::strtoul(item.c_str(), &end, 16);
        if (end != item.c_str() && b < 256)
            bytes += static_cast<char>(b);
        if (comma == std::string::npos)
            break;
        pos = comma + 1;
    }
    if (!utf16)
        return bytes;
    std::u16string units;
    // Bytes pair up little-endian into UTF-16 units, and an odd last byte is dropped. Trailing
    // zero units are removed, but inner zeros of a multi-string stay as NUL characters.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    while (!units.empty() && units.back() == 0)
        units.pop_back();
    return Utf16ToUtf8(units);
}

std::string ValueText(const std::string& data)
{
    size_t pos = 0;
    if (!data.empty() && data[0] == '"')
        return ReadQuoted(data, ++pos);
    if (data.compare(0, 4, "str(") == 0) {
        size_t quote = data.find(":\"");
        if (quote == std::string::npos)
            return {};
        pos = quote + 2;
        return ReadQuoted(data, pos);
    }
    if (data.compare(0, 6, "dword:") == 0)
        return std::to_string(std::strtoul(data.c_str() + 6, nullptr, 16));
    if (data.compare(0, 4, "hex:") == 0)
        return DecodeHex(data.substr(4), false);
    if (data.compare(0, 4, "hex(") == 0) {
        size_t colon = data.find("):");
        if (colon == std::string::npos)
            return {};
        unsigned long type = std::strtoul(data.c_str() + 4, nullptr, 16);
        // REG_SZ, REG_EXPAND_SZ and REG_MULTI_SZ hold UTF-16 text.
        return DecodeHex(data.substr(colon + 2), type == 1 || type == 2 || type == 7);
    }
    return {};
}

// "[Software\\Wine] 1234" -> "software\wine"
std::string KeyFromHeader(const std::string& line)
{
    std::string key;
    size_t end = line.rfind(']');
    for (size_t i = 1; i < end; ++i) {
        key += line[i];
        if (line[i] == '\\' && i + 1 < end && line[i + 1] == '\\')
            ++i;
    }
    return AsciiLower(key);
}

std::string NormaliseKey(const std::string& key)
{
    std::string out;
    for (char c : key)
        if (c != '\\' || (!out.empty() && out.back() != '\\'))
            out += c;
    while (!out.empty() && out.back() == '\\')
        out.pop_back();
    return AsciiLower(out);
}

}  // namespace

bool CRegistryFile::Load(const std::string& path)
{
    m_keys.clear();
    std::string text;
    // Up to 256 MiB is read; a longer file is parsed only up to that cut.
    if (!ReadSmallFile(path, 256 << 20, text))
        return false;
    Parse(text);
    return true;
}

void CRegistryFile::Parse(const std::string& text)
{
    m_keys.clear();
    std::map<std::string, std::string>* current = nullptr;
    size_t start = 0;
    std::string pending;  // a hex value continued on the next line
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Strips the '\r' of a CRLF line end before the continuation check looks at the last
        // character.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!pending.empty()) {
            size_t first = line.find_first_not_of(" \t");
            // The pending text and the next line are joined with the line's leading blanks
            // removed: "hex:aa,bb," and "  cc" give "hex:aa,bb,cc".
            line = pending + (first == std::string::npos ? "" : line.substr(first));
            pending.clear();
        }
        // Only lines holding "=hex" continue; a quoted string that ends in a backslash is taken as
        // a complete line.
        if (!line.empty() && line.back() == '\\' && line.find("=hex") != std::string::npos) {
            line.pop_back();
            pending = line;
            continue;
        }
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // A header with no ']' leaves no current key, so its values are ignored until the next
            // valid header. A repeated header reuses the same map, and a later value with the same
            // name replaces the earlier one.
            current = line.find(']') == std::string::npos ? nullptr : &m_keys[KeyFromHeader(line)];
            continue;
        }
        if (!current)
            continue;
        std::string name;
        size_t pos = 0;
        if (line[0] == '@') {
            pos = 1;
        } else if (line[0] == '"') {
            pos = 1;
            name = AsciiLower(ReadQuoted(line, pos));
        } else {
            continue;
        }
        // A name must be followed at once by '=', and any other line is skipped.
        if (pos >= line.size() || line[pos] != '=')
            continue;
        (*current)[name] = ValueText(line.substr(pos + 1));
    }
}

bool CRegistryFile::Query(const std::string& key, const std::string& name, std::string& value) const
{
    auto found = m_keys.find(NormaliseKey(key));
    if (found == m_keys.end())
        return false;
    auto entry = found->second.find(AsciiLower(name));
    // An empty decoded value counts as absent, so an empty string and a missing value look the
    // same to callers.
    if (entry == found->second.end() || entry->second.empty())
        return false;
    value = entry->second;
    return true;
}

bool CRegistryFile::HasKey(const std::string& key) const
{
    return m_keys.count(NormaliseKey(key)) != 0;
}

}  // namespace vorlix
