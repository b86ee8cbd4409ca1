/*
 * Recognises Firefox cache2 entry files by their path and reads one into a container entry. The
 * body comes first and the metadata after it; the last 4 bytes give the body size, which is also
 * where the metadata starts. The reader takes the file's last 4 KiB through CFileTail and widens
 * back to that offset. It then skips the hash words and checks the version and key. Last, it walks
 * the NUL-terminated name/value pairs for response headers and for a shorter alt-data body length.
 */
#include "core/containers/firefox_cache_entry.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/containers/byte_order.h"
#include "core/containers/file_tail.h"
#include "core/containers/http_headers.h"
#include "platform/ascii_text.h"

namespace vorlix {

namespace {

constexpr int64_t kChunkSize = 256 * 1024;  // one 2-byte hash per chunk of body
constexpr int64_t kHeaderSizeV1 = 28;       // seven BE u32 fields
constexpr int64_t kHeaderSizeV2 = 32;       // and the flags
constexpr uint32_t kMaxVersion = 64;
constexpr int64_t kMaxMetadataSize = 1 << 20;
constexpr int64_t kTailRead = 4096;

std::string_view BaseName(const std::string& path, size_t& slash)
{
    slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
}

// The body length a JavaScript entry keeps before its compiled form: "alt-data"
// is "<version>;<offset>,<type>".
int64_t AltDataOffset(const std::string& value)
{
    size_t semicolon = value.find(';');
    if (semicolon == std::string::npos)
        return -1;
    const char* start = value.c_str() + semicolon + 1;
    char* end = nullptr;
    // Example: "1;5120,javascript/moz-script" gives 5120; a value with no semicolon, or no digits
    // after it, gives -1.
    long long offset = std::strtoll(start, &end, 10);
    return end != start && offset >= 0 ? offset : -1;
}

}  // namespace

bool IsFirefoxEntryPath(const std::string& path)
{
    size_t slash;
    std::string_view name = BaseName(path, slash);
    // Requires a 40-hex-digit name directly inside a folder whose path ends in cache2/entries.
    if (name.size() != 40 || slash == std::string::npos)
        return false;
    for (char c : name)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return EndsWith(std::string_view(path).substr(0, slash), "cache2/entries");
}

bool IsFirefoxRemovedFolder(const std::string& path)
{
    size_t slash;
    std::string_view name = BaseName(path, slash);
    if (slash == std::string::npos || !EndsWith(std::string_view(path).substr(0, slash), "cache2"))
        return false;
    // Matches `doomed`, or any name beginning with `trash`, directly inside a folder ending in
    // cache2.
    return name == "doomed" || name.substr(0, 5) == "trash";
}

std::string UrlFromFirefoxKey(const std::string& key)
{
    // A key starting with ':' is the URL itself; otherwise the URL follows the first ",:", and a
    // key with neither gives an empty URL.
    if (!key.empty() && key[0] == ':')
        return key.substr(1);
    size_t mark = key.find(",:");
    return mark == std::string::npos ? std::string() : key.substr(mark + 2);
}

int ReadFirefoxCacheEntry(int fd, int64_t fileSize, const uint8_t* head, size_t count, CONTAINER_ENTRY& entry)
{
    if (fileSize < 4 + 4 + kHeaderSizeV1 + 1 + 4)
        return -1;
    CFileTail tail(fd, fileSize, head, count);
    // Reads at most the last 4096 bytes first, or the whole file when it is shorter.
    if (!tail.Reach(std::max<int64_t>(0, fileSize - kTailRead)))
        return -1;
    int64_t bodySize = LoadBe32(tail.At(fileSize - 4));
    int64_t metaEnd = fileSize - 4;
    // The body size must leave the metadata inside the file and no larger than 1 MiB; the tail is
    // then widened back to where the metadata starts.
    if (bodySize > metaEnd || metaEnd - bodySize > kMaxMetadataSize || !tail.Reach(bodySize))
        return -1;
    // Metadata: hash, chunk hashes, header, key and NUL, name/value pairs.
    const uint8_t* meta = tail.At(bodySize);
    int64_t metaSize = metaEnd - bodySize;
    // Example: a 600000-byte body spans 3 chunks of 256 KiB, so the version field sits 4 + 2*3 =
    // 10 bytes into the metadata.
    int64_t header = 4 + 2 * ((bodySize + kChunkSize - 1) / kChunkSize);
    if (header + kHeaderSizeV1 > metaSize)
        return -1;
    uint32_t version = LoadBe32(meta + header);
    if (version == 0 || version > kMaxVersion)
        return -1;
    // Version 2 and later add a flags word, which moves the key 4 bytes further.
    int64_t keyStart = header + (version >= 2 ? kHeaderSizeV2 : kHeaderSizeV1);
    int64_t keySize = LoadBe32(meta + header + 24);
    // The key must end inside the metadata, with a NUL right after it.
    if (keyStart + keySize + 1 > metaSize || meta[keyStart + keySize] != 0)
        return -1;

    entry.kind = ContainerKind::FirefoxCache2;
    entry.url = UrlFromFirefoxKey(std::string(reinterpret_cast<const char*>(meta + keyStart), keySize));
    int64_t bodyLength = bodySize;
    for (int64_t at = keyStart + keySize + 1; at < metaSize;) {
        const auto* name = reinterpret_cast<const char*>(meta + at);
        // strnlen stops each length at the metadata's end, so an unterminated last string is cut
        // there.
        size_t nameLength = strnlen(name, metaSize - at);
        int64_t valueAt = at + nameLength + 1;
        // A name with no room left for a value ends the walk.
        if (valueAt >= metaSize)
            break;
        const uint8_t* value = meta + valueAt;
        size_t valueLength = strnlen(reinterpret_cast<const char*>(value), metaSize - valueAt);
        if (std::strcmp(name, "response-head") == 0)
            ApplyResponseHeaders(value, valueLength, entry);
        else if (std::strcmp(name, "alt-data") == 0) {
            int64_t offset = AltDataOffset(std::string(reinterpret_cast<const char*>(value), valueLength));
            // Only an alt-data offset shorter than the body trims it, which leaves out the
            // compiled form stored after that offset.
            if (offset >= 0 && offset < bodyLength)
                bodyLength = offset;
        }
        at = valueAt + valueLength + 1;
    }
    entry.body.ranges = {{0, bodyLength}};  // may be empty, never "whole file"
    entry.storedTotal = bodyLength;
    return 0;
}

}  // namespace vorlix
