#include "container_targets.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "core/containers/block_file_cache.h"
#include "core/containers/container_reader.h"
#include "core/containers/firefox_cache_entry.h"
#include "core/containers/simple_cache_entry.h"
#include "core/containers/simple_sparse_entry.h"
#include "platform/temp_file.h"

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
    // The scanner hands over the first bytes, or a small entry whole.
    for (size_t count : {std::min(written, CONTAINER_HEAD_BYTES), written}) {
        CONTAINER_ENTRY entry;
        if (parse(fd, static_cast<int64_t>(written), data, count, entry) == 0) {
            std::vector<uint8_t> body;
            ReadBodyFd(fd, entry.body, 1 << 20, body);
        }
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
    ParseAsFile(data, size, ReadFirefoxCacheEntry);
}

void ParseBlockFileBytes(const uint8_t* data, size_t size)
{
    // The input is six little-endian 16-bit lengths, then the files one after
    // the other; the cache is read from a folder of its own.
    static const char* const kNames[] = {"index", "data_0", "data_1", "data_2", "data_3", "f_000001"};
    constexpr size_t HEAD = 2 * std::size(kNames);
    if (size < HEAD)
        return;
    std::string folder = TempFolder() + "/vorlix-fuzz-XXXXXX";
    if (!mkdtemp(folder.data()))
        return;
    size_t at = HEAD;
    for (size_t i = 0; i < std::size(kNames); ++i) {
        size_t length = std::min<size_t>(data[2 * i] | data[2 * i + 1] << 8, size - at);
        int fd = open((folder + "/" + kNames[i]).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            if (write(fd, data + at, length) < 0)
                length = 0;
            close(fd);
        }
        at += length;
    }
    std::vector<CONTAINER_ENTRY> entries;
    if (ReadBlockFileCache(folder, entries, nullptr) == 0) {
        std::vector<uint8_t> body;
        for (const CONTAINER_ENTRY& entry : entries)
            ReadBody(entry.path, entry.body, 1 << 20, body);
    }
    for (const char* name : kNames)
        unlink((folder + "/" + name).c_str());
    rmdir(folder.c_str());
}

}  // namespace vorlix::fuzz
