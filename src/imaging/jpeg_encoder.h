// Compressing pictures to JPEG bytes in memory (libjpeg-turbo).
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/image.h"

namespace vorlix {

// Rows of RGB bytes, top-down, width * 3 each. False when libjpeg fails.
bool EncodeJpeg(int width, int height, const uint8_t* rgb, int quality, std::vector<uint8_t>& out);

// The picture with its alpha blended onto white (JPEG keeps no alpha).
bool EncodeJpeg(const CImage& image, int quality, std::vector<uint8_t>& out);

}  // namespace vorlix
