// AVIF through libavif (its AV1 decoder); the first picture of a sequence.
#include <avif/avif.h>

#include <cstring>

#include "imaging/decoders.h"
#include "imaging/image.h"

namespace vorlix {

namespace {

bool IsAvifBrand(const uint8_t* brand)
{
    return std::memcmp(brand, "avif", 4) == 0 || std::memcmp(brand, "avis", 4) == 0;
}

// Reads a big-endian 32-bit value, the byte order of ISO box sizes.
uint32_t LoadBe32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

}  // namespace

bool IsAvif(ImageBytes data)
{
    // An "ftyp" box first, naming AVIF as its major or a compatible brand.
    if (data.size() < 16 || std::memcmp(data.data() + 4, "ftyp", 4) != 0)
        return false;
    if (IsAvifBrand(data.data() + 8))
        return true;
    // The ftyp box's own size, clamped to the bytes present, bounds the compatible brands: a size
    // of 24 checks brands at 16 and 20, and any size below 20 checks none.
    const size_t boxEnd = std::min<size_t>(LoadBe32(data.data()), data.size());
    for (size_t at = 16; at + 4 <= boxEnd; at += 4)
        if (IsAvifBrand(data.data() + at))
            return true;
    return false;
}

bool DecodeAvif(ImageBytes data, CImage& image)
{
    if (!IsAvif(data))
        return false;
    avifDecoder* decoder = avifDecoderCreate();
    if (!decoder)
        return false;
    decoder->maxThreads = 1;
    decoder->ignoreExif = AVIF_TRUE;
    decoder->ignoreXMP = AVIF_TRUE;
    // The AV1 decoder refuses larger frames before it allocates them.
    decoder->imageSizeLimit = CImage::MAX_PIXELS;
    bool decoded = false;
    // Parse reads the header only, so the size check runs before any pixel is decoded, and
    // Allocate sizes the destination that the conversion below writes into directly with the
    // image's own line stride.
    if (avifDecoderSetIOMemory(decoder, data.data(), data.size()) == AVIF_RESULT_OK &&
        avifDecoderParse(decoder) == AVIF_RESULT_OK &&
        CImage::IsSizeAllowed(decoder->image->width, decoder->image->height) &&
        avifDecoderNextImage(decoder) == AVIF_RESULT_OK &&
        image.Allocate(static_cast<int>(decoder->image->width), static_cast<int>(decoder->image->height))) {
        avifRGBImage rgb;
        avifRGBImageSetDefaults(&rgb, decoder->image);
        rgb.format = AVIF_RGB_FORMAT_RGBA;
        rgb.depth = 8;
        rgb.pixels = image.Bits();
        rgb.rowBytes = static_cast<uint32_t>(image.BytesPerLine());
        decoded = avifImageYUVToRGB(decoder->image, &rgb) == AVIF_RESULT_OK;
        // A failed conversion leaves the image empty, as every decoder must when it returns false.
        if (!decoded)
            image.Destroy();
    }
    // Reached on every path after creation, so the decoder is freed whether or not decoding
    // succeeded.
    avifDecoderDestroy(decoder);
    return decoded;
}

}  // namespace vorlix
