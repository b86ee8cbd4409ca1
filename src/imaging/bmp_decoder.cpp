// Windows bitmaps (file and icon DIBs): 1, 4, 8, 16, 24 and 32 bits per pixel,
// uncompressed or with bit-field masks, bottom-up or top-down.
#include <algorithm>
#include <array>
#include <bit>

#include "imaging/decoders.h"
#include "imaging/image.h"
#include "imaging/little_endian.h"

namespace vorlix {

namespace {

constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_BITFIELDS = 3;
constexpr uint32_t BI_ALPHABITFIELDS = 6;
// The file header before the DIB in a .bmp file; the pixel offset read at byte 10 counts from the
// file's start, so it is never smaller than this.
constexpr size_t FILE_HEADER_SIZE = 14;

// What ParseHeader learns of a DIB, so that the later steps read the table, rows and mask without
// parsing again.
struct DIB_LAYOUT {
    int64_t width = 0;
    int64_t height = 0;  // rows of colour, without an icon's AND mask
    bool topDown = false;
    uint32_t bitCount = 0;
    uint32_t compression = BI_RGB;
    std::array<uint32_t, 4> masks{};  // red, green, blue, alpha
    uint64_t tableOffset = 0;         // colour table, from the start of the DIB
    uint64_t tableEntries = 0;
    uint64_t entrySize = 4;

