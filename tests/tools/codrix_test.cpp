/*
 * Exercises the frame-grabbing tool codrix in three ways: in process through CEncodeComponent, as
 * a separate process through RunTool, and as a long-lived worker behind CToolServer. The grab
 * tests check output sizes, that the result depends on the requested time, and byte-range input.
 * The process tests check exit codes, where 2 means a bad command line and 1 means the job cannot
 * be done, and that damaged media never crashes the tool. One test listens on a copy-data channel
 * to check the record posted to the callback window after each run. Each test works in its own
 * CScratchFolder.
 */
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "components/component_paths.h"
#include "components/encode_component.h"
#include "components/tool_server.h"
#include "imaging/image.h"
#include "platform/copydata_channel.h"
#include "test_files.h"
#include "tool_run.h"

namespace vorlix {
namespace {

using test::CScratchFolder;
using test::Fixture;
using test::ReadText;
using test::RunTool;

// One grab request and the JPEG dimensions it must yield; a width and height of 0 keep the source
// picture's size.
struct GRAB_CASE {
    const char* file;
    int32_t timeMs;
    int32_t width, height;  // asked for; 0 for the picture's own
    int32_t expectWidth, expectHeight;
};

TEST(Codrix, GrabsAFrameOfTheRightSize)
{
    // Only requested odd sizes are lowered: 321x241 gives 320x240, while odd.flv grabbed at its
    // own 65x47 keeps both odd dimensions.
    const GRAB_CASE cases[] = {
        {"clip.mp4", 1000, 0, 0, 128, 72},
        {"clip.webm", 1500, 0, 0, 128, 72},
        {"clip.flv", 0, 0, 0, 128, 72},
        {"odd.flv", 500, 0, 0, 65, 47},
        {"clip.mp4", 700, 64, 36, 64, 36},
        {"clip.mp4", 700, 321, 241, 320, 240},  // odd sizes are lowered by one
        // Past the end: the last frame there is.
        {"clip.webm", 3600000, 0, 0, 128, 72},
    };
    CScratchFolder dir;
    CEncodeComponent encoder;
    // The encoder path is resolved from the build's bin folder, so these tests do not depend on a
    // Components/ folder beside the test executable.
    encoder.Init(ResolveComponentPaths(VORLIX_BIN_DIR).encoder, 0);
    for (const GRAB_CASE& c : cases) {
        // The empty file is rewritten before every case, so each grab must replace an existing
        // output.
        std::string out = dir.Write("frame.jpg", "");  // exists, as a temporary file does
        ASSERT_EQ(encoder.ExtractFrame(Fixture(c.file), out, c.timeMs, c.width, c.height, "", nullptr), 0)
            << c.file << " at " << c.timeMs;
        CImage image;
        // Decoding the JPEG proves the output is a readable image, not just a file that exists.
        ASSERT_TRUE(image.Load(out)) << c.file;
        EXPECT_EQ(image.Width(), c.expectWidth) << c.file;
        EXPECT_EQ(image.Height(), c.expectHeight) << c.file;
    }
}

// testsrc draws a moving gradient: frames at different times differ.
TEST(Codrix, FrameDependsOnTheTime)
{
    CScratchFolder dir;
    CEncodeComponent encoder;
    encoder.Init(ResolveComponentPaths(VORLIX_BIN_DIR).encoder, 0);
    // Three separate outputs let the test compare files that were each written by their own call.
    std::string first = dir.Path() + "/a.jpg", later = dir.Path() + "/b.jpg", again = dir.Path() + "/c.jpg";
    ASSERT_EQ(encoder.ExtractFrame(Fixture("clip.mp4"), first, 0, 0, 0, "", nullptr), 0);
    ASSERT_EQ(encoder.ExtractFrame(Fixture("clip.mp4"), later, 1500, 0, 0, "", nullptr), 0);
    ASSERT_EQ(encoder.ExtractFrame(Fixture("clip.mp4"), again, 1500, 0, 0, "", nullptr), 0);
    // The bytes differ between 0 ms and 1500 ms but match for two grabs at 1500 ms, so the same
    // request must encode the same file.
    EXPECT_NE(ReadText(first), ReadText(later));
    EXPECT_EQ(ReadText(later), ReadText(again));
}

TEST(Codrix, ReadsByteRanges)
{
    CScratchFolder dir;
    std::string body = ReadText(Fixture("clip.webm"));
    // The clip sits after 333 padding bytes and is followed by "tail". Range "333:N" is
    // offset:length: for a 5000-byte body it covers bytes 333 to 5332 and leaves out the padding
    // and the tail.
    std::string container = dir.Write("container", std::string(333, 'J') + body + "tail");
    CEncodeComponent encoder;
    encoder.Init(ResolveComponentPaths(VORLIX_BIN_DIR).encoder, 0);
    std::string out = dir.Path() + "/frame.jpg";
    ASSERT_EQ(encoder.ExtractFrame(container, out, 500, 0, 0, "", nullptr,
                                   {"-range", "333:" + std::to_string(body.size())}),
              0);
    CImage image;
    ASSERT_TRUE(image.Load(out));
    EXPECT_EQ(image.Width(), 128);
}

TEST(Codrix, ConvenienceEntryNeedsTheOutput)
{
    // The test executable has no Components/ beside it: the bare name fails.
    CScratchFolder dir;
    // Only the unresolved bare name is expected to fail with -1; when ComponentPaths() yields a
    // full path, the test asserts nothing.
    if (ComponentPaths().encoder == "codrix") {
        EXPECT_EQ(ExtractFrame(Fixture("clip.mp4"), dir.Path() + "/x.jpg", 0, 0, 0, "", nullptr), -1);
    }
}

TEST(Codrix, PostsToItsCallbackWindowWhenDone)
{
    CScratchFolder dir;
    std::mutex mutex;
    std::vector<COPYDATA_RECORD> posted;
    CCopyDataListener window;
    // The id is built from the process id, so concurrently running test processes listen on
    // different ids.
    uint64_t id = (static_cast<uint64_t>(getpid()) << 8) + 7;
    // The callback runs on the listener's thread, so every access to posted goes through the
    // mutex.
    ASSERT_TRUE(window.Listen(id, [&](const COPYDATA_RECORD& r) {
        std::lock_guard<std::mutex> lock(mutex);
        posted.push_back(r);
        return int64_t{0};
    }));
    struct CASE {
        const char* input;
        int64_t exitCode;
    } cases[] = {{"clip.mp4", 0}, {"tone.wav", 1}};
    for (const CASE& c : cases) {
        test::TOOL_RESULT r = RunTool("codrix", {"-i", Fixture(c.input), "-y", dir.Path() + "/f.jpg",
                                                 "-callbackwindow", std::to_string(id), "-context", "-12345"});
        EXPECT_EQ(r.code, c.exitCode) << c.input;
    }
    // A post is handled after the poster has gone: give the listener a moment.
    for (int i = 0; i < 100; ++i) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (posted.size() >= 2)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    window.Close();
    ASSERT_EQ(posted.size(), 2u);
    // Records are matched to cases by index, so they must arrive in run order, with each run's
    // exit code in wParam.
    for (size_t i = 0; i < posted.size(); ++i) {
        EXPECT_EQ(posted[i].message, 0x0401u);
        EXPECT_EQ(posted[i].wParam, cases[i].exitCode);
        EXPECT_EQ(posted[i].lParam, -12345);
        EXPECT_TRUE(posted[i].data.empty());
    }
}

struct REFUSAL {
    const char* name;
    std::vector<std::string> args;
    int code;  // 2 a bad command line, 1 cannot do it
};

// As the extraction worker, codrix answers each request with the exit code
// the tool named would have had, and writes what that tool writes.
TEST(Codrix, ServesProbesAndGrabsInOneProcess)
{
    CScratchFolder dir;
    const COMPONENT_PATHS paths = ResolveComponentPaths(VORLIX_BIN_DIR);
    const std::string probe = paths.probe, encoder = paths.encoder;
    // Each request is the command line of the tool it imitates, together with that tool's expected
    // exit code.
    const struct {
        std::vector<std::string> args;
        int code;
        const char* output;  // written by the request, or nullptr
    } requests[] = {
        {{probe, Fixture("clip.mp4"), "-o", dir.Path() + "/a.xml"}, 0, "a.xml"},
        {{encoder, "-i", Fixture("clip.webm"), "-ss", "1", "-s", "64x36", "-y", dir.Path() + "/a.jpg"}, 0, "a.jpg"},
        {{encoder, "-i", Fixture("clip.webm"), "-vf", "x", dir.Path() + "/b.jpg"}, 2, nullptr},
        {{probe, dir.Write("junk", std::string(300, '\x01')), "-o", dir.Path() + "/b.xml"}, 1, nullptr},
        {{"/bin/ls", "-l"}, 2, nullptr},
        {{probe, "--help"}, 0, nullptr},
        {{probe, Fixture("tone.mp3"), "-o", dir.Path() + "/c.xml"}, 0, "c.xml"},
    };
    // One worker process serves all requests. IsRunning after each request shows that refusals and
    // an unknown program such as /bin/ls, answered with 2, do not end it.
    CToolServer server({encoder, "-serve"});
    for (const auto& r : requests) {
        EXPECT_EQ(server.Run(r.args, nullptr), r.code) << test::Shown(r.args);
        EXPECT_TRUE(server.IsRunning());
        if (r.output) {
            EXPECT_FALSE(ReadText(dir.Path() + "/" + r.output).empty()) << r.output;
        }
    }
    CImage frame;
    // a.jpg was asked for at 64x36. c.xml, probed last, shows the worker still produces full probe
    // output after the earlier failures.
    ASSERT_TRUE(frame.Load(dir.Path() + "/a.jpg"));
    EXPECT_EQ(frame.Width(), 64);
    EXPECT_NE(ReadText(dir.Path() + "/c.xml").find("MediaInfo"), std::string::npos);
}

TEST(Codrix, RefusesWhatItCannotDo)
{
    CScratchFolder dir;
    std::string clip = Fixture("clip.mp4");
    std::string out = dir.Path() + "/out.jpg";
    // The target exists and no -y is given, so the tool must refuse with 1 and leave "keep me"
    // untouched, as checked after the loop.
    std::string existing = dir.Write("existing.jpg", "keep me");
    const REFUSAL cases[] = {
        {"video filter", {"-i", clip, "-vf", "\"hflip\"", "-y", out}, 2},
        {"other container", {"-i", clip, "-f", "mp4", "-y", out}, 2},
        {"several frames", {"-i", clip, "-vframes", "2", "-y", out}, 2},
        {"audio codec", {"-i", clip, "-acodec", "aac", "-y", out}, 2},
        {"second input", {"-i", clip, "-i", clip, "-y", out}, 2},
        {"bad size", {"-i", clip, "-s", "0x10", "-y", out}, 2},
        {"bad time", {"-i", clip, "-ss", "-5", "-y", out}, 2},
        {"missing value", {"-i", clip, "-y", out, "-ss"}, 2},
        {"no output", {"-i", clip, "-y"}, 2},
        {"audio only", {"-i", Fixture("tone.ogg"), "-y", out}, 1},
        {"missing input", {"-i", dir.Path() + "/none", "-y", out}, 1},
        {"no consent to replace", {"-i", clip, existing}, 1},
    };
    for (const REFUSAL& c : cases) {
        test::TOOL_RESULT r = RunTool("codrix", c.args);
        // exited must hold as well as the code, so a crash cannot pass as an expected exit value.
        EXPECT_TRUE(r.exited) << c.name;
        EXPECT_EQ(r.code, c.code) << c.name;
    }
    EXPECT_EQ(RunTool("codrix", {"--help"}).code, 0);
    EXPECT_EQ(ReadText(existing), "keep me");
}

TEST(Codrix, SurvivesDamagedMedia)
{
    CScratchFolder dir;
    std::string out = dir.Path() + "/out.jpg";
    for (const char* file : {"clip.mp4", "clip.webm", "clip.flv"}) {
        std::vector<std::string> variants = test::DamagedCopies(ReadText(Fixture(file)), 11, 3, 32);
        for (size_t i = 0; i < variants.size(); ++i) {
            // Each variant overwrites the same "damaged" file before it is grabbed.
            std::string input = dir.Write("damaged", variants[i]);
            test::TOOL_RESULT r = RunTool("codrix", {"-i", input, "-ss", "0:00:01.000", "-y", out});
            EXPECT_TRUE(r.exited) << file << " variant " << i;
            // Only 0 or 1 is accepted: damaged input may fail, but it must never be reported as a
            // bad command line.
            EXPECT_TRUE(r.code == 0 || r.code == 1) << file << " variant " << i << " code " << r.code;
        }
    }
}

}  // namespace
}  // namespace vorlix
