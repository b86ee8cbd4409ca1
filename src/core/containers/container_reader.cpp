/*
 * Sends a file to the reader of the cache format shown by its first bytes and path, and picks how
 * many first bytes a caller reads. The simple-cache magic decides first: a name ending in `_s`
 * goes to the sparse reader and then borrows headers from its `_0` sibling, and any other name
 * goes to the simple-cache reader; without the magic, only a cache2 path is tried.
 */
#include "core/containers/container_reader.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "core/containers/firefox_cache_entry.h"
#include "core/containers/simple_cache_entry.h"
#include "core/containers/simple_sparse_entry.h"
#include "platform/ascii_text.h"

namespace vorlix {

namespace {

// The headers of a piecewise entry are kept by its `_0` file.
void TakeHeadersOfSibling(const std::string& sparsePath, CONTAINER_ENTRY& entry)
{
    // Drops the final `s` and appends `0`, so `..._s` becomes `..._0`.
    std::string path = sparsePath.substr(0, sparsePath.size() - 1) + "0";
    int fd = OpenRegularFile(path);
    if (fd < 0)
        return;
    int64_t size = lseek(fd, 0, SEEK_END);
    std::vector<uint8_t> head(CONTAINER_HEAD_BYTES);
    // The head shrinks to the count ReadAt returned, so a short read hands over fewer bytes.
    head.resize(ReadAt(fd, head.data(), head.size(), 0));
    CONTAINER_ENTRY headers;
    // Only content type, encoding and full size are taken; the body ranges stay those of the `_s`
    // file.
    if (ReadSimpleCacheEntry(fd, size, head.data(), head.size(), headers) == 0) {
        entry.contentType = headers.contentType;
        entry.body.encoding = headers.body.encoding;
        entry.fullSize = headers.fullSize;
    }
    close(fd);
}

}  // namespace

size_t ContainerHeadBytes(const std::string& path, int64_t fileSize)
{
    // An empty or negative size asks for no bytes.
    if (fileSize <= 0)
        return 0;
    // Example: a 3000-byte simple-cache entry is read whole (3000 is at most 4608), while a plain
    // file of that size yields 512.
    const bool small = fileSize <= static_cast<int64_t>(WHOLE_ENTRY_BYTES);
    if (small && (IsSimpleCacheEntryName(path) || IsFirefoxEntryPath(path)))
        return static_cast<size_t>(fileSize);
    return static_cast<size_t>(std::min<int64_t>(fileSize, CONTAINER_HEAD_BYTES));
}

int ReadContainerEntry(const std::string& path, int fd, int64_t fileSize, const uint8_t* head,
                       size_t count, CONTAINER_ENTRY& entry)
{
    int result = -1;
    if (HasSimpleCacheMagic(head, count)) {
        if (EndsWith(path, "_s")) {
            result = ReadSimpleSparseEntry(fd, fileSize, head, count, entry);
            if (result == 0)
                TakeHeadersOfSibling(path, entry);
        } else {
            result = ReadSimpleCacheEntry(fd, fileSize, head, count, entry);
        }
    } else if (IsFirefoxEntryPath(path)) {
        result = ReadFirefoxCacheEntry(fd, fileSize, head, count, entry);
    }
    if (result == 0)
        entry.path = path;
    return result;
}

}  // namespace vorlix
