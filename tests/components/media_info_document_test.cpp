/*
 * Tests Parse, which reads a MediaInfo XML document from a file path into a CMediaInfo and returns
 * 0 on success or -1 on failure. Each table case is written to a fresh scratch file and parsed
 * into an info whose duration was preset to 99. The optional check then inspects the fields.
 * Separate tests cover unreadable paths and calling ClassifyStreams on a document with no streams.
 */
#include <functional>
#include <gtest/gtest.h>

#include "components/media_info_document.h"
#include "test_files.h"

namespace vorlix {
namespace {

using test::CScratchFolder;

// One table row: the XML text, the Parse result it must give, and a check that runs only when it
// is non-null.
struct DOCUMENT_CASE {
    const char* name;
    const char* xml;
    int expected;
    std::function<void(const CMediaInfo&)> check;
};

// File-level attributes of every kind, including a size above 2^32 and a negative start time. It
// has two Stream elements separated by an unknown Note element. Audio attributes sit on the video
// stream and a resolution sits on the audio stream. The metadata has an empty Title, no Genre and
// a CDATA Album.
const char* const SPEC_STREAM =
    "<?xml version=\"1.0\"?>\n<MediaInfo><File Type=\"3\" Flags=\"16\" Format=\"mov,mp4\" Size=\"5000000000\" "
    "StartTime=\"-1\" Duration=\"12345678\" BitRate=\"800000\" Streams=\"7\"><Streams>"
    "<Stream Type=\"1\" Flags=\"1\" Format=\"h264\" StartTime=\"0\" Duration=\"12000000\" Frames=\"360\" "
    "BitRate=\"700000\" Resolution=\"1280x720\" Aspect=\"16/9\" FrameRate=\"30000/1001\" Channels=\"6\"/>"
    "<Note/>"
    "<Stream Type=\"2\" Format=\"aac\" Channels=\"2\" SampleRate=\"44100\" Resolution=\"9x9\"/>"
    "</Streams><MetaData Year=\"2009\" Track=\"4\"><Title></Title><Author>Someone</Author>"
    "<Album><![CDATA[A & B]]></Album></MetaData></File></MediaInfo>";

TEST(MediaInfoDocument, Parse)
{
    const DOCUMENT_CASE cases[] = {
        {"full document", SPEC_STREAM, 0,
         [](const CMediaInfo& info) {
             EXPECT_EQ(info.m_nType, 3);
             EXPECT_EQ(info.m_dwFlags, 16u);
             EXPECT_EQ(info.m_strFormat, "mov,mp4");
             EXPECT_EQ(info.m_nSize, 5000000000LL);
             EXPECT_EQ(info.m_nStartTime, -1);
             EXPECT_EQ(info.m_nDuration, 12345678);
             EXPECT_EQ(info.m_nBitRate, 800000);
             EXPECT_EQ(info.m_nStreams, 7);  // not checked against the elements
             // Only Stream elements become streams; the Note between them is skipped.
             ASSERT_EQ(info.m_streams.size(), 2u);
             const CStreamInfo& v = *info.m_streams[0];
             EXPECT_EQ(v.m_strFormat, "h264");
             EXPECT_EQ(v.m_nFrames, 360);
             EXPECT_EQ(v.m_nBitRate, 700000);
             EXPECT_EQ(v.m_nWidth, 1280);
             EXPECT_EQ(v.m_nHeight, 720);
             // "16/9" is split at the slash into numerator 16 and denominator 9, as the frame rate
             // 30000/1001 is.
             EXPECT_EQ(v.m_nAspectNum, 16);
             EXPECT_EQ(v.m_nAspectDen, 9);
             EXPECT_EQ(v.m_nFrameRateNum, 30000);
             EXPECT_EQ(v.m_nFrameRateDen, 1001);
             EXPECT_EQ(v.m_nChannels, 0);  // audio attributes only on audio streams
             const CStreamInfo& a = *info.m_streams[1];
             EXPECT_EQ(a.m_nChannels, 2);
             EXPECT_EQ(a.m_nSampleRate, 44100);
             // The "9x9" resolution on the type-2 stream is ignored, mirroring the channel rule
             // for video streams.
             EXPECT_EQ(a.m_nWidth, 0);
             EXPECT_EQ(info.m_meta.m_nYear, 2009u);
             EXPECT_EQ(info.m_meta.m_nTrack, 4u);
             EXPECT_EQ(info.m_meta.m_strTitle, "");
             EXPECT_EQ(info.m_meta.m_strAuthor, "Someone");
             // CDATA text is taken literally, so the ampersand comes through as written.
             EXPECT_EQ(info.m_meta.m_strAlbum, "A & B");
             EXPECT_EQ(info.m_meta.m_strGenre, "");
         }},
        {"no streams", "<MediaInfo><File Format=\"mp3\"/></MediaInfo>", 0,
         [](const CMediaInfo& info) {
             EXPECT_TRUE(info.m_streams.empty());
             EXPECT_EQ(info.m_strFormat, "mp3");
             EXPECT_EQ(info.m_nDuration, 99);  // missing attribute keeps the value it had
         }},
        {"partial and bad pairs",
         "<MediaInfo><File><Streams><Stream Type=\"1\" Resolution=\"640\" Aspect=\"abc\" FrameRate=\"25/x\"/>"
         "</Streams></File></MediaInfo>",
         0,
         [](const CMediaInfo& info) {
             ASSERT_EQ(info.m_streams.size(), 1u);
             // "640" has no second half: width 640, height 0. "abc" gives no number, so the
             // numerator is 0. "25/x" keeps 25 and leaves the denominator 0.
             EXPECT_EQ(info.m_streams[0]->m_nWidth, 640);
             EXPECT_EQ(info.m_streams[0]->m_nHeight, 0);
             EXPECT_EQ(info.m_streams[0]->m_nAspectNum, 0);
             EXPECT_EQ(info.m_streams[0]->m_nFrameRateNum, 25);
             EXPECT_EQ(info.m_streams[0]->m_nFrameRateDen, 0);
         }},
        {"no File", "<MediaInfo/>", -1, nullptr},
        {"wrong root", "<mediainfo><File/></mediainfo>", -1, nullptr},
        {"malformed", "<MediaInfo><File Format=\"x\"></MediaInfo>", -1, nullptr},
        {"empty", "", -1, nullptr},
    };
    for (const DOCUMENT_CASE& c : cases) {
        CScratchFolder dir;
        CMediaInfo info;
        // Preset so the "no streams" case can show that an absent Duration leaves the field alone.
        info.m_nDuration = 99;
        EXPECT_EQ(Parse(info, dir.Write("doc.xml", c.xml)), c.expected) << c.name;
        if (c.check)
            c.check(info);
    }
}

TEST(MediaInfoDocument, MissingFileOrPath)
{
    CMediaInfo info;
    // An empty path and a path that does not exist both fail like a bad document.
    EXPECT_EQ(Parse(info, ""), -1);
    EXPECT_EQ(Parse(info, "/nonexistent/doc.xml"), -1);
}

TEST(MediaInfoDocument, ClassificationOfADocumentWithoutStreams)
{
    CScratchFolder dir;
    CMediaInfo info;
    ASSERT_EQ(Parse(info, dir.Write("doc.xml", "<MediaInfo><File Flags=\"4\"/></MediaInfo>")), 0);
    // With no streams, classification keeps the parsed flag value 4 and finds no video stream.
    info.ClassifyStreams();
    EXPECT_EQ(info.m_dwFlags, 4u);
    EXPECT_EQ(info.GetVideoStream(), nullptr);
}

}  // namespace
}  // namespace vorlix
