/*
 * Reads a found file's details and makes its thumbnail on a work copy. GetInfo picks the steps by
 * category: an image gives size and thumbnail from one decode, a video or audio file is probed
 * through IMediaTools, and a video then grabs frames until one is not blank. Busy and done bits in
 * m_wState guard the info read and the video frame apart, so a repeated call answers done or busy
 * instead of working again.
 */
#include "core/extract/file_extraction.h"

#include <cctype>

#include <unistd.h>

#include "core/extract/frame_deviation.h"
#include "core/save/save_name.h"
#include "imaging/image_scaler.h"
#include "platform/decoded_size.h"
#include "platform/temp_file.h"

namespace vorlix {

namespace {

// Strips outer whitespace, and an all-space title gives an empty string. The cast keeps isspace
// off negative chars.
std::string Trimmed(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// The info bits' done/busy test; sets busy when the step is to run.
int ClaimInfo(CFoundFile& file)
{
    // Only on -1 does the caller run the step; it clears busy and sets done when it succeeds.
    if (file.m_wState & STATE_INFO_DONE)
        return 0;
    if (file.m_wState & STATE_INFO_BUSY)
        return 1;
    file.m_wState |= STATE_INFO_BUSY;
    return -1;
}

// An encoded body's size becomes what Save writes; decoded once, and left
// as stored when the stream cannot be decoded to its end.
void TakeDecodedSize(CFoundFile& file)
{
    if (!file.m_bEncodedSize)
        return;
    // Cleared before trying, so a file that cannot be opened or decoded keeps its stored size and
    // is not tried again.
    file.m_bEncodedSize = false;
    int fd = OpenRegularFile(file.m_strPath);
    if (fd < 0)
        return;
    const int64_t size = DecodedBodySize(fd, file.m_body);
    close(fd);
    if (size >= 0)
        file.m_nSize = size;
}

// Keeps the picture as the record's thumbnail, scaled down to the box when
// larger; only the scaled picture is kept, drawing centres it in the box.
bool KeepThumbnail(CImage& picture, const EXTRACT_SETTINGS& settings, CFoundFile& file)
{
    // With a 160x120 box, a 100x80 picture is moved in unchanged and a 640x480 one is scaled; a
    // failed scale leaves no thumbnail.
    if (picture.Width() <= settings.thumbWidth && picture.Height() <= settings.thumbHeight) {
        file.m_thumbnail = std::move(picture);
        return true;
    }
    if (picture.ScaledToFit(settings.thumbWidth, settings.thumbHeight, file.m_thumbnail))
        return true;
    file.m_thumbnail.Destroy();
    return false;
}

}  // namespace

bool ToolRangeArgument(const CFoundFile& file, std::vector<std::string>& extra)
{
    extra.clear();
    if (file.m_body.encoding != BodyEncoding::Identity)
        return false;
    if (file.m_body.IsWholeFile())
        return true;
    std::string ranges;
    for (const BODY_RANGE& range : file.m_body.ranges) {
        if (!ranges.empty())
            ranges += ',';
        // Ranges {0,100} and {200,50} give "0:100,200:50".
        ranges += std::to_string(range.offset) + ':' + std::to_string(range.length);
    }
    extra = {"-range", ranges};
    return true;
}

int GetInfo(CFoundFile& file, IMediaTools& tools, const EXTRACT_SETTINGS& settings, const StopFlag* stopFlag)
{
    int result = -1;
    switch (file.m_nCategory) {
    case CATEGORY_IMAGE:
        result = ReadImage(file, settings);
        break;
    case CATEGORY_VIDEO:
        result = ReadMediaInfo(file, tools, stopFlag);
        // The thumbnail is tried only once details are there, now or from before.
        if (result == 0)
            result = MakeVideoThumbnail(file, tools, settings, stopFlag);
        break;
    case CATEGORY_AUDIO:
        result = ReadMediaInfo(file, tools, stopFlag);
        break;
    }
    // A busy answer (1), Flash and any other category all count as failure.
    return result == 0 ? 0 : -1;
}

int ReadMediaInfo(CFoundFile& file, IMediaTools& tools, const StopFlag* stopFlag)
{
    int claim = ClaimInfo(file);
    if (claim >= 0)
        return claim;
    TakeDecodedSize(file);
    file.m_strTitle = DisplayName(file);  // kept when the probe fails
    std::vector<std::string> extra;
    if (!ToolRangeArgument(file, extra) || tools.Probe(file.m_strPath, extra, file.m_mediaInfo, stopFlag) != 0)
        return -1;
    const CMediaInfo& info = file.m_mediaInfo;
    // The probe can change the category; a record turned from audio to video gets no thumbnail
    // from this GetInfo, as the audio branch makes none.
    if (info.m_dwFlags & MEDIA_HAS_VIDEO) {
        file.m_nCategory = CATEGORY_VIDEO;
        if (const CStreamInfo* video = info.GetVideoStream()) {
            file.m_nWidth = video->m_nWidth;
            file.m_nHeight = video->m_nHeight;
        }
    } else if (info.m_dwFlags & MEDIA_HAS_AUDIO) {
        file.m_nCategory = CATEGORY_AUDIO;
    }
    // The stream's own title wins when it has non-space text.
    if (std::string title = Trimmed(info.m_meta.m_strTitle); !title.empty())
        file.m_strTitle = std::move(title);
    file.m_wState = (file.m_wState & ~STATE_INFO_BUSY) | STATE_INFO_DONE;
    return 0;
}

int ReadImage(CFoundFile& file, const EXTRACT_SETTINGS& settings)
{
    int claim = ClaimInfo(file);
    if (claim >= 0)
        return claim;
    TakeDecodedSize(file);
    file.m_strTitle = DisplayName(file);  // whether or not the picture decodes
    CImage image;
    if (!image.LoadForBox(file.m_strPath, file.m_body, settings.thumbWidth, settings.thumbHeight))
        return -1;
    file.m_nWidth = image.SourceWidth();
    file.m_nHeight = image.SourceHeight();
    if (!KeepThumbnail(image, settings, file))
        return -1;
    // One decode gives both, so both done bits are set together.
    file.m_wState = (file.m_wState & ~STATE_INFO_BUSY) | STATE_INFO_DONE | STATE_THUMB_DONE;
    return 0;
}

int MakeVideoThumbnail(CFoundFile& file, IMediaTools& tools, const EXTRACT_SETTINGS& settings,
                       const StopFlag* stopFlag)
{
    if (file.m_nCategory != CATEGORY_VIDEO)
        return -1;
    if (file.m_wState & STATE_THUMB_DONE)
        return 0;
    if (file.m_wState & STATE_THUMB_BUSY)
        return 1;
    int result = -1;
    file.m_wState |= STATE_THUMB_BUSY;
    std::vector<std::string> extra;
    CTempFile frameFile;
    // Without a range argument or a temporary file nothing is grabbed and the result stays -1.
    if (ToolRangeArgument(file, extra) && !frameFile.Path().empty()) {
        int32_t t = settings.firstFrameMs;
        const int64_t duration = file.m_mediaInfo.GetDurationMs();
        // The encoder scales to the box, so no full-size frame is written or decoded.
        int32_t width = 0, height = 0;
        VideoFrameSize(file.m_mediaInfo, settings, width, height);
        while (!IsStopped(stopFlag)) {
            if (tools.ExtractFrame(file.m_strPath, extra, frameFile.Path(), t, width, height, stopFlag) != 0 ||
                IsStopped(stopFlag))
                break;
            CImage frame;
            if (!frame.LoadForBox(frameFile.Path(), FILE_BODY{}, settings.thumbWidth, settings.thumbHeight) ||
                IsStopped(stopFlag))
                break;
            if (FrameDeviation(frame) >= BLANK_FRAME_LIMIT) {
                result = KeepThumbnail(frame, settings, file) ? 0 : -1;
                break;
            }
            // When every frame is blank, starting at 100 ms in a 5000 ms video, the tries are at
            // 100, 2100, 4100 and 6100 ms; a long video stops after the try at 10100 ms.
            if (t >= FRAME_LAST_RETRY_MS || t >= duration)
                break;
            t += FRAME_RETRY_STEP_MS;
        }
    }
    // Done is set after a failure or stop too, so no new try comes until ForgetThumbnail clears
    // it.
    file.m_wState = (file.m_wState & ~STATE_THUMB_BUSY) | STATE_THUMB_DONE;
    return result;
}

void VideoFrameSize(const CMediaInfo& info, const EXTRACT_SETTINGS& settings, int32_t& width, int32_t& height)
{
    width = height = 0;
    const CStreamInfo* video = info.GetVideoStream();
    if (!video || video->m_nWidth <= 0 || video->m_nHeight <= 0)
        return;
    // Non-square pixels: the shown width follows the display aspect.
    int64_t shownWidth = video->m_nWidth;
    // Rounded to nearest: 720x480 at aspect 16:9 shows (480*16+4)/9 = 853 wide.
    if (video->m_nAspectNum > 0 && video->m_nAspectDen > 0)
        shownWidth = (static_cast<int64_t>(video->m_nHeight) * video->m_nAspectNum + video->m_nAspectDen / 2) /
                     video->m_nAspectDen;
    // Zero or above 16384 falls back to the stored width.
    if (shownWidth <= 0 || shownWidth > 16384)
        shownWidth = video->m_nWidth;
    int fitWidth = 0, fitHeight = 0;
    FitInBox(static_cast<int>(shownWidth), video->m_nHeight, settings.thumbWidth, settings.thumbHeight, fitWidth,
             fitHeight);
    // 0x0 lets the tool write the frame at its own size.
    if (fitWidth == video->m_nWidth && fitHeight == video->m_nHeight)
        return;
    width = fitWidth;
    height = fitHeight;
}

bool ForgetThumbnail(CFoundFile& file)
{
    if (!file.HasThumbnail())
        return false;
    // A picture's details and thumbnail come from one read.
    const uint16_t redo = file.m_nCategory == CATEGORY_IMAGE ? STATE_INFO_DONE | STATE_THUMB_DONE : STATE_THUMB_DONE;
    file.m_wState &= ~redo;
    return true;
}

}  // namespace vorlix
