// Writing an RGB picture as a JPEG file without leaving a half-written one.
#pragma once

#include <string>

#include "frame_grabber.h"

namespace vorlix {

// Writes beside `path` and renames over it. An existing file is replaced only
// when `overwrite` is set.
bool WriteJpeg(const std::string& path, const RGB_PICTURE& picture, int quality, bool overwrite, std::string& error);

}  // namespace vorlix
