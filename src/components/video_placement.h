// Where the player's video window goes inside the play area: fitted with the
// display aspect at zoom 0, or scaled by the zoom percent and shrunk to the
// area when it does not fit; centred, never outside the area.
#pragma once

#include <cstdint>

namespace vorlix {

struct PLACE_RECT {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PLACE_RECT&) const = default;
};

struct VIDEO_SHAPE {
    int32_t width = 0, height = 0;            // the stream's picture
    int32_t aspectNum = 0, aspectDen = 0;     // display aspect, 0/0 unknown
};

// False (and nothing placed) when the picture has no size.
bool PlaceVideo(const PLACE_RECT& area, const VIDEO_SHAPE& video, int32_t zoom, PLACE_RECT& placed);

}  // namespace vorlix
