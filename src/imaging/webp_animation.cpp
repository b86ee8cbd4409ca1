// Animated WebP through libwebp's animation decoder, which composes the
// frames (blending, disposal) itself.
#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>

#include "imaging/animation.h"

namespace vorlix {

namespace {

// Holds the file bytes and a libwebp animation decoder that reads from them. Open must succeed
// before NextFrame is called, because NextFrame uses m_pDecoder without checking it.
class CWebPAnimation : public CAnimation {
public:
    explicit CWebPAnimation(std::vector<uint8_t> data) : m_data(std::move(data)) {}
    // The decoder is deleted in the destructor body, while m_data still exists underneath it.
    ~CWebPAnimation() override
    {
        if (m_pDecoder)
            WebPAnimDecoderDelete(m_pDecoder);
    }

    bool Open()
    {
        WebPBitstreamFeatures features;
        // Stills, pictures past the image size limit and canvases over MAX_ANIMATION_PIXELS are
        // refused before any decoder or frame memory is made.
        if (WebPGetFeatures(m_data.data(), m_data.size(), &features) != VP8_STATUS_OK || !features.has_animation ||
            !CImage::IsSizeAllowed(features.width, features.height) ||
            int64_t{features.width} * features.height > MAX_ANIMATION_PIXELS)
            return false;
        WebPAnimDecoderOptions options;
        if (!WebPAnimDecoderOptionsInit(&options))
            return false;
        options.color_mode = MODE_RGBA;
        options.use_threads = 0;
        const WebPData bytes{m_data.data(), m_data.size()};
        m_pDecoder = WebPAnimDecoderNew(&bytes, &options);
        WebPAnimInfo info;
        // A file with a single frame is not taken as an animation.
        if (!m_pDecoder || !WebPAnimDecoderGetInfo(m_pDecoder, &info) || info.frame_count < 2)
            return false;
        m_nWidth = static_cast<int>(info.canvas_width);
        m_nHeight = static_cast<int>(info.canvas_height);
        return true;
    }

    bool NextFrame(CImage& frame, int& delayMs) override
    {
        // After the last frame the decoder is rewound so playback loops, and the timestamp base
        // goes back to zero with it.
        if (!WebPAnimDecoderHasMoreFrames(m_pDecoder)) {
            WebPAnimDecoderReset(m_pDecoder);
            m_nLastTimestamp = 0;
        }
        uint8_t* pixels = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(m_pDecoder, &pixels, &timestamp) || !frame.Allocate(m_nWidth, m_nHeight))
            return false;
        // The composed canvas belongs to the decoder and is replaced by the next GetNext call, so
        // it is copied out now.
        std::memcpy(frame.Bits(), pixels, frame.ByteSize());
        // Timestamps are when each frame ends.
        delayMs = FrameDelay(timestamp - m_nLastTimestamp);
        m_nLastTimestamp = timestamp;
        return true;
    }

private:
    std::vector<uint8_t> m_data;  // the decoder reads from it
    WebPAnimDecoder* m_pDecoder = nullptr;
    int m_nLastTimestamp = 0;
};

}  // namespace

std::unique_ptr<CAnimation> OpenWebPAnimation(std::vector<uint8_t> data)
{
    auto animation = std::make_unique<CWebPAnimation>(std::move(data));
    // A null result means Open failed, so callers only ever get an opened decoder.
    return animation->Open() ? std::move(animation) : nullptr;
}

}  // namespace vorlix
