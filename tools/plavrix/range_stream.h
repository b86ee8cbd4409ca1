// Hands mpv the input through our own reader ("vorlix://"), so only a
// regular file, or its byte ranges, is ever read: never a URL or a device.
#pragma once

#include <string>
#include <vector>

#include "platform/file_body.h"

struct mpv_handle;

namespace vorlix {

extern const char* const RANGE_STREAM_URL;

// Registers the reader for `path` and `ranges` (none: the whole file); the
// strings must outlive the handle. Returns false when mpv refuses.
bool AddRangeStream(mpv_handle* mpv, const std::string& path, const std::vector<BODY_RANGE>& ranges);

}  // namespace vorlix
