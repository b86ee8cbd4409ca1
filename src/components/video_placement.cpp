/*
 * Computes the video rectangle in three steps: a display size from the stream's picture and its
 * display aspect, then a size that either fits that display shape into the area (zoom 0) or scales
 * it by the zoom percent, then a centred position clamped to the area's edges.
 */
#include "components/video_placement.h"

namespace vorlix {

bool PlaceVideo(const PLACE_RECT& area, const VIDEO_SHAPE& video, int32_t zoom, PLACE_RECT& placed)
{
    if (video.width <= 0 || video.height <= 0)
        return false;
    // Without a usable aspect (unknown 0/0, or at most 0.01), the picture's own size is the
    // display size.
    int32_t displayWidth = video.width, displayHeight = video.height;
    const float aspect = video.aspectDen > 0 ? static_cast<float>(video.aspectNum) / video.aspectDen : 0.0f;
    // The display size keeps the picture's height (wide) or width (tall), rounded up to even.
    if (aspect > 0.01f) {
        if (aspect >= 1.0f) {
            const int32_t w = static_cast<int32_t>(video.height * aspect);
            displayWidth = w + (w % 2);
        } else {
            const int32_t h = static_cast<int32_t>(video.width / aspect);
            displayHeight = h + (h % 2);
        }
    }
    int32_t w = 0, h = 0;
    // Example: display 1024x576 in a 1920x1000 area gives h 1080, which is too tall, so w becomes
    // 1778 and h 1000, both already even.
    if (zoom == 0) {
        const double ratio = static_cast<double>(displayWidth) / displayHeight;
        w = area.width;
        h = static_cast<int32_t>(w / ratio + 0.5);
        if (h > area.height) {
            w = static_cast<int32_t>(area.height * ratio + 0.5);
            h = area.height;
        }
        w -= w % 2;
        h -= h % 2;
    } else {
        w = static_cast<int32_t>(displayWidth * zoom * 0.01);
        h = static_cast<int32_t>(displayHeight * zoom * 0.01);
        // A zoomed height that truncates to 0 skips the refit, so the ratio never divides by zero.
        if ((area.width < w || area.height < h) && h > 0) {
            const double ratio = static_cast<double>(w) / h;
            w = area.width;
            h = static_cast<int32_t>(w / ratio);
            h += h % 2;
            if (h > area.height) {
                w = static_cast<int32_t>(area.height * ratio);
                w += w % 2;
                h = area.height;
            }
        }
    }
    // In the example, x is area.x + 71; the clamps only act when a side is larger than the area.
    int32_t x = area.x + (area.width - w) / 2, y = area.y + (area.height - h) / 2;
    if (x < area.x)
        x = area.x;
    else if (x + w > area.x + area.width)
        x = area.x + area.width - w;
    if (y < area.y)
        y = area.y;
    else if (y + h > area.y + area.height)
        y = area.y + area.height - h;
    placed = {x, y, w, h};
    return true;
}

}  // namespace vorlix
