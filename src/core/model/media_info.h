// What the probe tool reported about a video or audio file, and the texts
// that durations, frame rates, channel counts and bit rates are shown as.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorlix {

// Stream kinds, numbered from 1 so that the zero every CStreamInfo starts with matches none of
// them.
enum : int32_t { STREAM_VIDEO = 1, STREAM_AUDIO = 2, STREAM_DATA = 3, STREAM_SUBTITLE = 4 };
// Separate bits, so one flags word can hold both and each is tested by masking.
enum : uint32_t { MEDIA_HAS_VIDEO = 0x1, MEDIA_HAS_AUDIO = 0x2 };

// One stream as the probe reported it; every field starts at zero or empty until values are stored
// in it.
struct CStreamInfo {
    int32_t m_nType = 0;
    uint32_t m_dwFlags = 0;
    std::string m_strFormat;
    int64_t m_nDuration = 0;
    int64_t m_nStartTime = 0;
    int64_t m_nFrames = 0;
    int32_t m_nBitRate = 0;
    int32_t m_nFrameRateNum = 0;
    int32_t m_nFrameRateDen = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nAspectNum = 0;
    int32_t m_nAspectDen = 0;
    int32_t m_nSampleRate = 0;
    int32_t m_nChannels = 0;
};

class CMediaMetaData {
public:
    virtual ~CMediaMetaData() = default;
    std::string m_strTitle;
    std::string m_strAuthor;
    std::string m_strCopyright;
    std::string m_strComment;
    std::string m_strAlbum;
    std::string m_strGenre;
    uint32_t m_nYear = 0;
    uint32_t m_nTrack = 0;
};

class CMediaInfo {
public:
    CMediaInfo() = default;
    // The vector of unique_ptr rules out an implicit copy, so copying is declared by hand.
    virtual ~CMediaInfo();
    CMediaInfo(const CMediaInfo& other);
    CMediaInfo& operator=(const CMediaInfo& other);

    void Reset();
    void ClassifyStreams();
    const CStreamInfo* GetVideoStream() const;
    // Treats m_nDuration as microseconds: the product goes through double and is truncated toward
    // zero, so 1,234,999 becomes 1234.
    int64_t GetDurationMs() const { return static_cast<int64_t>(m_nDuration * 0.001); }

    int32_t m_nType = 0;
    uint32_t m_dwFlags = 0;
    std::string m_strFormat;
    int64_t m_nDuration = 0;
    int64_t m_nStartTime = 0;
    int64_t m_nSize = 0;
    int32_t m_nBitRate = 0;
    int32_t m_nStreams = 0;
    std::vector<std::unique_ptr<CStreamInfo>> m_streams;
    std::vector<CStreamInfo*> m_videoStreams;  // refer into m_streams
    std::vector<CStreamInfo*> m_audioStreams;
    // Both start at -1, which no vector index can be.
    int32_t m_nVideoStream = -1;
    int32_t m_nAudioStream = -1;
    CMediaMetaData m_meta;
};

// The two time formatters take milliseconds and microseconds respectively; the rest render ratios,
// frame rates, channel counts and bit rates as text, several with an optional unit suffix.
std::string FormatTime(int64_t ms, bool secondsOnly, bool withMs, bool forceHours);
std::string FormatTimeUs(int64_t us, bool secondsOnly, bool withMs, bool forceHours);
std::string FormatRatio(int32_t num, int32_t den, const char* format);
std::string FormatFrameRate(int32_t num, int32_t den, const char* format, bool withFps, bool autoIfZero);
std::string FormatChannels(int32_t channels, bool autoIfZero);
std::string FormatBitRate(int32_t bps, const char* format, bool withKbps, bool autoIfZero);

}  // namespace vorlix
