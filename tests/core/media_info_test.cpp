/*
 * Tests the text formatters for media details and the stream bookkeeping of CMediaInfo. The
 * formatter checks pair inputs with exact strings, including empty results for zero or invalid
 * values and "Auto" when the last flag allows it. The CMediaInfo checks add streams through
 * AddStream and then check that ClassifyStreams picks the first stream of each kind, that a copy
 * points into its own streams, and that Reset empties everything.
 */
#include <gtest/gtest.h>

#include "core/model/media_info.h"

namespace vorlix {
namespace {

// Each row gives milliseconds plus three flags: seconds only, with milliseconds, and hours even
// when zero. 187250 ms is 3 min 7 s 250 ms, so it shows as 3:07, or as 187.250 in plain seconds;
// 3723004 ms is 1 h 2 min 3 s 4 ms.
TEST(MediaInfoFormat, Time)
{
    struct {
        int32_t ms;
        bool secondsOnly, withMs, forceHours;
        const char* text;
    } cases[] = {
        {187250, false, false, false, "3:07"},
        {187250, false, true, true, "0:03:07.250"},
        {187250, false, true, false, "3:07.250"},
        {187250, false, false, true, "0:03:07"},
        {3723000, false, false, false, "1:02:03"},
        {3723004, false, true, false, "1:02:03.004"},
        {187250, true, true, false, "187.250"},
        {187250, true, false, false, "187"},
        {0, false, false, false, "0:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTime(c.ms, c.secondsOnly, c.withMs, c.forceHours), c.text) << c.ms;
    // FormatTimeUs takes microseconds and gives the same text as FormatTime for the same span:
    // 187250000 µs is the 187250 ms above.
    EXPECT_EQ(FormatTimeUs(187250000, false, false, false), "3:07");
    EXPECT_EQ(FormatTimeUs(187250000, false, true, true), "0:03:07.250");
    // Beyond 2^31 milliseconds (about 24 days) nothing wraps.
    EXPECT_EQ(FormatTimeUs(3000000000000LL, false, false, false), "833:20:00");
    // 3000000000000 µs is 3000000 s, and 3000000 / 3600 = 833 h 20 min, as the line above shows.
    EXPECT_EQ(FormatTimeUs(3000000000000LL, true, true, false), "3000000.000");
}

TEST(MediaInfoFormat, RatiosRatesChannelsAndBitRates)
{
    // 30000/1001 is 29.97002…; %.3f gives 29.970, whose trailing zero is dropped, and 25/1 drops
    // the whole .000; a zero numerator or a negative denominator gives an empty string.
    EXPECT_EQ(FormatRatio(30000, 1001, "%.3f"), "29.97");
    EXPECT_EQ(FormatRatio(25, 1, "%.3f"), "25");
    EXPECT_EQ(FormatRatio(0, 1, "%.3f"), "");
    EXPECT_EQ(FormatRatio(1, -1, "%.3f"), "");
    // Zeros of a whole number are digits, not padding.
    EXPECT_EQ(FormatRatio(100, 1, "%.0f"), "100");

    // The same ratio text, with " fps" added when the fourth argument is set; for a zero rate the
    // last argument chooses "Auto" over an empty string.
    EXPECT_EQ(FormatFrameRate(30000, 1001, "%.3f", true, false), "29.97 fps");
    EXPECT_EQ(FormatFrameRate(30000, 1001, "%.3f", false, false), "29.97");
    EXPECT_EQ(FormatFrameRate(0, 1, "%.3f", true, true), "Auto");
    EXPECT_EQ(FormatFrameRate(0, 0, "%.3f", true, false), "");

    // Only 1, 2 and 6 channels have names here; 3 gives an empty string.
    EXPECT_EQ(FormatChannels(1, false), "Mono");
    EXPECT_EQ(FormatChannels(2, false), "Stereo");
    EXPECT_EQ(FormatChannels(6, false), "5.1");
    EXPECT_EQ(FormatChannels(3, false), "");
    EXPECT_EQ(FormatChannels(0, true), "Auto");
    EXPECT_EQ(FormatChannels(0, false), "");

    // Bits per second are shown in kbps: 96500 becomes 96.5, trimmed like the ratios; a negative
    // rate is empty even when Auto is allowed.
    EXPECT_EQ(FormatBitRate(128000, "%.3f", true, false), "128 kbps");
    EXPECT_EQ(FormatBitRate(96500, "%.3f", true, false), "96.5 kbps");
    EXPECT_EQ(FormatBitRate(96500, "%.3f", false, false), "96.5");
    EXPECT_EQ(FormatBitRate(0, "%.3f", true, true), "Auto");
    EXPECT_EQ(FormatBitRate(0, "%.3f", true, false), "");
    EXPECT_EQ(FormatBitRate(-5, "%.3f", true, true), "");
}

// The stream is owned by info.m_streams through a unique_ptr, so the raw pointer returned stays
// valid when the vector later grows.
CStreamInfo* AddStream(CMediaInfo& info, int32_t type)
{
    info.m_streams.push_back(std::make_unique<CStreamInfo>());
    info.m_streams.back()->m_nType = type;
    return info.m_streams.back().get();
}

// Streams 0 to 3 are data, audio, video, video: the first video is index 2 and the first audio is
// index 1, and both video streams are listed.
TEST(MediaInfo, ClassifyStreamsTakesTheFirstOfEachKind)
{
    CMediaInfo info;
    // Flag 0x10 is set beforehand and must survive; ClassifyStreams adds 0x03, giving 0x13.
    info.m_dwFlags = 0x10;
    AddStream(info, STREAM_DATA);
    AddStream(info, STREAM_AUDIO);
    CStreamInfo* video = AddStream(info, STREAM_VIDEO);
    video->m_nWidth = 1280;
    AddStream(info, STREAM_VIDEO);
    info.ClassifyStreams();
    EXPECT_EQ(info.m_nVideoStream, 2);
    EXPECT_EQ(info.m_nAudioStream, 1);
    EXPECT_EQ(info.m_videoStreams.size(), 2u);
    EXPECT_EQ(info.m_audioStreams.size(), 1u);
    EXPECT_EQ(info.m_dwFlags, 0x13u);  // reported bits are kept
    ASSERT_NE(info.GetVideoStream(), nullptr);
    EXPECT_EQ(info.GetVideoStream()->m_nWidth, 1280);
}

TEST(MediaInfo, ResetCopyAndDuration)
{
    CMediaInfo info;
    // GetDurationMs drops the sub-millisecond part: 187250999 µs gives 187250 ms, not 187251.
    info.m_nDuration = 187250999;
    EXPECT_EQ(info.GetDurationMs(), 187250);
    AddStream(info, STREAM_VIDEO);
    AddStream(info, STREAM_AUDIO);
    info.ClassifyStreams();

    CMediaInfo copy(info);
    ASSERT_EQ(copy.m_videoStreams.size(), 1u);
    EXPECT_EQ(copy.m_videoStreams[0], copy.m_streams[0].get());  // refers to its own streams
    EXPECT_EQ(copy.m_audioStreams[0], copy.m_streams[1].get());

    // An index past the two streams makes GetVideoStream return null instead of indexing out of
    // range.
    info.m_nVideoStream = 7;
    EXPECT_EQ(info.GetVideoStream(), nullptr);
    info.Reset();
    EXPECT_TRUE(info.m_streams.empty());
    EXPECT_TRUE(info.m_videoStreams.empty());
    EXPECT_EQ(info.m_nVideoStream, -1);
    EXPECT_EQ(info.m_nAudioStream, -1);
    EXPECT_EQ(info.m_nDuration, 0);
    EXPECT_EQ(info.GetVideoStream(), nullptr);
}

}  // namespace
}  // namespace vorlix
