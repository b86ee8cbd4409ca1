// The encoder command line that codrix understands: the frame grab the
// program asks for, and nothing it cannot honour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_body.h"

namespace vorlix {

struct ENCODER_ARGS {
    std::string input;
    std::string output;
    int64_t startUs = 0;
    int32_t width = 0;   // 0: the picture's own size
    int32_t height = 0;
    int32_t threads = 0;
    int32_t quality = 90;  // JPEG quality 1..100
    bool overwrite = false;
    std::vector<BODY_RANGE> ranges;
    int64_t callbackWindow = 0;
    int64_t context = 0;
};

// Parses "h:mm:ss.mmm", "mm:ss", or seconds with an optional fraction.
bool ParseTimeArg(const std::string& text, int64_t& microseconds);

constexpr const char* kEncoderUsage =
    "usage: codrix -i INPUT [-ss TIME] [-f image2] [-vframes 1] [-s WxH] [-y] OUTPUT";

// False with a message for anything missing, malformed or unsupported.
bool ParseEncoderArguments(int argc, const char* const* argv, ENCODER_ARGS& args, std::string& error);

}  // namespace vorlix
