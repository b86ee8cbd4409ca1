// The image object: one decoded RGBA bitmap and the text of the last error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_body.h"

namespace vorlix {

enum class ImageFormat { Detect, Bmp, Jpeg, Ico, Gif, Png, WebP, Avif };

struct PIXEL_RGBA {
    uint8_t r, g, b, a;
};

class CImage {
public:
    CImage() = default;
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;
    CImage(CImage&&) noexcept = default;
    CImage& operator=(CImage&&) noexcept = default;

    // Decodes a whole file, or only the media body of a cache entry.
    bool Load(const std::string& path, ImageFormat format = ImageFormat::Detect);
    bool Load(const std::string& path, const FILE_BODY& body,
              ImageFormat format = ImageFormat::Detect);
    bool LoadFromMemory(std::span<const uint8_t> data, ImageFormat format = ImageFormat::Detect);
    // Decodes an embedded PNG of resources/ (by file name).
    bool LoadFromResource(std::string_view name);

    // Like Load, but decodes no more pixels than a box of maxWidth x maxHeight needs
    // (JPEG's DCT scaling); the result may still be larger than the box.
    bool LoadForBox(const std::string& path, const FILE_BODY& body, int maxWidth, int maxHeight);

    bool IsValid() const { return m_nWidth > 0 && m_nHeight > 0; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // The picture's size as the file stores it: after LoadForBox it can be
    // larger than Width() x Height() (what the "Resolution" column wants).
    int SourceWidth() const { return m_nSourceWidth ? m_nSourceWidth : m_nWidth; }
    int SourceHeight() const { return m_nSourceHeight ? m_nSourceHeight : m_nHeight; }
    PIXEL_RGBA PixelColor(int x, int y) const;

    // Scaled down to fit width x height keeping the aspect ratio (never enlarged),
    // then padded to exactly width x height, centred, with `canvas`.
    bool Thumbnail(int width, int height, PIXEL_RGBA canvas, CImage& destination) const;
    // Scaled down to fit the box, without padding: what a thumbnail keeps in memory.
    bool ScaledToFit(int width, int height, CImage& destination) const;

    void Copy(const CImage& source);
    void Destroy();

    // Rows of RGBA bytes, top-down, Width() * 4 bytes each: hand to QImage
    // (Format_RGBA8888) without a copy.
    const uint8_t* Bits() const { return m_pixels.data(); }
    uint8_t* Bits() { return m_pixels.data(); }
    int BytesPerLine() const { return m_nWidth * 4; }
    size_t ByteSize() const { return m_pixels.size(); }

    const std::string& Error() const { return m_strError; }

    // Used by the decoders: allocates a width x height bitmap (fails on absurd sizes).
    bool Allocate(int width, int height);
    void SetError(std::string text) { m_strError = std::move(text); }
    // Used by decoders that decode at a reduced size.
    void SetSourceSize(int width, int height)
    {
        m_nSourceWidth = width;
        m_nSourceHeight = height;
    }
    // The largest picture decoded: 64 megapixels, more than any screen shows,
    // so a corrupt or hostile header never costs more than 256 MB of pixels.
    static constexpr int64_t MAX_PIXELS = int64_t(1) << 26;
    // No picture file we could show is larger than this.
    static constexpr size_t MAX_FILE_BYTES = size_t(1) << 28;
    // Whether a bitmap of that size may be allocated: decoders ask before
    // they start, so a forged header costs nothing.
    static bool IsSizeAllowed(int64_t width, int64_t height);

private:
    bool Decode(std::span<const uint8_t> data, ImageFormat format, int boxWidth, int boxHeight);
    bool ReadAndDecode(const std::string& path, const FILE_BODY& body, ImageFormat format,
                       int boxWidth, int boxHeight);

    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nSourceWidth = 0;  // 0: the same as m_nWidth
    int m_nSourceHeight = 0;
    std::vector<uint8_t> m_pixels;
    std::string m_strError;
};

}  // namespace vorlix
