// A picture kept small in memory for as long as it is not drawn: its colours
// as JPEG and its alpha (only when some pixel is not opaque) deflated; icons
// stay exact, as they are. A list of many thousand thumbnails holds these and
// decodes the few on screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlix {

class CImage;

class CCompactImage {
public:
    // Keeps `image` compactly; false (and nothing kept) when it cannot.
    bool Encode(const CImage& image);
    // The pixels again (the colours as close as JPEG keeps them, the alpha exact).
    bool Decode(CImage& image) const;
    void Clear();

    bool IsValid() const { return m_nWidth > 0 && m_nHeight > 0; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    size_t ByteSize() const { return m_colours.capacity() + m_alpha.capacity(); }
    // Names this encoding for caches of decoded pictures: never given twice.
    uint64_t Serial() const { return m_nSerial; }

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
    uint64_t m_nSerial = 0;
    bool m_bExact = false;           // m_colours holds the RGBA rows as they are
    std::vector<uint8_t> m_colours;  // JPEG
    std::vector<uint8_t> m_alpha;    // deflated alpha plane; empty when opaque
};

}  // namespace vorlix
