// The player command line: what the program writes, and nothing it cannot
// honour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_body.h"

namespace vorlix {

struct PLAYER_ARGS {
    bool noVideo = false;
    bool noAudio = false;
    std::string videoDriver;  // mpv's name; "" the default output
    std::string audioDriver;
    int32_t threads = 0;
    std::string input;
    double start = 0;   // seconds
    double length = 0;  // seconds, 0 to the end
    std::string videoSync;  // mpv's video-sync mode, "" default
    std::string videoFilters;
    std::string audioFilters;
    int32_t volume = 100;
    int32_t effect = 0;
    uint32_t colors[3] = {0, 0, 0};  // 0x00BBGGRR, 0 unset
    int32_t blockSize = 0;
    int32_t blockSpace = -1;
    std::vector<BODY_RANGE> ranges;
    uint64_t playWindow = 0;
    int32_t context = 0;
};

// "windib"/"waveout" are the default outputs, "null" plays silently and
// without a window; other names are passed to mpv as they are.
std::string DriverName(const std::string& name, const char* defaultName);

bool ParsePlayerArguments(int argc, const char* const* argv, PLAYER_ARGS& args, std::string& error);

}  // namespace vorlix
