// How much a grabbed frame varies: black or single-colour frames make poor
// thumbnails, so the frame grab moves on while the deviation is low.
#pragma once

#include "imaging/image.h"

namespace vorlix {

constexpr double BLANK_FRAME_LIMIT = 100000.0;

// Standard deviation of the pixels packed as blue * 65536 + green * 256 + red,
// each pixel measured against the running mean up to and including it.
// -1 for no image.
double FrameDeviation(const CImage& image);

}  // namespace vorlix
