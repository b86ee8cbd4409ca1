/*
 * Turns a decoded RGBA picture into a compact form and back. Encode clears first, stamps a fresh
 * serial, then keeps up to 64 x 64 pixels as raw rows and larger pictures as JPEG colours plus,
 * when any pixel is not opaque, a zlib-deflated plane of one alpha byte per pixel. Decode takes
 * the same branch by m_bExact, reloading the JPEG through CImage and laying the inflated alpha
 * back over it.
 */
#include "imaging/compact_image.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <zlib.h>

#include "imaging/image.h"

namespace vorlix {

namespace {

// Thumbnails are looked at small: this keeps them sharp at a fifth of their pixels' bytes.
constexpr int JPEG_QUALITY = 85;
// Up to 64 x 64 pixels (16 KB) a picture is small enough as it is, and JPEG
// would blur an icon's sharp edges.
constexpr size_t EXACT_PIXELS = 64 * 64;

// Starts at 1 so that 0, which Clear sets, never names an encoding; relaxed order suffices because
// only uniqueness matters.
std::atomic<uint64_t> g_nextSerial{1};

struct JPEG_ERROR {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void OnJpegError(j_common_ptr info)
{
    // libjpeg must not return from error_exit; jumping back to the setjmp in EncodeJpeg destroys
    // the encoder, frees the buffer and reports failure.
    longjmp(reinterpret_cast<JPEG_ERROR*>(info->err)->jump, 1);
}

// The encoder reads the RGBA rows as they are and passes over the alpha.
bool EncodeJpeg(const CImage& image, std::vector<uint8_t>& out)
{
    jpeg_compress_struct info{};
    JPEG_ERROR error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    // libjpeg allocates and grows the output buffer itself, hence the free on both the success and
    // the error path.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.Width());
    info.image_height = static_cast<JDIMENSION>(image.Height());
    info.input_components = 4;
    // JCS_EXT_RGBA reads four bytes per pixel and drops the fourth, so the rows need no
    // conversion.
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, JPEG_QUALITY, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The row pointer type is not const, but the encoder only reads the rows.
        JSAMPROW row = const_cast<uint8_t*>(image.Bits()) + static_cast<size_t>(info.next_scanline) * image.BytesPerLine();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    out.assign(buffer, buffer + size);
    free(buffer);
    return true;
}

}  // namespace

bool CCompactImage::Encode(const CImage& image)
{
    Clear();
    if (!image.IsValid())
        return false;
    const size_t pixels = static_cast<size_t>(image.Width()) * image.Height();
    m_nWidth = image.Width();
    m_nHeight = image.Height();
    m_nSerial = g_nextSerial.fetch_add(1, std::memory_order_relaxed);
    // Example: 64 x 64 = 4096 pixels is kept raw as 16384 bytes; 65 x 64 goes through JPEG.
    if (pixels <= EXACT_PIXELS) {
        m_bExact = true;
        m_colours.assign(image.Bits(), image.Bits() + pixels * 4);
        return true;
    }
    std::vector<uint8_t> alpha(pixels);
    bool opaque = true;
    for (size_t i = 0; i < pixels; ++i) {
        alpha[i] = image.Bits()[i * 4 + 3];
        opaque = opaque && alpha[i] == 255;
    }
    if (!EncodeJpeg(image, m_colours)) {
        Clear();
        return false;
    }
    if (!opaque) {
        // compressBound gives the worst-case deflated size; the vector is then cut to the real
        // size and its spare capacity released, since ByteSize counts capacity.
        uLongf size = compressBound(static_cast<uLong>(pixels));
        m_alpha.resize(size);
        if (compress2(m_alpha.data(), &size, alpha.data(), static_cast<uLong>(pixels), Z_BEST_SPEED) != Z_OK) {
            Clear();
            return false;
        }
        m_alpha.resize(size);
        m_alpha.shrink_to_fit();
    }
    return true;
}

bool CCompactImage::Decode(CImage& image) const
{
    if (m_bExact) {
        if (!image.Allocate(m_nWidth, m_nHeight))
            return false;
        std::copy(m_colours.begin(), m_colours.end(), image.Bits());
        return true;
    }
    // A JPEG that decodes to another size than recorded is refused, so the alpha plane below
    // always matches the pixel count.
    if (!IsValid() || !image.LoadFromMemory(m_colours, ImageFormat::Jpeg) || image.Width() != m_nWidth ||
        image.Height() != m_nHeight) {
        image.Destroy();
        return false;
    }
    if (m_alpha.empty())
        return true;
    const size_t pixels = static_cast<size_t>(m_nWidth) * m_nHeight;
    std::vector<uint8_t> alpha(pixels);
    uLongf size = static_cast<uLongf>(pixels);
    // The inflated plane must cover every pixel exactly; a shorter one is refused.
    if (uncompress(alpha.data(), &size, m_alpha.data(), static_cast<uLong>(m_alpha.size())) != Z_OK ||
        size != pixels) {
        image.Destroy();
        return false;
    }
    for (size_t i = 0; i < pixels; ++i)
        image.Bits()[i * 4 + 3] = alpha[i];
    return true;
}

void CCompactImage::Clear()
{
    m_nWidth = m_nHeight = 0;
    m_nSerial = 0;
    m_bExact = false;
    m_colours = {};
    m_alpha = {};
}

}  // namespace vorlix
