/*
 * Encodes a bitmap into JPEG bytes in memory through libjpeg. The CImage overload flattens alpha
 * onto white into packed RGB and hands it to the raw overload, which runs Compress and copies the
 * library-grown buffer into out before freeing it. Library errors longjmp back into Compress,
 * which destroys the compressor and reports failure.
 */
#include "imaging/jpeg_encoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace vorlix {

namespace {

struct ERROR_TRAP {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void OnJpegError(j_common_ptr info)
{
    longjmp(reinterpret_cast<ERROR_TRAP*>(info->err)->jump, 1);
}

// libjpeg's memory destination; the buffer it grows is ours to free.
bool Compress(int width, int height, const uint8_t* rgb, int quality, unsigned char** buffer, unsigned long* size)
{
    jpeg_compress_struct info;
    ERROR_TRAP trap;
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = OnJpegError;
    // Must come before any library call that can fail; after the jump the compressor is destroyed.
    if (setjmp(trap.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE limits the quantization tables to baseline values.
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows are packed, width * 3 bytes each, with no padding.
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[static_cast<size_t>(info.next_scanline) * width * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

bool EncodeJpeg(int width, int height, const uint8_t* rgb, int quality, std::vector<uint8_t>& out)
{
    out.clear();
    if (width <= 0 || height <= 0 || !rgb)
        return false;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = Compress(width, height, rgb, quality, &buffer, &size);
    if (ok)
        out.assign(buffer, buffer + size);
    // Freed on failure too, since the library may have allocated it before the error.
    std::free(buffer);
    return ok;
}

bool EncodeJpeg(const CImage& image, int quality, std::vector<uint8_t>& out)
{
    if (!image.IsValid()) {
        out.clear();
        return false;
    }
    const size_t pixels = static_cast<size_t>(image.Width()) * image.Height();
    std::vector<uint8_t> rgb(pixels * 3);
    const uint8_t* source = image.Bits();
    for (size_t i = 0; i < pixels; ++i) {
        const unsigned alpha = source[i * 4 + 3];
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + c] = static_cast<uint8_t>((source[i * 4 + c] * alpha + 255 * (255 - alpha) + 127) / 255);
    }
    return EncodeJpeg(image.Width(), image.Height(), rgb.data(), quality, out);
}

}  // namespace vorlix
