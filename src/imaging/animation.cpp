/*
 * Chooses an animation decoder by the file's signature, trying GIF before WebP.
 */
#include "imaging/animation.h"

#include "imaging/decoders.h"

namespace vorlix {

int FrameDelay(int milliseconds)
{
    // A delay of 0 or 10 ms becomes 100 ms; 20 ms stays 20.
    return milliseconds <= 10 ? 100 : milliseconds;
}

std::unique_ptr<CAnimation> OpenAnimation(std::span<const uint8_t> data)
{
    if (IsGif(data))
        return OpenGifAnimation({data.begin(), data.end()});
    if (IsWebP(data))
        return OpenWebPAnimation({data.begin(), data.end()});
    return nullptr;
}

}  // namespace vorlix
