// Windows icons and cursors: a directory of pictures (DIBs with an AND mask,
// or PNG files); the largest one that decodes is taken.
#include <algorithm>
#include <vector>

#include "imaging/decoders.h"
#include "imaging/image.h"
#include "imaging/little_endian.h"

namespace vorlix {

namespace {

constexpr size_t DIRECTORY_HEADER = 6;
constexpr size_t ENTRY_SIZE = 16;
// A forged directory can repeat one failing picture thousands of times.
constexpr size_t MAX_ATTEMPTS = 8;

struct ICON_ENTRY {
    uint32_t pixels;  // width x height as the directory states it
    uint32_t bitCount;
    ImageBytes data;
};

}  // namespace

bool IsIco(ImageBytes data)
{
    uint32_t type = 0, count = 0;
    return data.size() >= DIRECTORY_HEADER && data[0] == 0 && data[1] == 0 &&
           ReadLe16(data, 2, type) && (type == 1 || type == 2) && ReadLe16(data, 4, count) &&
           count > 0;
}

bool DecodeIco(ImageBytes data, CImage& image)
{
    if (!IsIco(data))
        return false;
    uint32_t count = 0;
    ReadLe16(data, 4, count);
    // Entries cut off by the end of the file, or pointing past it, are skipped.
    std::vector<ICON_ENTRY> entries;
    for (size_t i = 0; i < count; ++i) {
        size_t at = DIRECTORY_HEADER + i * ENTRY_SIZE;
        uint32_t bitCount = 0, size = 0, offset = 0;
        if (!ReadLe16(data, at + 6, bitCount) || !ReadLe32(data, at + 8, size) ||
            !ReadLe32(data, at + 12, offset))
            break;
        if (size == 0 || offset > data.size() || data.size() - offset < size)
            continue;
        uint32_t width = data[at] ? data[at] : 256;
        uint32_t height = data[at + 1] ? data[at + 1] : 256;
        entries.push_back({width * height, bitCount, data.subspan(offset, size)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const ICON_ENTRY& a, const ICON_ENTRY& b) {
        return a.pixels != b.pixels ? a.pixels > b.pixels : a.bitCount > b.bitCount;
    });
    entries.resize(std::min(entries.size(), MAX_ATTEMPTS));
    for (const ICON_ENTRY& entry : entries) {
        bool ok = IsPng(entry.data) ? DecodePng(entry.data, image) : DecodeIconDib(entry.data, image);
        if (ok)
            return true;
    }
    image.Destroy();
    return false;
}

}  // namespace vorlix
