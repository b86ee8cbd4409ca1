// The encoder tool, of which the program uses the single-frame grab.
#pragma once

#include <cstdint>
#include <string>

#include "components/component.h"

namespace vorlix {

enum : int32_t {
    ENCODE_FLAG_THREADS = 0x1,       // flags: write the thread count
    ENCODE_FORCE_QUALITY = 0x1,      // videoFlags/audioFlags: quality 0
    ENCODE_NO_STREAM = 0x40000000,   // videoFlags/audioFlags: "-vn"/"-an"
};

struct ENCODE_OPTIONS {
    int32_t flags = 0;
    int32_t threads = 0;
    int32_t bufSize = 0;
    std::string input;
    std::string input2;
    int32_t start = 0;     // ms
    int32_t duration = 0;  // ms
    int64_t maxSize = 0;
    int32_t inRateNum = 0, inRateDen = 0;
    std::string output;
    std::string format;
    std::string target;
    int32_t map1File = -1, map1Stream = -1, map2File = -1, map2Stream = -1;
    int32_t loop = -1;
    int32_t videoFlags = 0;
    std::string videoCodec;
    std::string videoPreset;
    int32_t videoQuality = -1;
    int32_t width = 0, height = 0;
    int32_t aspectNum = 0, aspectDen = 0;
    int32_t rateNum = 0, rateDen = 0;
    int32_t videoBitRate = 0;
    int32_t frames = 0;
    int32_t cropX = 0, cropY = 0, cropWidth = 0, cropHeight = 0;
    int32_t rotate = 0;
    int32_t hFlip = 0, vFlip = 0, gray = 0, negate = 0;
    int32_t audioFlags = 0;
    std::string audioCodec;
    std::string audioPreset;
    int32_t audioQuality = -1;
    int32_t channels = 0;
    int32_t sampleRate = 0;
    int32_t audioBitRate = 0;
    int32_t volume = 256;
    int32_t input2Offset = 0;  // ms
    int32_t volumePercent = 100;
    std::vector<std::string> extra;
};

class CEncodeComponent : public CComponent {
public:
    virtual int Init(const std::string& path, int64_t callbackWnd);
    // The whole line from m_options, context options included.
    std::vector<std::string> BuildCommandLine() const;
    virtual int BuildAndRun(const StopFlag* stopFlag);
    // Runs m_options (odd sizes lowered by one). 1 when a stop was asked.
    virtual int Encode(const StopFlag* stopFlag);
    // One frame at timeMs into `output`; no format means "image2". `extra`
    // carries "-range ..." for media inside a cache container.
    virtual int ExtractFrame(const std::string& input, const std::string& output, int32_t timeMs, int32_t width,
                             int32_t height, const std::string& format, const StopFlag* stopFlag,
                             const std::vector<std::string>& extra = {});

    int64_t m_hCallbackWnd = 0;
    ENCODE_OPTIONS m_options;
};

std::string VideoFilterChain(const ENCODE_OPTIONS& options);
std::string AudioFilterChain(const ENCODE_OPTIONS& options);

// The frame grab with the encoder of ComponentPaths() (run by `runner` when
// given); a success whose output file is missing counts as -1.
int ExtractFrame(const std::string& input, const std::string& output, int32_t timeMs, int32_t width,
                 int32_t height, const std::string& format, const StopFlag* stopFlag,
                 const std::vector<std::string>& extra = {}, IToolRunner* runner = nullptr);

}  // namespace vorlix
