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
    entry.pastGap.clear();
    int64_t reach = 0;  // the stored bytes so far end here
    for (const SPARSE_RANGE& range : ranges) {
        const int64_t end = range.offset + range.length;
        if (end <= reach)
            continue;
        const int64_t skip = std::max<int64_t>(reach - range.offset, 0);  // overlap with what we have
        const int64_t at = range.offset + skip;
        entry.storedTotal += end - at;
        // The body is the run from offset 0; what follows a gap is kept apart.
        if (at == reach && entry.pastGap.empty())
            entry.body.ranges.push_back({range.fileOffset + skip, end - at});
        else
            entry.pastGap.push_back({at, range.fileOffset + skip, end - at});
        reach = end;
    }
    if (entry.body.ranges.empty())
        entry.body.ranges.push_back({0, 0});  // an empty body, not the whole file
    return 0;
}

}  // namespace vorlix
