// Still WebP (lossy, lossless, with alpha) through libwebp. Animated files
// are not decoded.
#include <cstring>

#include <webp/decode.h>

#include "imaging/decoders.h"
#include "imaging/image.h"

namespace vorlix {

bool IsWebP(ImageBytes data)
{
    return data.size() >= 12 && std::memcmp(data.data(), "RIFF", 4) == 0 &&
           std::memcmp(data.data() + 8, "WEBP", 4) == 0;
}

bool DecodeWebP(ImageBytes data, CImage& image)
{
    int width = 0, height = 0;
    if (!IsWebP(data) || !WebPGetInfo(data.data(), data.size(), &width, &height) ||
        !CImage::IsSizeAllowed(width, height) || !image.Allocate(width, height))
        return false;
    if (!WebPDecodeRGBAInto(data.data(), data.size(), image.Bits(), image.ByteSize(),
                            image.BytesPerLine())) {
        image.Destroy();
        return false;
    }
    return true;
}

}  // namespace vorlix
