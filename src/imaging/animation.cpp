#include "imaging/animation.h"

#include "imaging/decoders.h"

namespace vorlix {

int FrameDelay(int milliseconds)
{
    return milliseconds <= 10 ? 100 : milliseconds;
}

std::unique_ptr<CAnimation> OpenAnimation(std::vector<uint8_t> data)
{
    if (IsGif(data))
        return OpenGifAnimation(std::move(data));
    if (IsWebP(data))
        return OpenWebPAnimation(std::move(data));
    return nullptr;
}

}  // namespace vorlix
