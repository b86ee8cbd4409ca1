/*
 * Copies, resets and classifies a media description's streams, and turns times, ratios, frame
 * rates, channel counts and bit rates into display text. m_streams owns the streams, while the
 * video and audio lists hold plain pointers into it and the two index fields name the first of
 * each type by position. Copying therefore rebuilds the lists against the new copies, and
 * ClassifyStreams rebuilds them from each stream's type.
 */
#include "core/model/media_info.h"

#include "platform/c_format.h"

#include <cstdio>

namespace vorlix {

CMediaInfo::~CMediaInfo() = default;

// Builds the copy through operator=, so both paths rebuild the stream lists the same way.
CMediaInfo::CMediaInfo(const CMediaInfo& other)
{
    *this = other;
}

CMediaInfo& CMediaInfo::operator=(const CMediaInfo& other)
{
    if (this == &other)
        return *this;
    m_nType = other.m_nType;
    m_dwFlags = other.m_dwFlags;
    m_strFormat = other.m_strFormat;
    m_nDuration = other.m_nDuration;
    m_nStartTime = other.m_nStartTime;
    m_nSize = other.m_nSize;
    m_nBitRate = other.m_nBitRate;
    m_nStreams = other.m_nStreams;
    m_videoStreams.clear();
    m_audioStreams.clear();
    m_streams.clear();
    for (const auto& stream : other.m_streams)
        m_streams.push_back(std::make_unique<CStreamInfo>(*stream));
    // The lists refer to streams by position; rebuild them over our copies.
    for (const CStreamInfo* p : other.m_videoStreams)
        for (size_t i = 0; i < other.m_streams.size(); ++i)
            if (other.m_streams[i].get() == p)
                m_videoStreams.push_back(m_streams[i].get());
    for (const CStreamInfo* p : other.m_audioStreams)
        for (size_t i = 0; i < other.m_streams.size(); ++i)
            if (other.m_streams[i].get() == p)
                m_audioStreams.push_back(m_streams[i].get());
    // Positions stay valid because the streams were copied in the same order.
    m_nVideoStream = other.m_nVideoStream;
    m_nAudioStream = other.m_nAudioStream;
    m_meta = other.m_meta;
    return *this;
}

void CMediaInfo::Reset()
{
    m_nType = 0;
    m_dwFlags = 0;
    m_strFormat.clear();
    m_nDuration = 0;
    m_nStartTime = 0;
    m_nSize = 0;
    m_nBitRate = 0;
    m_nStreams = 0;
    m_videoStreams.clear();
    m_audioStreams.clear();
    m_streams.clear();
    // -1 means no stream of that type; GetVideoStream returns null for it.
    m_nVideoStream = -1;
    m_nAudioStream = -1;
    m_meta = CMediaMetaData();
}

void CMediaInfo::ClassifyStreams()
{
    m_videoStreams.clear();
    m_audioStreams.clear();
    m_nVideoStream = -1;
    m_nAudioStream = -1;
    // Flags are only added here, never cleared, so flags set earlier survive a reclassification.
    for (size_t i = 0; i < m_streams.size(); ++i) {
        CStreamInfo* stream = m_streams[i].get();
        if (stream->m_nType == STREAM_VIDEO) {
            m_videoStreams.push_back(stream);
            m_dwFlags |= MEDIA_HAS_VIDEO;
            // Keeps the first match: with video streams at positions 1 and 3, m_nVideoStream
            // becomes 1.
            if (m_nVideoStream < 0)
                m_nVideoStream = static_cast<int32_t>(i);
        } else if (stream->m_nType == STREAM_AUDIO) {
            m_audioStreams.push_back(stream);
            m_dwFlags |= MEDIA_HAS_AUDIO;
            if (m_nAudioStream < 0)
                m_nAudioStream = static_cast<int32_t>(i);
        }
    }
}

const CStreamInfo* CMediaInfo::GetVideoStream() const
{
    // Also guards an index left over after m_streams shrank.
    if (m_nVideoStream < 0 || static_cast<size_t>(m_nVideoStream) >= m_streams.size())
        return nullptr;
    return m_streams[m_nVideoStream].get();
}

namespace {

// Trailing zero digits, then trailing full stops, are removed; only from a
// fraction, so that "100" stays 100.
std::string TrimNumber(std::string text)
{
    if (text.find('.') == std::string::npos)
        return text;
    // "2.500" becomes "2.5", and "3.000" becomes "3." and then "3".
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    while (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

}  // namespace

std::string FormatTime(int64_t ms, bool secondsOnly, bool withMs, bool forceHours)
{
    const long long total = ms;
    // With 1500 ms this gives "1.500" with milliseconds, else "1".
    if (secondsOnly)
        return withMs ? FormatC("%.3f", total * 0.001) : FormatC("%lld", total / 1000);
    // 3723456 ms gives s 3723, h 1, m 2, sec 3, milli 456, so "1:02:03.456".
    const long long s = total / 1000;
    const long long h = s / 3600;
    const int m = static_cast<int>((s % 3600) / 60);
    const int sec = static_cast<int>(s % 60);
    const int milli = static_cast<int>(total % 1000);
    if (forceHours || h > 0)
        return withMs ? FormatC("%lld:%02d:%02d.%03d", h, m, sec, milli) : FormatC("%lld:%02d:%02d", h, m, sec);
    // Under an hour, 83456 ms gives "1:23.456".
    return withMs ? FormatC("%d:%02d.%03d", m, sec, milli) : FormatC("%d:%02d", m, sec);
}

std::string FormatTimeUs(int64_t us, bool secondsOnly, bool withMs, bool forceHours)
{
    // Microseconds are cut toward zero to whole milliseconds.
    return FormatTime(us / 1000, secondsOnly, withMs, forceHours);
}

std::string FormatRatio(int32_t num, int32_t den, const char* format)
{
    // A zero or negative part yields empty text rather than a division by zero.
    if (num <= 0 || den <= 0)
        return {};
    return TrimNumber(FormatC(format, static_cast<double>(num) / den));
}

std::string FormatFrameRate(int32_t num, int32_t den, const char* format, bool withFps, bool autoIfZero)
{
    // Negative values pass on to FormatRatio, which returns empty text.
    if (num != 0 && den != 0) {
        std::string text = FormatRatio(num, den, format);
        return withFps ? text + " fps" : text;
    }
    return autoIfZero ? "Auto" : "";
}

std::string FormatChannels(int32_t channels, bool autoIfZero)
{
    // Only 0, 1, 2 and 6 channels have a name; any other count gives empty text.
    switch (channels) {
    case 0: return autoIfZero ? "Auto" : "";
    case 1: return "Mono";
    case 2: return "Stereo";
    case 6: return "5.1";
    default: return {};
    }
}

std::string FormatBitRate(int32_t bps, const char* format, bool withKbps, bool autoIfZero)
{
    if (bps == 0)
        return autoIfZero ? "Auto" : "";
    if (bps < 0)
        return {};
    // With format "%.2f", 128000 bps gives "128.00", which is trimmed to "128".
    std::string text = TrimNumber(FormatC(format, bps * 0.001));
    return withKbps ? text + " kbps" : text;
}

}  // namespace vorlix
