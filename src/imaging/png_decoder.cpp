// PNG: every colour type and depth is expanded to 8-bit RGBA (palettes,
// grey, 16-bit and tRNS included). A non-interlaced picture whose pixels
// inflate to at most FAST_PATH_MAX_RAW_BYTES is read by our own chunk reader
// and inflated in one piece by libdeflate (about twice as fast as zlib under
// libpng); everything else, and whatever that path does not take, goes
// through libpng. libpng reports errors by longjmp, so nothing with a
// destructor lives between setjmp and the reads.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <libdeflate.h>
#include <png.h>

#include "imaging/decoders.h"
#include "imaging/image.h"
#include "imaging/image_scaler.h"

namespace vorlix {

namespace {

// Deflate cannot expand data by more than this, so a tiny file that declares a
// huge picture is refused before a bitmap is allocated for it.
constexpr uint64_t MAX_DEFLATE_RATIO = 1032;
constexpr png_alloc_size_t MAX_CHUNK = 8 << 20;

struct MEMORY_SOURCE {
    ImageBytes data;
    size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count)
{
    auto* source = static_cast<MEMORY_SOURCE*>(png_get_io_ptr(png));
    if (count > source->data.size() - source->position)
        png_error(png, "truncated");
    std::memcpy(out, source->data.data() + source->position, count);
    source->position += count;
}

[[noreturn]] void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Averages each k x k block of the RGBA rows as they are decoded (weighted by
// alpha), so a big picture never needs a full-size bitmap; with k = 1 rows go
// straight into the image. Four 32-bit sums per output pixel: a block of 64
// pixels sums to at most 64 * 255 * 255. The sums are the caller's (4 per
// output pixel; none for k = 1): nothing here needs a destructor, so libpng's
// longjmp may pass over it.
class CRowShrinker {
public:
    CRowShrinker(uint32_t width, uint32_t height, uint32_t k, CImage& image, uint32_t* sums)
        : m_width(width), m_height(height), m_k(k), m_image(image), m_sums(sums)
    {
        if (k > 1)
            std::fill(sums, sums + static_cast<size_t>(image.Width()) * 4, 0u);
    }

    void AddRow(const uint8_t* rgba)
    {
        const uint32_t y = m_y++;
        if (m_k == 1) {
            std::memcpy(m_image.Bits() + static_cast<size_t>(y) * m_image.BytesPerLine(), rgba,
                        static_cast<size_t>(m_width) * 4);
            return;
        }
        const uint8_t* p = rgba;
        uint32_t* s = m_sums;
        for (uint32_t x = 0; x < m_width; s += 4) {
            for (const uint32_t end = std::min(m_width, x + m_k); x < end; ++x, p += 4) {
                s[0] += p[0] * p[3];
                s[1] += p[1] * p[3];
                s[2] += p[2] * p[3];
                s[3] += p[3];
            }
        }
        if ((y + 1) % m_k != 0 && y + 1 != m_height)
            return;
        const uint32_t rows = y % m_k + 1;
        const uint32_t outW = static_cast<uint32_t>(m_image.Width());
        uint8_t* dst = m_image.Bits() + static_cast<size_t>(y / m_k) * m_image.BytesPerLine();
        for (uint32_t ox = 0; ox < outW; ++ox, dst += 4) {
            s = m_sums + ox * 4;
            const uint32_t count = rows * std::min(m_k, m_width - ox * m_k);
            if (s[3] > 0) {
                dst[0] = static_cast<uint8_t>((s[0] + s[3] / 2) / s[3]);
                dst[1] = static_cast<uint8_t>((s[1] + s[3] / 2) / s[3]);
                dst[2] = static_cast<uint8_t>((s[2] + s[3] / 2) / s[3]);
                dst[3] = static_cast<uint8_t>((s[3] + count / 2) / count);
            }
            s[0] = s[1] = s[2] = s[3] = 0;
        }
    }

private:
    const uint32_t m_width, m_height, m_k;
    CImage& m_image;
    uint32_t* const m_sums;
    uint32_t m_y = 0;
};

// Above this the fast path would hold too much at once; libpng streams.
constexpr uint64_t FAST_PATH_MAX_RAW_BYTES = 64 << 20;

uint32_t BigEndian32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// What the chunks before the pixels said, and the pixels still deflated.
struct PNG_LAYOUT {
    uint32_t width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    int channels = 0;
    uint8_t palette[256][4] = {};  // RGBA; indices past the palette are opaque black
    int paletteSize = 0;
    bool hasKey = false;           // tRNS of grey or RGB: one colour is transparent
    uint16_t key[3] = {};
    std::vector<uint8_t> deflated;  // the IDAT data, joined
};

bool ValidDepth(int colorType, int depth)
{
    switch (colorType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    }
    return false;
}

// Walks the chunks up to IEND. False for anything this path does not take
// (libpng then decides): interlace, bad CRCs, odd layouts.
bool ReadLayout(ImageBytes data, PNG_LAYOUT& layout)
{
    size_t at = 8;
    bool header = false, ended = false;
    for (auto& entry : layout.palette)
        entry[3] = 0xFF;
    while (!ended) {
        if (data.size() - at < 12)
            return false;
        const uint32_t length = BigEndian32(&data[at]);
        if (length > data.size() - at - 12)
            return false;
        const uint8_t* type = &data[at + 4];
        const uint8_t* body = type + 4;
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
        if (libdeflate_crc32(0, type, length + 4) != BigEndian32(body + length))
            return false;
#endif
        at += 12 + static_cast<size_t>(length);
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (header || length != 13)
                return false;
            header = true;
            layout.width = BigEndian32(body);
            layout.height = BigEndian32(body + 4);
            layout.depth = body[8];
            layout.colorType = body[9];
            layout.interlace = body[12];
            if (!ValidDepth(layout.colorType, layout.depth) || body[10] != 0 || body[11] != 0 || layout.interlace != 0)
                return false;
            static const int kChannels[] = {1, 0, 3, 1, 2, 0, 4};
            layout.channels = kChannels[layout.colorType];
        } else if (!header) {
            return false;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            if (length % 3 != 0 || length > 768 || !layout.deflated.empty())
                return false;
            layout.paletteSize = static_cast<int>(length / 3);
            for (int i = 0; i < layout.paletteSize; ++i) {
                std::memcpy(layout.palette[i], body + i * 3, 3);
                layout.palette[i][3] = 0xFF;
            }
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            if (layout.colorType == 3 && length <= static_cast<uint32_t>(layout.paletteSize)) {
                for (uint32_t i = 0; i < length; ++i)
                    layout.palette[i][3] = body[i];
            } else if ((layout.colorType == 0 && length == 2) || (layout.colorType == 2 && length == 6)) {
                layout.hasKey = true;
                for (uint32_t i = 0; i < length / 2; ++i)
                    layout.key[i] = static_cast<uint16_t>(body[i * 2] << 8 | body[i * 2 + 1]);
            } else {
                return false;
            }
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            layout.deflated.insert(layout.deflated.end(), body, body + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        } else if (!(type[0] & 0x20)) {
            return false;  // an unknown critical chunk
        }
    }
    if (!header || layout.deflated.size() < 2 || (layout.colorType == 3 && layout.paletteSize == 0))
        return false;
    // The zlib header: deflate, no preset dictionary, a valid check.
    const uint8_t cmf = layout.deflated[0], flg = layout.deflated[1];
    return (cmf & 0x0F) == 8 && (flg & 0x20) == 0 && (cmf << 8 | flg) % 31 == 0;
}

uint8_t Paeth(uint8_t a, uint8_t b, uint8_t c)
{
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes a row's filter in place. False for an unknown filter type.
bool Unfilter(uint8_t filter, uint8_t* row, const uint8_t* previous, size_t size, size_t bpp)
{
    switch (filter) {
    case 0: return true;
    case 1:
        for (size_t i = bpp; i < size; ++i)
            row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
        return true;
    case 2:
        for (size_t i = 0; i < size; ++i)
            row[i] = static_cast<uint8_t>(row[i] + previous[i]);
        return true;
    case 3:
        for (size_t i = 0; i < size; ++i)
            row[i] = static_cast<uint8_t>(row[i] + ((i >= bpp ? row[i - bpp] : 0) + previous[i]) / 2);
        return true;
    case 4:
        for (size_t i = 0; i < size; ++i)
            row[i] = static_cast<uint8_t>(row[i] + Paeth(i >= bpp ? row[i - bpp] : 0, previous[i],
                                                          i >= bpp ? previous[i - bpp] : 0));
        return true;
    }
    return false;
}

// libpng's png_set_scale_16: value * 255 / 65535, rounded, from the two bytes.
uint8_t Scale16(uint16_t value)
{
    int32_t high = value >> 8;
    const int32_t low = value & 0xFF;
    high += ((low - high + 128) * 65535) >> 24;
    return static_cast<uint8_t>(high);
}

// One unfiltered row to RGBA, the way libpng's expansions do it.
void ToRgba(const PNG_LAYOUT& layout, const uint8_t* row, uint8_t* out)
{
    const uint32_t width = layout.width;
    const int depth = layout.depth;
    if (depth < 8) {
        const int perByte = 8 / depth, mask = (1 << depth) - 1;
        for (uint32_t x = 0; x < width; ++x, out += 4) {
            const int value = row[x / perByte] >> ((perByte - 1 - static_cast<int>(x % perByte)) * depth) & mask;
            if (layout.colorType == 3) {
                std::memcpy(out, layout.palette[value], 4);
            } else {
                const uint8_t grey = static_cast<uint8_t>(value * 255 / mask);
                out[0] = out[1] = out[2] = grey;
                out[3] = layout.hasKey && value == layout.key[0] ? 0 : 0xFF;
            }
        }
        return;
    }
    const int bytes = depth / 8;
    auto sample = [&](const uint8_t* p) -> uint16_t { return bytes == 2 ? static_cast<uint16_t>(p[0] << 8 | p[1]) : p[0]; };
    auto eight = [&](uint16_t v) -> uint8_t { return bytes == 2 ? Scale16(v) : static_cast<uint8_t>(v); };
    const size_t step = static_cast<size_t>(layout.channels) * bytes;
    for (uint32_t x = 0; x < width; ++x, row += step, out += 4) {
        switch (layout.colorType) {
        case 0: {
            const uint16_t v = sample(row);
            out[0] = out[1] = out[2] = eight(v);
            out[3] = layout.hasKey && v == layout.key[0] ? 0 : 0xFF;
            break;
        }
        case 2: {
            const uint16_t r = sample(row), g = sample(row + bytes), b = sample(row + 2 * bytes);
            out[0] = eight(r), out[1] = eight(g), out[2] = eight(b);
            out[3] = layout.hasKey && r == layout.key[0] && g == layout.key[1] && b == layout.key[2] ? 0 : 0xFF;
            break;
        }
        case 3: std::memcpy(out, layout.palette[row[0]], 4); break;
        case 4:
            out[0] = out[1] = out[2] = eight(sample(row));
            out[3] = eight(sample(row + bytes));
            break;
        case 6:
            for (int c = 0; c < 4; ++c)
                out[c] = eight(sample(row + c * bytes));
            break;
        }
    }
}

enum class FastResult { Done, Failed, NotTaken };

// The libdeflate path. NotTaken leaves the image untouched for libpng.
FastResult DecodeWithLibdeflate(ImageBytes data, CImage& image, int boxWidth, int boxHeight)
{
    PNG_LAYOUT layout;
    if (!ReadLayout(data, layout))
        return FastResult::NotTaken;
    const uint64_t rowBytes = (static_cast<uint64_t>(layout.width) * layout.channels * layout.depth + 7) / 8;
    const uint64_t rawBytes = (rowBytes + 1) * layout.height;
    if (!CImage::IsSizeAllowed(layout.width, layout.height) || rawBytes / MAX_DEFLATE_RATIO > data.size())
        return FastResult::Failed;
    if (rawBytes > FAST_PATH_MAX_RAW_BYTES)
        return FastResult::NotTaken;
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    std::vector<uint8_t> raw(rawBytes);
    size_t produced = 0;
    // Past the two-byte zlib header; the Adler-32 at the end is not checked
    // (the chunk CRCs guard the data), as under libpng.
    if (!inflater || libdeflate_deflate_decompress(inflater.get(), layout.deflated.data() + 2,
                                                   layout.deflated.size() - 2, raw.data(), raw.size(),
                                                   &produced) != LIBDEFLATE_SUCCESS ||
        produced != raw.size())
        return FastResult::NotTaken;
    const int k = ShrinkFactor(layout.width, layout.height, boxWidth, boxHeight);
    if (!image.Allocate(static_cast<int>((layout.width + k - 1) / k), static_cast<int>((layout.height + k - 1) / k)))
        return FastResult::Failed;
    std::vector<uint32_t> sums(k > 1 ? static_cast<size_t>(image.Width()) * 4 : 0);
    CRowShrinker shrinker(layout.width, layout.height, static_cast<uint32_t>(k), image, sums.data());
    std::vector<uint8_t> zeros(rowBytes, 0), rgba(static_cast<size_t>(layout.width) * 4);
    const size_t bpp = std::max<size_t>(1, static_cast<size_t>(layout.channels) * layout.depth / 8);
    const uint8_t* previous = zeros.data();
    for (uint32_t y = 0; y < layout.height; ++y) {
        uint8_t* line = raw.data() + y * (rowBytes + 1);
        if (!Unfilter(line[0], line + 1, previous, rowBytes, bpp)) {
            image.Destroy();
            return FastResult::Failed;
        }
        ToRgba(layout, line + 1, rgba.data());
        shrinker.AddRow(rgba.data());
        previous = line + 1;
    }
    image.SetSourceSize(static_cast<int>(layout.width), static_cast<int>(layout.height));
    return FastResult::Done;
}

}  // namespace

bool IsPng(ImageBytes data)
{
    return data.size() >= 8 && png_sig_cmp(data.data(), 0, 8) == 0;
}

bool DecodePng(ImageBytes data, CImage& image, int boxWidth, int boxHeight)
{
    if (!IsPng(data))
        return false;
    switch (DecodeWithLibdeflate(data, image, boxWidth, boxHeight)) {
    case FastResult::Done: return true;
    case FastResult::Failed: return false;
    case FastResult::NotTaken: break;
    }
    MEMORY_SOURCE source{data, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // Set after setjmp and freed after a jump, hence volatile.
    png_bytep* volatile rows = nullptr;
    png_bytep volatile row = nullptr;
    uint32_t* volatile sums = nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_free(png, rows);
        png_free(png, row);
        png_free(png, sums);
        png_destroy_read_struct(&png, &info, nullptr);
        image.Destroy();
        return false;
    }
    png_set_read_fn(png, &source, ReadFromMemory);
    png_set_chunk_malloc_max(png, MAX_CHUNK);
    // The chunk CRCs already guard the data; the deflate checksum only costs time.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Lets the fuzzer past the CRCs it cannot forge, into the pixel code.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#endif
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
    uint64_t rawBytes = (static_cast<uint64_t>(width) * png_get_channels(png, info) * depth + 7) / 8 + 1;
    if (!CImage::IsSizeAllowed(width, height) || rawBytes * height / MAX_DEFLATE_RATIO > data.size())
        png_error(png, "size");

    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Interlaced rows arrive in passes: those decode whole.
    const int k = interlace == PNG_INTERLACE_NONE ? ShrinkFactor(width, height, boxWidth, boxHeight) : 1;
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4 ||
        !image.Allocate(static_cast<int>((width + k - 1) / k), static_cast<int>((height + k - 1) / k)))
        png_error(png, "layout");
    if (k > 1) {
        row = static_cast<png_bytep>(png_malloc(png, static_cast<size_t>(width) * 4));
        sums = static_cast<uint32_t*>(png_malloc(png, sizeof(uint32_t) * 4 * image.Width()));
        CRowShrinker shrinker(width, height, static_cast<uint32_t>(k), image, sums);
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, row, nullptr);
            shrinker.AddRow(row);
        }
    } else {
        rows = static_cast<png_bytep*>(png_malloc(png, sizeof(png_bytep) * height));
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = image.Bits() + static_cast<size_t>(y) * image.BytesPerLine();
        png_read_image(png, rows);
    }
    image.SetSourceSize(static_cast<int>(width), static_cast<int>(height));
    // Chunks after the pixels (text, a bad CRC at the end) do not matter.
    png_free(png, rows);
    png_free(png, row);
    png_free(png, sums);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace vorlix
