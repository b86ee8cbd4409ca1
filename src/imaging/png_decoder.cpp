// PNG through libpng: every colour type and depth is expanded to 8-bit RGBA
// (palettes, grey, 16-bit and tRNS included). libpng reports errors by
// longjmp, so nothing with a destructor lives between setjmp and the reads.
#include <algorithm>
#include <cstring>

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
// alpha), so a big picture never needs a full-size bitmap. `row` holds one
// decoded row, `sums` four 32-bit sums per output pixel; a block of 64 pixels
// sums to at most 64 * 255 * 255.
void ReadShrunk(png_structp png, png_uint_32 width, png_uint_32 height, png_uint_32 k, png_bytep row,
                uint32_t* sums, CImage& image)
{
    const png_uint_32 outW = image.Width();
    std::fill(sums, sums + outW * 4, 0u);
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, row, nullptr);
        const uint8_t* p = row;
        uint32_t* s = sums;
        for (png_uint_32 x = 0; x < width; s += 4) {
            for (const png_uint_32 end = std::min(width, x + k); x < end; ++x, p += 4) {
                s[0] += p[0] * p[3];
                s[1] += p[1] * p[3];
                s[2] += p[2] * p[3];
                s[3] += p[3];
            }
        }
        if ((y + 1) % k != 0 && y + 1 != height)
            continue;
        const uint32_t rows = y % k + 1;
        uint8_t* dst = image.Bits() + static_cast<size_t>(y / k) * image.BytesPerLine();
        for (png_uint_32 ox = 0; ox < outW; ++ox, dst += 4) {
            uint32_t* s = sums + ox * 4;
            const uint32_t count = rows * std::min(k, width - ox * k);
            if (s[3] > 0) {
                dst[0] = static_cast<uint8_t>((s[0] + s[3] / 2) / s[3]);
                dst[1] = static_cast<uint8_t>((s[1] + s[3] / 2) / s[3]);
                dst[2] = static_cast<uint8_t>((s[2] + s[3] / 2) / s[3]);
                dst[3] = static_cast<uint8_t>((s[3] + count / 2) / count);
            }
            s[0] = s[1] = s[2] = s[3] = 0;
        }
    }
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
        ReadShrunk(png, width, height, k, row, sums, image);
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
