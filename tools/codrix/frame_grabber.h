// Decoding the video frame shown at a given time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorlix {

class CMediaInput;

struct RGB_PICTURE {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;  // RGB, 3 bytes a pixel, rows packed
};

// Seeks to the key frame before `timeUs`, decodes forward to the first frame
// at or after it and converts it to RGB at the asked size (0: its own).
// A time past the end gives the last frame decoded. False with a message
// when the file has no video or nothing decodes.
bool GrabFrame(CMediaInput& media, int64_t timeUs, int32_t threads, int32_t width, int32_t height,
               RGB_PICTURE& picture, std::string& error);

}  // namespace vorlix
