// PNG through libpng: every colour type and depth is expanded to 8-bit RGBA
// (palettes, grey, 16-bit and tRNS included). libpng reports errors by
// longjmp, so nothing with a destructor lives between setjmp and the reads.
#include <cstring>

#include <png.h>

#include "imaging/decoders.h"
#include "imaging/image.h"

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

}  // namespace

bool IsPng(ImageBytes data)
{
    return data.size() >= 8 && png_sig_cmp(data.data(), 0, 8) == 0;
}

bool DecodePng(ImageBytes data, CImage& image)
{
    if (!IsPng(data))
        return false;
    MEMORY_SOURCE source{data, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    png_bytep* volatile rows = nullptr;  // set after setjmp, freed after a jump
    if (!info || setjmp(png_jmpbuf(png))) {
        png_free(png, rows);
        png_destroy_read_struct(&png, &info, nullptr);
        image.Destroy();
        return false;
    }
    png_set_read_fn(png, &source, ReadFromMemory);
    png_set_chunk_malloc_max(png, MAX_CHUNK);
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
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4 ||
        !image.Allocate(static_cast<int>(width), static_cast<int>(height)))
        png_error(png, "layout");
    rows = static_cast<png_bytep*>(png_malloc(png, sizeof(png_bytep) * height));
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = image.Bits() + static_cast<size_t>(y) * image.BytesPerLine();
    png_read_image(png, rows);
    // Chunks after the pixels (text, a bad CRC at the end) do not matter.
    png_free(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace vorlix
