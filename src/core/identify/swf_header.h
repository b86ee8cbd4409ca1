// The facts at the start of a Flash movie (.swf): signature, version, frame
// size, frame rate and frame count. A compressed movie (CWS: zlib, ZWS:
// LZMA) is inflated only as far as these need, with a small dictionary, so a
// forged header costs no more than a plain one.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/file_body.h"

namespace vorlix {

struct SWF_HEADER {
    char signature[4] = {};  // "FWS", "CWS" or "ZWS"
    uint8_t version = 0;
    uint32_t fileLength = 0;  // of the uncompressed movie, as the header says
    // The frame rectangle in twips (1/20 pixel); RECT fields are up to 31 bits.
    int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    uint16_t frameRate = 0;  // 8.8 fixed point
    uint16_t frameCount = 0;

    // In pixels; 0 for an inverted rectangle.
    int64_t Width() const;
    int64_t Height() const;
    double FramesPerSecond() const { return frameRate / 256.0; }
};

// The bytes a header can take at most, however compressed.
constexpr size_t SWF_HEADER_READ_BYTES = 4096;

// False for data that is not a Flash movie or ends before its frame count.
bool ReadSwfHeader(std::span<const uint8_t> data, SWF_HEADER& header);

// The same on the first bytes of a found file's body.
bool ReadSwfHeaderOfFile(const std::string& path, const FILE_BODY& body, SWF_HEADER& header);

}  // namespace vorlix
