#include "container_targets.h"

#include <sys/mman.h>
#include <unistd.h>

#include <vector>

#include "core/containers/firefox_cache_entry.h"
#include "core/containers/simple_cache_entry.h"
#include "core/containers/simple_sparse_entry.h"

namespace vorlix::fuzz {

namespace {

// The parsers read files: the bytes go into an anonymous in-memory file, and
// whatever body the parser finds is read back through its ranges.
template <typename Parse>
void ParseAsFile(const uint8_t* data, size_t size, Parse parse)
{
    int fd = memfd_create("vorlix-fuzz", MFD_CLOEXEC);
    if (fd < 0)
        return;
    size_t written = 0;
    while (written < size) {
        ssize_t n = write(fd, data + written, size - written);
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    CONTAINER_ENTRY entry;
    if (parse(fd, static_cast<int64_t>(written), data, written, entry) == 0) {
        std::vector<uint8_t> body;
        ReadBodyFd(fd, entry.body, 1 << 20, body);
    }
    close(fd);
}

}  // namespace

void ParseSimpleCacheBytes(const uint8_t* data, size_t size)
{
    ParseAsFile(data, size, ReadSimpleCacheEntry);
}

void ParseSimpleSparseBytes(const uint8_t* data, size_t size)
{
    ParseAsFile(data, size, ReadSimpleSparseEntry);
}

void ParseFirefoxCacheBytes(const uint8_t* data, size_t size)
{
    ParseAsFile(data, size, [](int fd, int64_t fileSize, const uint8_t*, size_t, CONTAINER_ENTRY& entry) {
        return ReadFirefoxCacheEntry(fd, fileSize, entry);
    });
}

}  // namespace vorlix::fuzz
