/*
 * Loads a picture from a file, a file's body or a byte span into a CImage by trying a fixed table
 * of format decoders, and also allocates, reads and scales the bitmap. Load, LoadForBox and
 * LoadFromMemory all end in Decode, the file paths through ReadAndDecode, and both clear the
 * bitmap first, so a failure leaves an empty image with an error text while a success clears the
 * error. ScaledToFit and Thumbnail build their result in a separate CImage with FitInBox and
 * ScaleDown and move it into destination only once it is complete.
 */
#include "imaging/image.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "imaging/decoders.h"
#include "imaging/image_scaler.h"

namespace vorlix {

namespace {

// Set both when the body cannot be read and when no decoder accepts the bytes; ERROR_OPEN is set
// only when the file cannot be opened.
constexpr const char* ERROR_FORMAT = "Decode: Unknown or wrong format";
constexpr const char* ERROR_OPEN = "null file handler";
// JPEG, PNG, GIF and WebP skip work for a thumbnail box (0 x 0: no box).
struct DECODER {
    ImageFormat format;
    // A cheap signature test run before decode, so a decoder only sees bytes that look like its
    // format.
    bool (*matches)(ImageBytes);
    // Gets the box, 0 x 0 meaning full size; formats without box support are wrapped in lambdas
    // that drop it.
    bool (*decode)(ImageBytes, CImage&, int boxWidth, int boxHeight);
};

// Detection tries them in this order and takes the first that decodes.
constexpr DECODER DECODERS[] = {
    {ImageFormat::Bmp, IsBmp, [](ImageBytes d, CImage& i, int, int) { return DecodeBmp(d, i); }},
    {ImageFormat::Jpeg, IsJpeg, DecodeJpeg},
    {ImageFormat::Ico, IsIco, [](ImageBytes d, CImage& i, int, int) { return DecodeIco(d, i); }},
    {ImageFormat::Gif, IsGif, DecodeGif},
    {ImageFormat::Png, IsPng, DecodePng},
    {ImageFormat::WebP, IsWebP, DecodeWebP},
    {ImageFormat::Avif, IsAvif, [](ImageBytes d, CImage& i, int, int) { return DecodeAvif(d, i); }},
};

}  // namespace

bool CImage::IsSizeAllowed(int64_t width, int64_t height)
{
    // Checking each side before the product keeps the multiplication within int64: both sides are
    // at most 2^26, so it stays below 2^52. For example 8192 x 8192 = 2^26 passes, while 8193 x
    // 8192 fails.
    return width > 0 && height > 0 && width <= MAX_PIXELS && height <= MAX_PIXELS &&
           width * height <= MAX_PIXELS;
}

bool CImage::Allocate(int width, int height)
{
    // A rejected size leaves the image empty, not holding the previous picture.
    if (!IsSizeAllowed(width, height)) {
        Destroy();
        return false;
    }
    m_nWidth = width;
    m_nHeight = height;
    // Reset here, so a decoder that shrinks while decoding must call SetSourceSize after Allocate.
    m_nSourceWidth = 0;
    m_nSourceHeight = 0;
    // Zero-filled, so any pixel a decoder does not write is transparent black.
    m_pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    return true;
}

bool CImage::Load(const std::string& path, ImageFormat format)
{
    // A 0 x 0 box makes every decoder produce the full size.
    return ReadAndDecode(path, FILE_BODY{}, format, 0, 0);
}

bool CImage::Load(const std::string& path, const FILE_BODY& body, ImageFormat format)
{
    return ReadAndDecode(path, body, format, 0, 0);
}

bool CImage::LoadForBox(const std::string& path, const FILE_BODY& body, int maxWidth, int maxHeight)
{
    // Clamped to at least 1, because a 0 here would mean no box to the decoders.
    return ReadAndDecode(path, body, ImageFormat::Detect, std::max(maxWidth, 1), std::max(maxHeight, 1));
}

bool CImage::LoadFromMemory(std::span<const uint8_t> data, ImageFormat format)
{
    return Decode(data, format, 0, 0);
}

bool CImage::ReadAndDecode(const std::string& path, const FILE_BODY& body, ImageFormat format,
                           int boxWidth, int boxHeight)
{
    // Cleared first, so a failure to open never leaves the previous picture behind.
    Destroy();
    int fd = OpenRegularFile(path);
    if (fd < 0) {
        SetError(ERROR_OPEN);
        return false;
    }
    // Sized up front: growing a vector of megabytes chunk by chunk copies it
    // over and over.
    std::vector<uint8_t> data;
    struct stat st;
    // Only an identity body has a byte count known up front; the reserve is only a hint, capped at
    // MAX_FILE_BYTES.
    if (body.encoding == BodyEncoding::Identity && fstat(fd, &st) == 0) {
        // A whole file takes st_size; a stored size larger than the file is cut to the file's
        // size.
        int64_t stored = body.IsWholeFile() ? st.st_size : std::min<int64_t>(body.StoredSize(), st.st_size);
        data.reserve(static_cast<size_t>(std::clamp<int64_t>(stored, 0, MAX_FILE_BYTES)));
    }
    bool read = ReadBodyFd(fd, body, MAX_FILE_BYTES, data);
    close(fd);
    if (!read) {
        SetError(ERROR_FORMAT);
        return false;
    }
    return Decode(data, format, boxWidth, boxHeight);
}

bool CImage::Decode(std::span<const uint8_t> data, ImageFormat format, int boxWidth, int boxHeight)
{
    Destroy();
    // With Detect, the first entry whose signature matches and whose decode succeeds wins; a
    // matching decoder that fails lets later entries try. A fixed format tries only its own entry.
    for (const DECODER& decoder : DECODERS) {
        if ((format != ImageFormat::Detect && format != decoder.format) || !decoder.matches(data))
            continue;
        if (decoder.decode(data, *this, boxWidth, boxHeight)) {
            m_strError.clear();
            return true;
        }
    }
    // Cleared again, since a failed decoder may have left a partial bitmap.
    Destroy();
    SetError(ERROR_FORMAT);
    return false;
}

PIXEL_RGBA CImage::PixelColor(int x, int y) const
{
    // Coordinates outside the bitmap give transparent black.
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return {0, 0, 0, 0};
    const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_nWidth + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool CImage::ScaledToFit(int width, int height, CImage& destination) const
{
    if (!IsValid() || width <= 0 || height <= 0)
        return false;
    int fitW = 0, fitH = 0;
    FitInBox(m_nWidth, m_nHeight, width, height, fitW, fitH);
    // FitInBox never enlarges, so equal sizes mean the picture already fits and is copied rather
    // than scaled.
    if (fitW == m_nWidth && fitH == m_nHeight) {
        if (&destination != this)
            destination.Copy(*this);
        return true;
    }
    return ScaleDown(*this, fitW, fitH, destination);
}

bool CImage::Thumbnail(int width, int height, PIXEL_RGBA canvas, CImage& destination) const
{
    CImage picture;
    CImage result;
    if (!ScaledToFit(width, height, picture) || !result.Allocate(width, height))
        return false;
    uint8_t* dst = result.Bits();
    for (size_t i = 0; i < result.ByteSize(); i += 4) {
        dst[i] = canvas.r;
        dst[i + 1] = canvas.g;
        dst[i + 2] = canvas.b;
        dst[i + 3] = canvas.a;
    }
    // Centring example: a 100 x 60 picture in a 100 x 100 box gets left 0 and top 20; an odd
    // remainder rounds down.
    const int left = (width - picture.Width()) / 2;
    const int top = (height - picture.Height()) / 2;
    // FitInBox clamps to the box, so every copied row lies inside result.
    for (int y = 0; y < picture.Height(); ++y)
        std::copy_n(picture.Bits() + static_cast<size_t>(y) * picture.BytesPerLine(), picture.BytesPerLine(),
                    dst + static_cast<size_t>(top + y) * result.BytesPerLine() + static_cast<size_t>(left) * 4);
    destination = std::move(result);
    return true;
}

void CImage::Copy(const CImage& source)
{
    m_nWidth = source.m_nWidth;
    m_nHeight = source.m_nHeight;
    m_nSourceWidth = source.m_nSourceWidth;
    m_nSourceHeight = source.m_nSourceHeight;
    m_pixels = source.m_pixels;
    // The error text is copied too.
    m_strError = source.m_strError;
}

void CImage::Destroy()
{
    m_nWidth = 0;
    m_nHeight = 0;
    m_nSourceWidth = 0;
    m_nSourceHeight = 0;
    m_pixels.clear();
    // Releases the memory, not just the size.
    m_pixels.shrink_to_fit();
}

}  // namespace vorlix
