/*
 * Turns a valid RGBA image into PNG bytes in the caller's vector through libpng's simplified write
 * API. One call measures the size needed, and a second call fills the buffer.
 */
#include "imaging/png_encoder.h"

#include <png.h>

namespace vorlix {

bool EncodePng(const CImage& image, std::vector<uint8_t>& png)
{
    // The vector is emptied first, so every false return leaves it empty.
    png.clear();
    if (!image.IsValid())
        return false;
    png_image header{};
    header.version = PNG_IMAGE_VERSION;
    header.width = static_cast<png_uint_32>(image.Width());
    header.height = static_cast<png_uint_32>(image.Height());
    header.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (!png_image_write_to_memory(&header, nullptr, &size, 0, image.Bits(), image.BytesPerLine(), nullptr))
        return false;
    png.resize(size);
    if (!png_image_write_to_memory(&header, png.data(), &size, 0, image.Bits(), image.BytesPerLine(), nullptr)) {
        png.clear();
        return false;
    }
    // Trims to the byte count the writing call reports.
    png.resize(size);
    return true;
}

}  // namespace vorlix
