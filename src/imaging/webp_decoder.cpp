// Still WebP (lossy, lossless, with alpha) through libwebp. Animated files
// are not decoded.
#include <cstdint>
#include <cstring>

#include <webp/decode.h>

#include "imaging/decoders.h"
#include "imaging/image.h"
#include "imaging/image_scaler.h"

namespace vorlix {

bool IsWebP(ImageBytes data)
{
    return data.size() >= 12 && std::memcmp(data.data(), "RIFF", 4) == 0 &&
           std::memcmp(data.data() + 8, "WEBP", 4) == 0;
}

namespace {

// Lossless WebP keeps the whole picture at 4 bytes a pixel while it decodes,
// whatever the output size, and a small file can say a huge size (a blank
// picture compresses to almost nothing). More pixels per byte of file than
// this are not decoded.
constexpr int64_t MAX_LOSSLESS_PIXELS_PER_BYTE = 1024;
constexpr int64_t SMALL_PICTURE_PIXELS = int64_t(1) << 22;

}  // namespace

bool DecodeWebP(ImageBytes data, CImage& image, int boxWidth, int boxHeight)
{
    WebPDecoderConfig config;
    if (!IsWebP(data) || !WebPInitDecoderConfig(&config) ||
        WebPGetFeatures(data.data(), data.size(), &config.input) != VP8_STATUS_OK)
        return false;
    const int width = config.input.width, height = config.input.height;
    const int64_t pixels = int64_t{width} * height;
    if (!CImage::IsSizeAllowed(width, height) ||
        (config.input.format == 2 && pixels > SMALL_PICTURE_PIXELS &&
         pixels / MAX_LOSSLESS_PIXELS_PER_BYTE > static_cast<int64_t>(data.size())))
        return false;
    // For a box the decoder scales while it decodes.
    const int k = ShrinkFactor(width, height, boxWidth, boxHeight);
    const int outW = (width + k - 1) / k, outH = (height + k - 1) / k;
    if (!image.Allocate(outW, outH))
        return false;
    config.options.use_scaling = k > 1;
    config.options.scaled_width = outW;
    config.options.scaled_height = outH;
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = image.Bits();
    config.output.u.RGBA.stride = image.BytesPerLine();
    config.output.u.RGBA.size = image.ByteSize();
    const bool decoded = WebPDecode(data.data(), data.size(), &config) == VP8_STATUS_OK;
    WebPFreeDecBuffer(&config.output);
    if (!decoded) {
        image.Destroy();
        return false;
    }
    if (k > 1)
        image.SetSourceSize(width, height);
    return true;
}

}  // namespace vorlix
