// A decoded image written as PNG bytes (thumbnails embedded in an exported list).
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/image.h"

namespace vorlix {

// False for an empty image or when libpng fails.
bool EncodePng(const CImage& image, std::vector<uint8_t>& png);

}  // namespace vorlix