    // For icons the pixel rows begin right after the colour table.
    uint64_t TableEnd() const { return tableOffset + tableEntries * entrySize; }
    // Each row is padded to whole 32-bit words: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 =
    // 3 words, 12 bytes.
    uint64_t Stride() const { return (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4; }
};

bool ParseHeader(ImageBytes dib, bool icon, DIB_LAYOUT& layout)
{
    uint32_t headerSize = 0;
    uint32_t bitCount = 0;
    uint32_t colorsUsed = 0;
    if (!ReadLe32(dib, 0, headerSize))
        return false;
    // The colour table (or bit-field masks) follows the header, so it starts at the header's size.
    layout.tableOffset = headerSize;
    if (headerSize == 12) {  // OS/2 core header: 16-bit sizes, 3-byte palette entries
        uint32_t w = 0, h = 0;
        if (!ReadLe16(dib, 4, w) || !ReadLe16(dib, 6, h) || !ReadLe16(dib, 10, bitCount))
            return false;
        layout.width = w;
        layout.height = h;
        layout.entrySize = 3;
    } else {
        uint32_t w = 0, h = 0;
        if (headerSize < 40 || headerSize > dib.size() || !ReadLe32(dib, 4, w) ||
            !ReadLe32(dib, 8, h) || !ReadLe16(dib, 14, bitCount) ||
            !ReadLe32(dib, 16, layout.compression) || !ReadLe32(dib, 32, colorsUsed))
            return false;
        // Sizes are signed 32-bit values; a negative height marks a top-down bitmap.
        layout.width = static_cast<int32_t>(w);
        layout.height = static_cast<int32_t>(h);
        if (layout.compression == BI_BITFIELDS || layout.compression == BI_ALPHABITFIELDS) {
            size_t count = layout.compression == BI_ALPHABITFIELDS ? 4 : 3;
            for (size_t i = 0; i < count; ++i)
                if (!ReadLe32(dib, 40 + 4 * i, layout.masks[i]))
                    return false;
            // Version 3 and later headers hold an alpha mask of their own.
            if (count == 3 && headerSize >= 56 && !ReadLe32(dib, 52, layout.masks[3]))
                return false;
            // A bare 40-byte header is followed by the masks.
            if (headerSize == 40)
                layout.tableOffset += 4 * count;
        } else if (layout.compression != BI_RGB) {
            return false;  // RLE and embedded JPEG/PNG bitmaps are not decoded
        }
    }
    if (layout.height < 0) {
        layout.topDown = true;
        layout.height = -layout.height;
    }
    // An icon's height counts its AND mask too: 64 stored for a 32 x 32 icon gives 32 colour rows.
    if (icon)
        layout.height /= 2;
    layout.bitCount = bitCount;
    switch (bitCount) {
    case 1: case 4: case 8: case 24:
        if (layout.compression != BI_RGB)
            return false;
        break;
    case 16:
    case 32:
        // Without masks, 16 bits are 5-5-5 and 32 bits are blue, green, red bytes; only an icon's
        // fourth byte is taken as alpha.
        if (layout.compression == BI_RGB) {
            if (bitCount == 16)
                layout.masks = {0x7C00, 0x03E0, 0x001F, 0};
            else
                layout.masks = {0xFF0000, 0xFF00, 0xFF, icon ? 0xFF000000u : 0u};
        }
        break;
    default:
        return false;
    }
    // A count of 0 means the full table a depth allows, so 8 bits give 256 entries; above 8 bits
    // there is none unless the header names a count, which an icon's rows must still skip.
    layout.tableEntries = colorsUsed ? colorsUsed : (bitCount <= 8 ? 1u << bitCount : 0u);
    return CImage::IsSizeAllowed(layout.width, layout.height);
}

// Entries beyond the stored table stay opaque black.
bool ReadColorTable(ImageBytes dib, const DIB_LAYOUT& layout, std::array<PIXEL_RGBA, 256>& table)
{
    table.fill({0, 0, 0, 255});
    if (layout.bitCount > 8)
        return true;
    // At most 256 entries are read, since an 8-bit index cannot reach more; the rest of a longer
    // table is passed over.
    uint64_t count = std::min<uint64_t>(layout.tableEntries, 256);
    if (layout.tableOffset + count * layout.entrySize > dib.size())
        return false;
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* e = dib.data() + layout.tableOffset + i * layout.entrySize;
        // Entries are stored blue, green, red, with a fourth unused byte when entrySize is 4.
        table[i] = {e[2], e[1], e[0], 255};
    }
    return true;
}

// One colour component of a masked pixel, widened or narrowed to 8 bits.
uint8_t MaskedComponent(uint32_t pixel, uint32_t mask)
{
    if (mask == 0)
        return 0;
    // Example: mask 0x7C00 gives shift 10 and max 31; a field of 16 becomes 16 * 255 / 31 = 131,
    // and 31 becomes 255.
    int shift = std::countr_zero(mask);
    uint64_t max = mask >> shift;
    uint64_t value = (pixel & mask) >> shift;
    return static_cast<uint8_t>(value * 255 / max);
}

// Decodes the colour rows that start at `pixels`; tells whether any pixel had
// a non-zero alpha value (a zero alpha channel means "no alpha at all").
bool DecodeRows(ImageBytes dib, uint64_t pixels, const DIB_LAYOUT& layout,
                const std::array<PIXEL_RGBA, 256>& table, CImage& image, bool& anyAlpha)
{
    uint64_t stride = layout.Stride();
    // Dividing the remaining bytes by the stride, instead of multiplying stride by height, keeps
    // the bounds check from overflowing.
    if (pixels > dib.size() || (dib.size() - pixels) / stride < static_cast<uint64_t>(layout.height))
        return false;
    if (!image.Allocate(static_cast<int>(layout.width), static_cast<int>(layout.height)))
        return false;
    const uint32_t bits = layout.bitCount;
    const bool alphaMasked = layout.masks[3] != 0;
    anyAlpha = false;
    for (int64_t row = 0; row < layout.height; ++row) {
        const uint8_t* src = dib.data() + pixels + row * stride;
        // Bottom-up files store the last row of the picture first.
        int64_t y = layout.topDown ? row : layout.height - 1 - row;
        uint8_t* dst = image.Bits() + y * image.BytesPerLine();
        for (int64_t x = 0; x < layout.width; ++x, dst += 4) {
            PIXEL_RGBA c{0, 0, 0, 255};
            if (bits <= 8) {
                uint64_t bit = static_cast<uint64_t>(x) * bits;
                // Indexes are packed from the high bit: at 4 bits, pixel 0 is the high nibble of
                // byte 0 and pixel 1 the low one (shift 8 - 4 - 4 = 0).
                unsigned index = (src[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                c = table[index];
            } else if (bits == 24) {
                const uint8_t* p = src + x * 3;
                c = {p[2], p[1], p[0], 255};
            } else {
                const uint8_t* p = src + x * (bits / 8);
                // Pixels are little-endian; a 16-bit pixel is two bytes, a 32-bit one four.
                uint32_t v = bits == 16 ? p[0] | (p[1] << 8)
                                        : p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
                c = {MaskedComponent(v, layout.masks[0]), MaskedComponent(v, layout.masks[1]),
                     MaskedComponent(v, layout.masks[2]), 255};
                if (alphaMasked) {
                    c.a = MaskedComponent(v, layout.masks[3]);
                    anyAlpha = anyAlpha || c.a != 0;
                }
            }
            dst[0] = c.r;
            dst[1] = c.g;
            dst[2] = c.b;
            dst[3] = c.a;
        }
    }
    return true;
}

void SetOpaque(CImage& image)
{
    uint8_t* p = image.Bits();
    for (size_t i = 3; i < image.ByteSize(); i += 4)
        p[i] = 255;
}

// Icons without an alpha channel mark transparent pixels in a 1-bit AND mask
// after the colour rows; a missing mask leaves the icon opaque.
void ApplyAndMask(ImageBytes dib, uint64_t maskStart, const DIB_LAYOUT& layout, CImage& image)
{
    // The mask has one bit per pixel with rows padded to 4 bytes: width 32 needs 4 bytes a row,
    // width 33 needs 8.
    uint64_t stride = (static_cast<uint64_t>(layout.width) + 31) / 32 * 4;
    if (maskStart > dib.size() || (dib.size() - maskStart) / stride < static_cast<uint64_t>(layout.height))
        return;
    for (int64_t row = 0; row < layout.height; ++row) {
        const uint8_t* src = dib.data() + maskStart + row * stride;
        int64_t y = layout.topDown ? row : layout.height - 1 - row;
        uint8_t* dst = image.Bits() + y * image.BytesPerLine();
        for (int64_t x = 0; x < layout.width; ++x)
            if (src[x / 8] & (0x80 >> (x % 8)))
                dst[x * 4 + 3] = 0;
    }
}

bool DecodeDib(ImageBytes dib, uint64_t pixels, const DIB_LAYOUT& layout, bool icon, CImage& image)
{
    std::array<PIXEL_RGBA, 256> table;
    bool anyAlpha = false;
    if (!ReadColorTable(dib, layout, table) || !DecodeRows(dib, pixels, layout, table, image, anyAlpha)) {
        // A failure after Allocate could leave a half-filled image; Destroy keeps the
        // empty-on-false rule.
        image.Destroy();
        return false;
    }
    // An alpha channel that was all zero is raised to 255 here, before any AND mask clears pixels.
    if (layout.masks[3] != 0 && !anyAlpha)
        SetOpaque(image);
    // The AND mask begins right after the last colour row, and is used only when the pixels
    // carried no alpha of their own.
    if (icon && !anyAlpha)
        ApplyAndMask(dib, pixels + layout.Stride() * static_cast<uint64_t>(layout.height), layout, image);
    return true;
}

}  // namespace

bool IsBmp(ImageBytes data)
{
    return data.size() >= 2 && data[0] == 'B' && data[1] == 'M';
}

bool DecodeBmp(ImageBytes data, CImage& image)
{
    uint32_t pixelOffset = 0;
    DIB_LAYOUT layout;
    if (!IsBmp(data) || !ReadLe32(data, 10, pixelOffset) || pixelOffset < FILE_HEADER_SIZE)
        return false;
    ImageBytes dib = data.subspan(FILE_HEADER_SIZE);
    if (!ParseHeader(dib, false, layout))
        return false;
    // The file's pixel offset, less the 14-byte file header, locates the rows inside the DIB.
    return DecodeDib(dib, pixelOffset - FILE_HEADER_SIZE, layout, false, image);
}

bool DecodeIconDib(ImageBytes data, CImage& image)
{
    DIB_LAYOUT layout;
    if (!ParseHeader(data, true, layout))
        return false;
    // Icon DIBs store no pixel offset; the colour rows follow the header and colour table.
    return DecodeDib(data, layout.TableEnd(), layout, true, image);
}

}  // namespace vorlix
