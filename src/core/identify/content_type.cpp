/*
 * Turns a cache's content type into a category and format name: the main type picks the category,
 * filtered by the caller's mask, and the format comes from a table of known types or else from the
 * subtype itself.
 */
#include "core/identify/content_type.h"

#include <cstring>

#include "core/model/found_file.h"

namespace vorlix {

namespace {

struct TYPE_NAME {
    const char* type;
    const char* format;
};

// Types whose subtype is not the usual file extension.
const TYPE_NAME kNames[] = {
    {"image/jpeg", "jpg"},          {"image/pjpeg", "jpg"},       {"image/svg+xml", "svg"},
    {"image/x-icon", "ico"},        {"image/vnd.microsoft.icon", "ico"},
    {"video/mp2t", "ts"},           {"video/x-matroska", "mkv"},  {"video/quicktime", "mov"},
    {"video/x-ms-wmv", "wmv"},      {"video/x-msvideo", "avi"},   {"video/mpeg", "mpg"},
    {"video/3gpp", "3gp"},          {"video/3gpp2", "3g2"},       {"video/ogg", "ogv"},
    {"video/iso.segment", "m4s"},   {"audio/mpeg", "mp3"},        {"audio/mp3", "mp3"},
    {"audio/mp4", "m4a"},           {"audio/x-m4a", "m4a"},       {"audio/wave", "wav"},
    {"audio/vnd.wave", "wav"},      {"audio/x-wav", "wav"},       {"audio/x-ms-wma", "wma"},
    {"audio/webm", "weba"},         {"audio/x-flac", "flac"},
    {"application/x-shockwave-flash", "swf"},
};

// The subtype as a file extension: "x-" and "vnd." dropped, cut at '+',
// letters and digits only, at most 8 of them.
std::string FormatFromSubtype(const std::string& subtype)
{
    // Example: "x-portable-pixmap" loses "x-", then keeps letters and digits up to 8, giving
    // "portable". Upper-case letters are dropped, so a subtype made only of them gives "bin".
    std::string name = subtype;
    // Both prefixes are tried in turn, so "x-vnd.foo" becomes "foo".
    for (const char* prefix : {"x-", "vnd."})
        if (name.rfind(prefix, 0) == 0)
            name.erase(0, std::strlen(prefix));
    std::string format;
    for (char c : name.substr(0, name.find('+')))
        if (((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) && format.size() < 8)
            format += c;
    return format.empty() ? "bin" : format;
}

}  // namespace

int ClassifyContentType(const std::string& contentType, uint32_t mask, int32_t& category,
                        std::string& format)
{
    size_t slash = contentType.find('/');
    // A type with no slash or nothing after it, like "image/", is rejected.
    if (slash == std::string::npos || slash + 1 == contentType.size())
        return -1;
    std::string type = contentType.substr(0, slash);
    // Flash needs the exact full type; other application types are not media.
    int32_t found = type == "image"   ? CATEGORY_IMAGE
                    : type == "video" ? CATEGORY_VIDEO
                    : type == "audio" ? CATEGORY_AUDIO
                    : contentType == "application/x-shockwave-flash" ? CATEGORY_FLASH
                                                                     : CATEGORY_NONE;
    // Rejected types leave category and format untouched.
    if (found == CATEGORY_NONE || !(mask & CategoryMask(found)))
        return -1;
    category = found;
    format.clear();
    for (const TYPE_NAME& name : kNames)
        if (contentType == name.type)
            format = name.format;
    if (format.empty())
        format = FormatFromSubtype(contentType.substr(slash + 1));
    return 0;
}

}  // namespace vorlix
