/*
 * Tests the probe tool sondrix, both through CProbeComponent and as a separate process. MEDIA
 * lists what each fixture must report, and CheckInfo compares a parsed CMediaInfo against one
 * entry, skipping stream checks for streams that were not found. The tests cover single and split
 * byte ranges, tag reading, the Load entry point that relies on the component path, and refusal
 * exit codes: 2 for a bad command line, 1 for input or output the tool cannot use. Damaged copies
 * of every fixture must either fail with 1 or produce XML that Parse accepts.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "components/component_paths.h"
#include "components/media_info_document.h"
#include "components/probe_component.h"
#include "test_files.h"
#include "tool_run.h"

namespace vorlix {
namespace {

using test::CScratchFolder;
using test::Fixture;
using test::ReadText;
using test::RunTool;

// Zeros and empty strings stand for a stream the fixture does not have; those fields are only
// compared when CheckInfo finds that stream.
struct PROBE_EXPECT {
    const char* file;
    const char* format;  // contained in the container name
    uint32_t flags;      // after classification
    int32_t width, height;
    const char* videoCodec;
    int32_t channels, sampleRate;
    const char* audioCodec;
    int64_t durationMs;
    const char* title;
};

const PROBE_EXPECT MEDIA[] = {
    {"clip.mp4", "mp4", MEDIA_HAS_VIDEO | MEDIA_HAS_AUDIO, 128, 72, "h264", 1, 8000, "aac", 2000, "Test Tone"},
    {"clip.webm", "webm", MEDIA_HAS_VIDEO, 128, 72, "vp9", 0, 0, "", 2000, ""},
    {"clip.flv", "flv", MEDIA_HAS_VIDEO | MEDIA_HAS_AUDIO, 128, 72, "flv1", 1, 11025, "mp3", 1100, ""},
    {"tone.mp3", "mp3", MEDIA_HAS_AUDIO, 0, 0, "", 1, 8000, "mp3", 1000, "Test Tone"},
    {"tone.wav", "wav", MEDIA_HAS_AUDIO, 0, 0, "", 1, 8000, "pcm_u8", 1000, ""},
    {"tone.ogg", "ogg", MEDIA_HAS_AUDIO, 0, 0, "", 1, 8000, "vorbis", 1000, "Test Tone"},
};

void CheckInfo(const PROBE_EXPECT& e, const CMediaInfo& info)
{
    SCOPED_TRACE(e.file);
    // The test matches a substring, because a container name can list several formats.
    EXPECT_NE(info.m_strFormat.find(e.format), std::string::npos) << info.m_strFormat;
    // Only the video and audio bits are compared, so other flag bits never affect the result.
    EXPECT_EQ(info.m_dwFlags & (MEDIA_HAS_VIDEO | MEDIA_HAS_AUDIO), e.flags);
    // Compressed audio may end a frame early or late.
    EXPECT_NEAR(static_cast<double>(info.GetDurationMs()), static_cast<double>(e.durationMs), 200.0);
    EXPECT_EQ(info.m_nStreams, static_cast<int32_t>(info.m_streams.size()));
    if (const CStreamInfo* video = info.GetVideoStream()) {
        EXPECT_EQ(video->m_nWidth, e.width);
        EXPECT_EQ(video->m_nHeight, e.height);
        EXPECT_EQ(video->m_strFormat, e.videoCodec);
        // Every video fixture must report a 16:9 aspect and an integer frame rate of 10. std::max
        // keeps a zero denominator from dividing by zero.
        EXPECT_EQ(video->m_nAspectNum, 16);
        EXPECT_EQ(video->m_nAspectDen, 9);
        EXPECT_EQ(video->m_nFrameRateNum / std::max(video->m_nFrameRateDen, 1), 10);
    }
    // An audio stream index of -1 means the file has no audio, so the audio checks are skipped.
    if (info.m_nAudioStream >= 0) {
        const CStreamInfo& audio = *info.m_streams[info.m_nAudioStream];
        EXPECT_EQ(audio.m_nChannels, e.channels);
        EXPECT_EQ(audio.m_nSampleRate, e.sampleRate);
        EXPECT_EQ(audio.m_strFormat, e.audioCodec);
    }
    EXPECT_EQ(info.m_meta.m_strTitle, e.title);
}

CProbeComponent BuiltProbe()
{
    CProbeComponent probe;
    // The probe path is resolved from the build's bin folder, unlike Load, which uses the default
    // component paths.
    probe.SetPath(ResolveComponentPaths(VORLIX_BIN_DIR).probe);
    return probe;
}

TEST(Sondrix, ProbesEachFixture)
{
    CProbeComponent probe = BuiltProbe();
    for (const PROBE_EXPECT& e : MEDIA) {
        CMediaInfo info;
        // Probe returns 0 once it has filled info.
        ASSERT_EQ(probe.Probe(Fixture(e.file), info, nullptr), 0) << e.file;
        CheckInfo(e, info);
    }
}

TEST(Sondrix, TagsOfTheFile)
{
    CProbeComponent probe = BuiltProbe();
    CMediaInfo info;
    ASSERT_EQ(probe.Probe(Fixture("tone.mp3"), info, nullptr), 0);
    EXPECT_EQ(info.m_meta.m_strAuthor, "Vorlix");
    EXPECT_EQ(info.m_meta.m_strAlbum, "Fixtures");
    EXPECT_EQ(info.m_meta.m_strGenre, "Test");
    EXPECT_EQ(info.m_meta.m_nYear, 2011u);
    EXPECT_EQ(info.m_meta.m_nTrack, 3u);
}

// The media stored inside a bigger file, as a cache container keeps it.
std::string Embed(const CScratchFolder& dir, const std::string& media, size_t before, size_t after)
{
    std::string body = ReadText(Fixture(media));
    // The media is padded with 'J' before and 'K' after, so only a correctly applied range yields
    // valid media.
    return dir.Write("container", std::string(before, 'J') + body + std::string(after, 'K'));
}

TEST(Sondrix, ReadsByteRanges)
{
    CScratchFolder dir;
    CProbeComponent probe = BuiltProbe();
    for (const PROBE_EXPECT& e : MEDIA) {
        size_t size = ReadText(Fixture(e.file)).size();
        std::string container = Embed(dir, e.file, 1000, 777);
        // Worked example: a 3000-byte body gives split 1000. The two ranges are then "1000:3000"
        // and "1000:1000,2000:2000", and both cover the same 3000 body bytes.
        size_t split = size / 3;
        // One range, then the body in two pieces with a gap between them.
        const std::string one = "1000:" + std::to_string(size);
        const std::string two = "1000:" + std::to_string(split) + "," + std::to_string(1000 + split) + ":" +
                          std::to_string(size - split);
        for (const std::string& extra : {one, two}) {
            CMediaInfo info;
            ASSERT_EQ(probe.Probe(container, info, nullptr, {"-range", extra}), 0) << e.file << " " << extra;
            CheckInfo(e, info);
            // m_nSize must be the size of the selected bytes, not of the whole container.
            EXPECT_EQ(info.m_nSize, static_cast<int64_t>(size));
        }
    }
}

TEST(Sondrix, LoadUsesTheProbeBesideTheProgram)
{
    // The test executable is not beside Components/: the bare name fails.
    CMediaInfo info;
    // Starting from a nonzero duration shows whether Load clears info before it probes.
    info.m_nDuration = 5;
    EXPECT_EQ(Load(info, Fixture("clip.mp4"), nullptr), ComponentPaths().probe == "sondrix" ? -1 : 0);
    if (ComponentPaths().probe == "sondrix") {
        EXPECT_EQ(info.m_nDuration, 0);  // reset before probing
    }
}

struct REFUSAL {
    const char* name;
    std::vector<std::string> args;  // "IN" and "OUT" are replaced
    int code;                       // 2 a bad command line, 1 cannot do it
};

TEST(Sondrix, RefusesBadArgumentsAndNonMedia)
{
    CScratchFolder dir;
    std::string text = dir.Write("notes.txt", "just some words, nothing to play\n");
    std::string empty = dir.Write("empty", "");
    std::string fifo = dir.Path() + "/fifo";
    // The fifo has no writer; the test expects exit 1 rather than a hang.
    mkfifo(fifo.c_str(), 0600);
    std::string out = dir.Path() + "/out.xml";
    std::string clip = Fixture("clip.mp4");
    const REFUSAL cases[] = {
        {"no output", {clip}, 2},
        {"no input", {"-o", out}, 2},
        {"unknown option", {clip, "-o", out, "-x"}, 2},
        {"two inputs", {clip, clip, "-o", out}, 2},
        {"bad range", {clip, "-o", out, "-range", "10:x"}, 2},
        {"empty range list", {clip, "-o", out, "-range", ""}, 2},
        {"range past the end", {clip, "-o", out, "-range", "900000:10"}, 1},
        {"missing file", {dir.Path() + "/nothing", "-o", out}, 1},
        {"folder", {dir.Path(), "-o", out}, 1},
        {"fifo is never read", {fifo, "-o", out}, 1},
        {"empty file", {empty, "-o", out}, 1},
        {"text", {text, "-o", out}, 1},
        {"unwritable output", {clip, "-o", dir.Path() + "/no/such/folder.xml"}, 1},
    };
    for (const REFUSAL& c : cases) {
        test::TOOL_RESULT r = RunTool("sondrix", c.args);
        EXPECT_TRUE(r.exited) << c.name;
        EXPECT_EQ(r.code, c.code) << c.name;
    }
    EXPECT_EQ(RunTool("sondrix", {"--help"}).code, 0);
}

// Truncated and damaged copies of every fixture: the probe may describe what
// is left or refuse it, but never crash.
TEST(Sondrix, SurvivesDamagedMedia)
{
    CScratchFolder dir;
    std::string out = dir.Path() + "/out.xml";
    for (const PROBE_EXPECT& e : MEDIA) {
        // Every variant is written to the same "damaged" file and probed into the same out.xml.
        std::vector<std::string> variants = test::DamagedCopies(ReadText(Fixture(e.file)), 7, 2, 24);
        for (size_t i = 0; i < variants.size(); ++i) {
            std::string input = dir.Write("damaged", variants[i]);
            test::TOOL_RESULT r = RunTool("sondrix", {input, "-o", out});
            EXPECT_TRUE(r.exited) << e.file << " variant " << i;
            EXPECT_TRUE(r.code == 0 || r.code == 1) << e.file << " variant " << i << " code " << r.code;
            CMediaInfo info;
            if (r.code == 0) {
                // Exit 0 means the tool wrote XML, and Parse must then accept that XML.
                EXPECT_EQ(Parse(info, out), 0) << e.file << " variant " << i;
            }
        }
    }
}

}  // namespace
}  // namespace vorlix
