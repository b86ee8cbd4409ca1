// core/extract: details, thumbnails, frame choice and the worker threads
// that make them. Uses model, save (names) and platform; tools come in
// through IMediaTools.
//
// Reading a found file's details and making its thumbnail, on an extraction
// thread. The tools that do the video and audio work come in through
// IMediaTools so that the core stays free of how they are run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/found_file.h"

namespace vorlix {

class IMediaTools {
public:
    virtual ~IMediaTools() = default;
    // Resets and fills `info`. 0 or -1 (a stop gives -1 too). `extra` holds
    // the "-range" arguments of a body inside a cache container.
    virtual int Probe(const std::string& path, const std::vector<std::string>& extra, CMediaInfo& info,
                      const StopFlag* stopFlag) = 0;
    // One JPEG frame at timeMs into `output`, scaled to width x height
    // (0 x 0: the frame's own size). 0 or -1.
    virtual int ExtractFrame(const std::string& path, const std::vector<std::string>& extra, const std::string& output,
                             int32_t timeMs, int32_t width, int32_t height, const StopFlag* stopFlag) = 0;
};

struct EXTRACT_SETTINGS {
    int thumbWidth = 160;    // ThumbnailL
    int thumbHeight = 120;
    int firstFrameMs = 100;  // Thumbnail.Time
};

constexpr int32_t FRAME_RETRY_STEP_MS = 2000;
constexpr int32_t FRAME_LAST_RETRY_MS = 10000;

// The arguments "-range" "OFF:LEN,..." for a body inside a container, none
// for a whole file. False when the tools cannot read the body in place (it
// is compressed).
bool ToolRangeArgument(const CFoundFile& file, std::vector<std::string>& extra);

// 0 when the details (and for videos the thumbnail) are there, else -1.
int GetInfo(CFoundFile& file, IMediaTools& tools, const EXTRACT_SETTINGS& settings, const StopFlag* stopFlag);
// 0 done (now or before), 1 busy elsewhere, -1 failed.
int ReadMediaInfo(CFoundFile& file, IMediaTools& tools, const StopFlag* stopFlag);
int ReadImage(CFoundFile& file, const EXTRACT_SETTINGS& settings);
int MakeVideoThumbnail(CFoundFile& file, IMediaTools& tools, const EXTRACT_SETTINGS& settings,
                       const StopFlag* stopFlag);
// The size to ask the encoder for: the video's picture as shown (its display
// aspect) fitted into the box; 0 x 0 when that is the stored size itself.
void VideoFrameSize(const CMediaInfo& info, const EXTRACT_SETTINGS& settings, int32_t& width, int32_t& height);
// Lets the next GetInfo make the thumbnail again (the box size changed); the
// old one stays until then. False when the record has no thumbnail.
bool ForgetThumbnail(CFoundFile& file);

}  // namespace vorlix
