/*
 * Wraps each image decoder so that it takes raw bytes and a fresh CImage. The JPEG, GIF, PNG and
 * WebP targets decode each input twice: once at full size and once with a 40 by 30 target, which
 * reaches the decoders' scaled paths. The detection and animation targets drive the higher-level
 * loaders instead.
 */
#include "image_targets.h"

#include "imaging/animation.h"
#include "imaging/decoders.h"
#include "imaging/image.h"

namespace vorlix::fuzz {

namespace {

// Covers the decoders that take only bytes and an image; the result is ignored, since only the
// decoding itself is exercised.
template <bool (*Decode)(ImageBytes, CImage&)>
void Run(const uint8_t* data, size_t size)
{
    CImage image;
    Decode({data, size}, image);
}

}  // namespace

void DecodeBmpBytes(const uint8_t* data, size_t size)
{
    Run<DecodeBmp>(data, size);
}

void DecodeJpegBytes(const uint8_t* data, size_t size)
{
    CImage image;
    DecodeJpeg({data, size}, image);
    DecodeJpeg({data, size}, image, 40, 30);  // DCT scaling
}

void DecodeIcoBytes(const uint8_t* data, size_t size)
{
    Run<DecodeIco>(data, size);
}

void DecodeGifBytes(const uint8_t* data, size_t size)
{
    CImage image;
    DecodeGif({data, size}, image);
    DecodeGif({data, size}, image, 40, 30);  // every k-th pixel
}

void DecodePngBytes(const uint8_t* data, size_t size)
{
    CImage image;
    DecodePng({data, size}, image);
    DecodePng({data, size}, image, 40, 30);  // shrinking while decoding
}

void DecodeWebPBytes(const uint8_t* data, size_t size)
{
    CImage image;
    DecodeWebP({data, size}, image);
    DecodeWebP({data, size}, image, 40, 30);  // scaling while decoding
}

void DecodeAvifBytes(const uint8_t* data, size_t size)
{
    Run<DecodeAvif>(data, size);
}

void DetectImageBytes(const uint8_t* data, size_t size)
{
    CImage image;
    // The thumbnail step runs only when some decoder accepted the bytes.
    if (!image.LoadFromMemory({data, size}))
        return;
    CImage thumbnail;
    image.Thumbnail(160, 120, PIXEL_RGBA{0, 0, 0, 0}, thumbnail);
}

void AnimationBytes(const uint8_t* data, size_t size)
{
    auto animation = OpenAnimation({data, size});
    CImage frame;
    int delay = 0;
    // Past the end of a short animation: the loop back is exercised too.
    for (int i = 0; animation && i < 8 && animation->NextFrame(frame, delay); ++i) {
    }
}

}  // namespace vorlix::fuzz
