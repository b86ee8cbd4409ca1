// The frames of an animated GIF or WebP, composed one at a time on one
// canvas: memory stays one picture however many frames the file has, and a
// file that ends early simply starts over with the frames it had.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "imaging/image.h"

namespace vorlix {

// Larger canvases show their first frame only (as a still picture).
constexpr int64_t MAX_ANIMATION_PIXELS = int64_t(1) << 24;

class CAnimation {
public:
    virtual ~CAnimation() = default;

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

    // The next frame on the canvas (after the last, the first again) and how
    // long it stays. False when the file gives no further frame at all.
    virtual bool NextFrame(CImage& frame, int& delayMs) = 0;

protected:
    int m_nWidth = 0;
    int m_nHeight = 0;
};

// How long a frame stays: browsers show delays of 10 ms or less as 100 ms.
int FrameDelay(int milliseconds);

// Null unless the bytes are a GIF or WebP of more than one frame whose
// canvas is allowed. The animation keeps a copy of the bytes.
std::unique_ptr<CAnimation> OpenAnimation(std::span<const uint8_t> data);

std::unique_ptr<CAnimation> OpenGifAnimation(std::vector<uint8_t> data);
std::unique_ptr<CAnimation> OpenWebPAnimation(std::vector<uint8_t> data);

}  // namespace vorlix
