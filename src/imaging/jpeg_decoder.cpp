// JPEG through libjpeg(-turbo). Library errors come back through longjmp, so
// nothing with a destructor lives between setjmp and the decode calls.
#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "imaging/decoders.h"
#include "imaging/image.h"

namespace vorlix {

namespace {

// A progressive file can declare thousands of tiny scans and keep the decoder
// busy for minutes; real encoders write about a dozen.
constexpr int MAX_SCANS = 1000;
// Huffman-coded scans spend at least one bit on every 8x8 block, so a file
// cannot hold more pixels than this per byte (with room to spare).
constexpr uint64_t MAX_PIXELS_PER_BYTE = 1024;
// Working memory of the library (progressive files keep all coefficients).
constexpr long MAX_LIBRARY_MEMORY = 1L << 30;

struct ERROR_MANAGER {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<ERROR_MANAGER*>(cinfo->err)->jump, 1);
}

void OnMessage(j_common_ptr) {}

void OnProgress(j_common_ptr cinfo)
{
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > MAX_SCANS)
        OnError(cinfo);
}

// The smallest of 1/8, 1/4, 1/2 that still gives at least the box (or the
// whole picture where it is smaller than the box); else 1/1.
void ChooseScale(jpeg_decompress_struct& cinfo, int boxWidth, int boxHeight)
{
    JDIMENSION needW = std::min<JDIMENSION>(boxWidth, cinfo.image_width);
    JDIMENSION needH = std::min<JDIMENSION>(boxHeight, cinfo.image_height);
    for (unsigned denom : {8u, 4u, 2u}) {
        cinfo.scale_num = 1;
        cinfo.scale_denom = denom;
        jpeg_calc_output_dimensions(&cinfo);
        if (cinfo.output_width >= needW && cinfo.output_height >= needH)
            return;
    }
    cinfo.scale_denom = 1;
}

// Adobe writers store CMYK inverted; others plain.
void CmykRowToRgba(const uint8_t* src, uint8_t* dst, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, src += 4, dst += 4) {
        unsigned c = src[0], m = src[1], y = src[2], k = src[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        dst[0] = static_cast<uint8_t>(c * k / 255);
        dst[1] = static_cast<uint8_t>(m * k / 255);
        dst[2] = static_cast<uint8_t>(y * k / 255);
        dst[3] = 255;
    }
}

}  // namespace

bool IsJpeg(ImageBytes data)
{
    return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool DecodeJpeg(ImageBytes data, CImage& image, int boxWidth, int boxHeight)
{
    if (!IsJpeg(data))
        return false;
    jpeg_decompress_struct cinfo{};
    ERROR_MANAGER err{};
    jpeg_progress_mgr progress{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.output_message = OnMessage;
    progress.progress_monitor = OnProgress;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        image.Destroy();
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    cinfo.mem->max_memory_to_use = MAX_LIBRARY_MEMORY;
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    const uint64_t pixels = static_cast<uint64_t>(cinfo.image_width) * cinfo.image_height;
    if (!CImage::IsSizeAllowed(cinfo.image_width, cinfo.image_height) ||
        (!cinfo.arith_code && pixels / MAX_PIXELS_PER_BYTE > data.size()))
        OnError(reinterpret_cast<j_common_ptr>(&cinfo));

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    if (boxWidth > 0 && boxHeight > 0) {
        ChooseScale(cinfo, boxWidth, boxHeight);
        // The picture is shrunk further anyway: speed over the last bit of detail.
        cinfo.dct_method = JDCT_IFAST;
        cinfo.do_fancy_upsampling = FALSE;
    }
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 4 ||
        !image.Allocate(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height)))
        OnError(reinterpret_cast<j_common_ptr>(&cinfo));
    // From the library's pool: freed with it, even when an error jumps out.
    JSAMPROW cmykRow = cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                         JPOOL_IMAGE, cinfo.output_width * 4, 1)[0]
                            : nullptr;
    while (cinfo.output_scanline < cinfo.output_height) {
        uint8_t* dst = image.Bits() + static_cast<size_t>(cinfo.output_scanline) * image.BytesPerLine();
        JSAMPROW row = cmyk ? cmykRow : dst;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            OnError(reinterpret_cast<j_common_ptr>(&cinfo));
        if (cmyk)
            CmykRowToRgba(cmykRow, dst, cinfo.output_width, cinfo.saw_Adobe_marker);
    }
    image.SetSourceSize(static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height));
    // Whatever follows the last row (trailing markers, garbage) does not matter.
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace vorlix
