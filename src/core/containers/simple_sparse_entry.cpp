#include "core/containers/simple_sparse_entry.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/containers/byte_order.h"
#include "core/containers/simple_cache_entry.h"

namespace vorlix {

namespace {

constexpr uint64_t kRangeMagic = 0xeb97bf016553676bULL;
constexpr int64_t kRangeHeaderSize = 32;
// Bounds the memory a hostile file can make us use.
constexpr size_t kMaxRanges = 100000;

struct SPARSE_RANGE {
    int64_t offset;      // in the response
    int64_t length;
    int64_t fileOffset;  // of its data in the file
};

}  // namespace

int ReadSimpleSparseEntry(int fd, int64_t fileSize, const uint8_t* head, size_t count,
                          CONTAINER_ENTRY& entry)
{
    std::string key;
    int64_t at = ReadSimpleKey(fd, fileSize, head, count, key);
    if (at < 0)
        return -1;
    // A range that is cut short or carries a wrong magic ends the list: the
    // file may be being written.
    std::vector<SPARSE_RANGE> ranges;
    while (at + kRangeHeaderSize <= fileSize && ranges.size() < kMaxRanges) {
        uint8_t header[kRangeHeaderSize];
        if (ReadAt(fd, header, sizeof header, at) != sizeof header || LoadLe64(header) != kRangeMagic)
            break;
        auto offset = static_cast<int64_t>(LoadLe64(header + 8));
        auto length = static_cast<int64_t>(LoadLe64(header + 16));
        int64_t dataAt = at + kRangeHeaderSize;
        if (offset < 0 || length < 0 || length > fileSize - dataAt || offset > INT64_MAX - length)
            break;
        ranges.push_back({offset, length, dataAt});
        at = dataAt + length;
    }
    if (ranges.empty() && at != fileSize)
        return -1;

    std::sort(ranges.begin(), ranges.end(),
              [](const SPARSE_RANGE& a, const SPARSE_RANGE& b) { return a.offset < b.offset; });
    entry.kind = ContainerKind::ChromiumSimple;
    entry.url = UrlFromSimpleKey(key);
    entry.body.ranges.clear();
    entry.storedTotal = 0;
    int64_t covered = 0;  // the run from 0 reaches this far
    bool gap = false;
    for (const SPARSE_RANGE& range : ranges) {
        entry.storedTotal += range.length;
        int64_t end = range.offset + range.length;
        if (gap || range.offset > covered) {
            gap = true;
            continue;
        }
        if (end > covered) {
            int64_t skip = covered - range.offset;  // overlap with what we have
            entry.body.ranges.push_back({range.fileOffset + skip, end - covered});
            covered = end;
        }
    }
    if (entry.body.ranges.empty())
        entry.body.ranges.push_back({0, 0});  // an empty body, not the whole file
    return 0;
}

}  // namespace vorlix
