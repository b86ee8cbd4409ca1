/*
 * Reads the few response headers a cache keeps beside a body. FindHeaderValue scans a raw header
 * block line by line and is the only scanner; EncodingOf and FullBodySize interpret what it
 * returns. ApplyResponseHeaders writes the content type, encoding and whole-body size into an
 * entry. ParseLength accepts plain digits only, so any other length text becomes -1.
 */
#include "core/containers/http_headers.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/ascii_text.h"

namespace vorlix {

namespace {

// NUL ends a line just as CR and LF do, so NUL-separated header blocks split the same way as CRLF
// ones.
bool IsLineEnd(uint8_t c) { return c == 0 || c == '\r' || c == '\n'; }

// Digits only and at most 18 of them, so the value fits without overflow.
int64_t ParseLength(const std::string& text)
{
    // At most 18 digits stay below 9.2e18, so stoll cannot go out of range; "", "+5", " 5" and
    // "12a" all give -1.
    if (text.empty() || text.size() > 18 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::stoll(text);
}

}  // namespace

std::string FindHeaderValue(const uint8_t* data, size_t size, const char* name)
{
    size_t nameLength = std::strlen(name);
    size_t line = 0;
    while (line < size) {
        size_t end = line;
        while (end < size && !IsLineEnd(data[end]))
            ++end;
        // The byte right after the name must be ':', so "Content-Type: x" matches "content-type"
        // but "Content-Type-X: y" and "Content-Type : x" do not.
        if (end - line > nameLength && data[line + nameLength] == ':' &&
            strncasecmp(reinterpret_cast<const char*>(data + line), name, nameLength) == 0)
            return TrimBlanks(std::string(reinterpret_cast<const char*>(data + line + nameLength + 1),
                                          end - line - nameLength - 1),
                              " \t");
        // CRLF leaves an empty line between CR and LF, which is too short to match and is stepped
        // over.
        line = end + 1;
    }
    return {};
}

BodyEncoding EncodingOf(const std::string& contentEncoding)
{
    // Case and surrounding blanks are ignored, so " GZIP " gives Gzip; a list such as "gzip, br"
    // gives Other.
    std::string value = AsciiLower(TrimBlanks(contentEncoding, " \t"));
    if (value.empty() || value == "identity")
        return BodyEncoding::Identity;
    if (value == "gzip" || value == "x-gzip")
        return BodyEncoding::Gzip;
    if (value == "deflate")
        return BodyEncoding::Deflate;
    return BodyEncoding::Other;
}

int64_t FullBodySize(const uint8_t* data, size_t size)
{
    const std::string range = FindHeaderValue(data, size, "content-range");
    if (range.empty())
        return ParseLength(FindHeaderValue(data, size, "content-length"));
    // For "bytes 0-499/1234" the text after the last '/' is "1234", giving 1234. A Content-Range
    // that is present but malformed gives -1 without falling back to Content-Length.
    const size_t slash = range.rfind('/');
    if (strncasecmp(range.c_str(), "bytes ", 6) != 0 || slash == std::string::npos)
        return -1;
    return ParseLength(TrimBlanks(range.substr(slash + 1), " \t"));  // "*": unknown
}

void ApplyResponseHeaders(const uint8_t* data, size_t size, CONTAINER_ENTRY& entry)
{
    std::string type = FindHeaderValue(data, size, "content-type");
    // "Text/HTML; charset=utf-8" becomes "text/html"; with no ';' find returns npos and substr
    // keeps the whole value.
    entry.contentType = AsciiLower(TrimBlanks(type.substr(0, type.find(';')), " \t"));
    entry.body.encoding = EncodingOf(FindHeaderValue(data, size, "content-encoding"));
    entry.fullSize = FullBodySize(data, size);
}

}  // namespace vorlix
