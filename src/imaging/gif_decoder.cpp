// GIF through giflib: the first frame only, placed on the logical screen
// (transparent where the frame does not cover it), with its local or the
// global palette, its transparent index and interlacing. For a thumbnail box
// every k-th pixel is kept, so a big picture never needs a full-size bitmap.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <gif_lib.h>

#include "imaging/decoders.h"
#include "imaging/image.h"
#include "imaging/image_scaler.h"

namespace vorlix {

namespace {

// LZW codes are at least 3 bits and stand for at most 4096 pixels, so a
// frame or screen beyond this many pixels per byte of file cannot be real.
constexpr uint64_t MAX_PIXELS_PER_BYTE = 16384;

struct MEMORY_SOURCE {
    ImageBytes data;
    size_t position;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int count)
{
    auto* source = static_cast<MEMORY_SOURCE*>(gif->UserData);
    size_t n = std::min<size_t>(static_cast<size_t>(std::max(count, 0)),
                                source->data.size() - source->position);
    std::memcpy(out, source->data.data() + source->position, n);
    source->position += n;
    return static_cast<int>(n);
}

struct GIF_CLOSER {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

bool Plausible(int64_t width, int64_t height, size_t fileSize)
{
    return CImage::IsSizeAllowed(width, height) &&
           static_cast<uint64_t>(width) * height / MAX_PIXELS_PER_BYTE <= fileSize;
}

// Skips an extension, noting the transparent index of a graphic control block.
bool ReadExtension(GifFileType* gif, int& transparent)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK)
        return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
        transparent = (block[1] & 0x01) ? block[4] : -1;
    while (block)
        if (DGifGetExtensionNext(gif, &block) != GIF_OK)
            return false;
    return true;
}

// What the file can hold is its first frame; a logical screen beyond this
// many pixels and larger than the frame is cut to the frame, since all the
// rest of it would be transparent.
constexpr int64_t MAX_EMPTY_SCREEN_PIXELS = int64_t(1) << 20;

struct CANVAS {
    int left, top, width, height;  // on the logical screen
    int k;                         // every k-th pixel each way, for a box
};

CANVAS CanvasFor(const GifFileType* gif, int boxWidth, int boxHeight)
{
    const GifImageDesc& desc = gif->Image;
    // A screen of zero size (some encoders) takes the frame's.
    int screenW = gif->SWidth > 0 ? gif->SWidth : desc.Left + desc.Width;
    int screenH = gif->SHeight > 0 ? gif->SHeight : desc.Top + desc.Height;
    CANVAS canvas{0, 0, screenW, screenH, 1};
    const int64_t screen = int64_t{screenW} * screenH;
    if (screen > MAX_EMPTY_SCREEN_PIXELS && screen > int64_t{desc.Width} * desc.Height) {
        canvas.left = std::clamp(desc.Left, 0, screenW);
        canvas.top = std::clamp(desc.Top, 0, screenH);
        canvas.width = std::min(desc.Left + desc.Width, screenW) - canvas.left;
        canvas.height = std::min(desc.Top + desc.Height, screenH) - canvas.top;
    }
    canvas.k = ShrinkFactor(canvas.width, canvas.height, boxWidth, boxHeight);
    return canvas;
}

bool ReadFrame(GifFileType* gif, int transparent, size_t fileSize, int boxWidth, int boxHeight, CImage& image)
{
    if (DGifGetImageDesc(gif) != GIF_OK)
        return false;
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* palette = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!palette || !Plausible(desc.Width, desc.Height, fileSize))
        return false;
    const CANVAS canvas = CanvasFor(gif, boxWidth, boxHeight);
    const int k = canvas.k;
    if (!Plausible(canvas.width, canvas.height, fileSize) ||
        !image.Allocate((canvas.width + k - 1) / k, (canvas.height + k - 1) / k))
        return false;

    std::vector<GifPixelType> line(static_cast<size_t>(desc.Width));
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        int step = desc.Interlace ? kStep[pass] : 1;
        for (int row = desc.Interlace ? kStart[pass] : 0; row < desc.Height; row += step) {
            if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK)
                return false;
            // With a box only every k-th row and column is kept.
            int y = desc.Top + row - canvas.top;
            if (y < 0 || y >= canvas.height || y % k != 0)
                continue;
            uint8_t* dst = image.Bits() + static_cast<size_t>(y / k) * image.BytesPerLine();
            for (int col = 0; col < desc.Width; ++col) {
                int x = desc.Left + col - canvas.left;
                int index = line[col];
                if (x < 0 || x >= canvas.width || x % k != 0 || index == transparent)
                    continue;
                // An index past the palette shows as opaque black.
                GifColorType c = index < palette->ColorCount ? palette->Colors[index] : GifColorType{0, 0, 0};
                uint8_t* p = dst + static_cast<size_t>(x / k) * 4;
                p[0] = c.Red;
                p[1] = c.Green;
                p[2] = c.Blue;
                p[3] = 255;
            }
        }
    }
    if (k > 1)
        image.SetSourceSize(canvas.width, canvas.height);
    return true;
}

}  // namespace

bool IsGif(ImageBytes data)
{
    return data.size() >= 6 && (std::memcmp(data.data(), "GIF87a", 6) == 0 ||
                                std::memcmp(data.data(), "GIF89a", 6) == 0);
}

bool DecodeGif(ImageBytes data, CImage& image, int boxWidth, int boxHeight)
{
    if (!IsGif(data))
        return false;
    MEMORY_SOURCE source{data, 0};
    int error = 0;
    std::unique_ptr<GifFileType, GIF_CLOSER> gif(DGifOpen(&source, ReadFromMemory, &error));
    if (!gif)
        return false;
    int transparent = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) != GIF_OK)
            break;
        if (type == EXTENSION_RECORD_TYPE) {
            if (!ReadExtension(gif.get(), transparent))
                break;
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            if (ReadFrame(gif.get(), transparent, data.size(), boxWidth, boxHeight, image))
                return true;
            break;
        } else {
            break;  // the trailer, or garbage, before any frame
        }
    }
    image.Destroy();
    return false;
}

}  // namespace vorlix
