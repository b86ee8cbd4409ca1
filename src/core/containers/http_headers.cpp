#include "core/containers/http_headers.h"

#include <strings.h>

#include <cstring>

namespace vorlix {

namespace {

bool IsLineEnd(uint8_t c) { return c == 0 || c == '\r' || c == '\n'; }

std::string Trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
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
        if (end - line > nameLength && data[line + nameLength] == ':' &&
            strncasecmp(reinterpret_cast<const char*>(data + line), name, nameLength) == 0)
            return Trim(std::string(reinterpret_cast<const char*>(data + line + nameLength + 1),
                                    end - line - nameLength - 1));
        line = end + 1;
    }
    return {};
}

BodyEncoding EncodingOf(const std::string& contentEncoding)
{
    std::string value = Lower(Trim(contentEncoding));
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
    entry.contentType = Lower(Trim(type.substr(0, type.find(';'))));
    entry.body.encoding = EncodingOf(FindHeaderValue(data, size, "content-encoding"));
}

}  // namespace vorlix
