#include "imaging/image.h"

namespace vorlix {

bool CImage::Allocate(int width, int height)
{
    // Cap at 256 megapixels: a corrupt header must not make us allocate gigabytes.
    if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > (int64_t(1) << 28)) {
        Destroy();
        return false;
    }
    m_nWidth = width;
    m_nHeight = height;
    m_pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    return true;
}

PIXEL_RGBA CImage::PixelColor(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return {0, 0, 0, 0};
    const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_nWidth + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void CImage::Copy(const CImage& source)
{
    m_nWidth = source.m_nWidth;
    m_nHeight = source.m_nHeight;
    m_pixels = source.m_pixels;
    m_strError = source.m_strError;
}

void CImage::Destroy()
{
    m_nWidth = 0;
    m_nHeight = 0;
    m_pixels.clear();
    m_pixels.shrink_to_fit();
}

}  // namespace vorlix
