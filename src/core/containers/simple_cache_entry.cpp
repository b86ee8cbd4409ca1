/*
 * Parses Chromium simple-cache `_0` files. ReadSimpleKey checks the 24-byte file header's magic
 * and version and reads the key that follows it. ReadSimpleCacheEntry then works backwards from
 * the end of the file: the last end record gives stream 0's size and whether a key hash is
 * present, which locates the second end record. The headers are the bytes after that record, and
 * the body is everything between the key and that record. CFileTail reuses head and serves the
 * backward reads from as few reads as possible.
 */
#include "core/containers/simple_cache_entry.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/containers/byte_order.h"
#include "core/containers/file_tail.h"
#include "core/containers/http_headers.h"

namespace vorlix {

namespace {

constexpr uint64_t kInitialMagic = 0xfcfb6d1ba7725c30ULL;
constexpr uint64_t kFinalMagic = 0xf4fa6f45970d41d8ULL;
// Each end record is 24 bytes; the parser reads the magic at 0, the flags at 8 and the stream size
// at 16.
constexpr int64_t kEofSize = 24;
constexpr int64_t kKeySha256Size = 32;
constexpr uint32_t kFlagHasKeySha256 = 2;
constexpr uint32_t kMinVersion = 5;  // the layout above holds from version 5 on
// Stream 0 is a few KiB of headers (and certificates); more is not a real entry.
constexpr int64_t kMaxStream0Size = 1 << 20;
// One read from the end usually brings both end records and stream 0.
constexpr int64_t kTailRead = 4096;

}  // namespace

bool IsSimpleCacheEntryName(const std::string& path)
{
    constexpr size_t kHashDigits = 16;
    size_t slash = path.find_last_of('/');
    // The name must be exactly 18 characters, such as "0123456789abcdef_0": 16 hex digits followed
    // by "_0".
    std::string_view name = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
    if (name.size() != kHashDigits + 2 || name.substr(kHashDigits) != "_0")
        return false;
    return std::all_of(name.begin(), name.begin() + kHashDigits,
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

bool HasSimpleCacheMagic(const uint8_t* head, size_t count)
{
    return count >= SIMPLE_HEADER_SIZE && LoadLe64(head) == kInitialMagic;
}

int64_t ReadSimpleKey(int fd, int64_t fileSize, const uint8_t* head, size_t count, std::string& key)
{
    // The version sits at offset 8 and the key length at offset 12 of the header.
    if (!HasSimpleCacheMagic(head, count) || LoadLe32(head + 8) < kMinVersion)
        return -1;
    uint32_t keyLength = LoadLe32(head + 12);
    int64_t keyEnd = SIMPLE_HEADER_SIZE + int64_t(keyLength);
    // keyEnd is computed in 64 bits, so a large 32-bit length cannot wrap; an empty key is
    // rejected.
    if (keyLength == 0 || keyLength > MAX_CACHE_KEY_LENGTH || keyEnd > fileSize)
        return -1;
    key.resize(keyLength);
    // When head already covers the key, no read is needed.
    if (static_cast<size_t>(keyEnd) <= count)
        std::memcpy(key.data(), head + SIMPLE_HEADER_SIZE, keyLength);
    else if (ReadAt(fd, reinterpret_cast<uint8_t*>(key.data()), keyLength, SIMPLE_HEADER_SIZE) != keyLength)
        return -1;
    return keyEnd;
}

std::string UrlFromSimpleKey(const std::string& key)
{
    size_t blank = key.find_last_of(' ');
    return blank == std::string::npos ? key : key.substr(blank + 1);
}

int ReadSimpleCacheEntry(int fd, int64_t fileSize, const uint8_t* head, size_t count,
                         CONTAINER_ENTRY& entry)
{
    std::string key;
    int64_t bodyStart = ReadSimpleKey(fd, fileSize, head, count, key);
    // After the key there must be room for both end records.
    if (bodyStart < 0 || fileSize - bodyStart < 2 * kEofSize)
        return -1;

    // The file is read backwards from its end: stream 0's end record, then
    // (optionally) the key's hash, stream 0, and stream 1's end record.
    CFileTail tail(fd, fileSize, head, count);
    // Taking the larger of the two offsets keeps a small file's read from starting before the key.
    if (!tail.Reach(std::max<int64_t>(bodyStart, fileSize - kTailRead)))
        return -1;
    const uint8_t* eof0 = tail.At(fileSize - kEofSize);
    if (LoadLe64(eof0) != kFinalMagic)
        return -1;
    int64_t stream0Size = LoadLe32(eof0 + 16);
    int64_t shaSize = (LoadLe32(eof0 + 8) & kFlagHasKeySha256) ? kKeySha256Size : 0;
    // Example: fileSize 10000, key-hash flag set (32), stream0Size 1000 gives eof1Offset =
    // 10000-24-32-1000-24 = 8920.
    int64_t eof1Offset = fileSize - kEofSize - shaSize - stream0Size - kEofSize;
    // The second Reach extends the tail when stream 0 lies further back than the first read
    // covered.
    if (stream0Size > kMaxStream0Size || eof1Offset < bodyStart || !tail.Reach(eof1Offset))
        return -1;
    const uint8_t* eof1 = tail.At(eof1Offset);
    if (LoadLe64(eof1) != kFinalMagic)
        return -1;

    entry.kind = ContainerKind::ChromiumSimple;
    entry.url = UrlFromSimpleKey(key);
    // Stream 0 begins right after the second end record's 24 bytes.
    ApplyResponseHeaders(eof1 + kEofSize, static_cast<size_t>(stream0Size), entry);
    entry.body.ranges = {{bodyStart, eof1Offset - bodyStart}};  // may be empty, never "whole file"
    entry.storedTotal = eof1Offset - bodyStart;
    return 0;
}

}  // namespace vorlix
