#include "core/containers/http_headers.h"

#include <strings.h>

#include <cstring>

#include "platform/ascii_text.h"

namespace vorlix {

namespace {

bool IsLineEnd(uint8_t c) { return c == 0 || c == '\r' || c == '\n'; }

}  // namespace

std::string FindHeaderValue(const uint8_t* data, size_t size, const char* name)
{
    size_t nameLength = std::strlen(name);
    size_t line = 0;
    while (line < size) {
        size_t end = line;
        while (end < size && !IsLineEnd(data[end]))
            ++end;
        if (end - line > nameLength && data[line + nameLength] == ':' &&
            strncasecmp(reinterpret_cast<const char*>(data + line), name, nameLength) == 0)
            return TrimBlanks(std::string(reinterpret_cast<const char*>(data + line + nameLength + 1),
                                          end - line - nameLength - 1),
                              " \t");
        line = end + 1;
    }
    return {};
}

BodyEncoding EncodingOf(const std::string& contentEncoding)
{
    std::string value = AsciiLower(TrimBlanks(contentEncoding, " \t"));
    if (value.empty() || value == "identity")
        return BodyEncoding::Identity;
    if (value == "gzip" || value == "x-gzip")
        return BodyEncoding::Gzip;
    if (value == "deflate")
        return BodyEncoding::Deflate;
    return BodyEncoding::Other;
}

void ApplyResponseHeaders(const uint8_t* data, size_t size, CONTAINER_ENTRY& entry)
{
    std::string type = FindHeaderValue(data, size, "content-type");
    entry.contentType = AsciiLower(TrimBlanks(type.substr(0, type.find(';')), " \t"));
    entry.body.encoding = EncodingOf(FindHeaderValue(data, size, "content-encoding"));
}

}  // namespace vorlix
