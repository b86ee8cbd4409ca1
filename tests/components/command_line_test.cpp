/*
 * Pins the argument lists the components build for their external tools. CCommandLine's joining
 * rules come first, then the number formatters under a comma-decimal locale. For the encoder, a
 * table sets one option at a time on fresh defaults, a second test sets them all to fix their
 * order, and frame grabs and probe calls are checked as whole rendered lines. EncoderLine removes
 * the run-dependent context item before comparing.
 */
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <locale.h>
#include <gtest/gtest.h>

#include "components/command_line.h"
#include "components/encode_component.h"
#include "components/play_component.h"
#include "components/probe_component.h"
#include "core/model/media_info.h"
#include "test_files.h"

namespace vorlix {
namespace {

using test::Shown;

// Empty and null arguments are refused with -1 and leave no item. An option whose value is empty
// or whose format is null adds its name alone, and a null name adds the value alone, blank and
// all, as one item.
TEST(CommandLine, ArgumentsAreJoinedByOneBlankAndEmptyOnesAreSkipped)
{
    CCommandLine line;
    EXPECT_EQ(line.AddArg(""), -1);
    EXPECT_EQ(line.AddArg(static_cast<const char*>(nullptr)), -1);
    line.AddArg("a");
    line.AddOption("-x", "%s", "");        // empty value: the name alone
    line.AddOption("-q", nullptr);         // no format: the name alone
    line.AddOption(nullptr, "%s", "/with blank/f");
    line.AddPair("-o", "out");
    EXPECT_EQ(line.Args(), (std::vector<std::string>{"a", "-x", "-q", "/with blank/f", "-o", "out"}));
}

// Under a comma-decimal locale (de_DE, built for this test) every number of
// the media texts and of the tools' lines keeps its full stop.
TEST(CommandLine, NumbersIgnoreTheLocale)
{
    test::CScratchFolder dir;
    // Compiles the German locale into a scratch folder, since the system may not ship it; LOCPATH
    // is set only around newlocale, so later lookups go back to the system locales.
    const std::string build = "localedef -c -i de_DE -f UTF-8 '" + dir.Path() + "/de_DE.UTF-8' >/dev/null 2>&1";
    std::system(build.c_str());
    setenv("LOCPATH", dir.Path().c_str(), 1);
    const locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
    unsetenv("LOCPATH");
    ASSERT_TRUE(german) << "localedef and the locales package are needed";
    // uselocale switches only this thread, and the snprintf probe proves the switch took hold;
    // without it the checks below could pass under a full-stop locale.
    const locale_t previous = uselocale(german);
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the locale is in force";

    // 30000/1001 is 29.97003; the expected text shows the formatted 29.970 with its trailing zero
    // dropped.
    EXPECT_EQ(FormatRatio(30000, 1001, "%.3f"), "29.97");
    EXPECT_EQ(FormatFrameRate(30000, 1001, "%.3f", true, false), "29.97 fps");
    // 1500 comes out as 1.5 kbps here, and as 1.500 seconds in FormatTime.
    EXPECT_EQ(FormatBitRate(1500, "%.1f", true, false), "1.5 kbps");
    EXPECT_EQ(FormatTime(1500, true, true, false), "1.500");
    ENCODE_OPTIONS options;
    options.volumePercent = 150;
    EXPECT_EQ(AudioFilterChain(options), "volume=1.50");
    CPlayComponent player;
    PLAY_REQUEST request;
    // An audio trim of 1500 must appear as the filter item atrim=1.500000, seconds with six
    // decimals.
    request.audioTrim = 1500;
    const std::vector<std::string> args = player.BuildCommandLine(request);
    EXPECT_NE(std::find(args.begin(), args.end(), "atrim=1.500000"), args.end()) << Shown(args);

    // The previous locale is restored before freeing, because freeing a locale the thread still
    // uses is undefined.
    uselocale(previous);
    freelocale(german);
}

TEST(CommandLine, TimeArgumentsAlwaysHaveHours)
{
    // 3723004 ms is 1 h, 2 min, 3 s and 4 ms, giving 1:02:03.004; the hours field stays even when
    // zero.
    EXPECT_EQ(FormatTimeArg(5000), "0:00:05.000");
    EXPECT_EQ(FormatTimeArg(3723004), "1:02:03.004");
}

// Builds an encoder with a fixed tool path and lets setUp change it. It returns the rendered line
// without its final context item, which holds the encoder's own address and so differs between
// runs.
std::string EncoderLine(const std::function<void(CEncodeComponent&)>& setUp)
{
    CEncodeComponent encoder;
    encoder.Init("/opt/v/Components/codrix", 0);
    setUp(encoder);
    std::string line = Shown(encoder.BuildCommandLine());
    std::string context = " -context " + std::to_string(reinterpret_cast<intptr_t>(&encoder));
    // The context item must come last; otherwise cutting the suffix would remove the wrong text.
    EXPECT_TRUE(line.ends_with(context)) << line;
    return line.substr(0, line.size() - context.size());
}

// One case of the option table: a name for failure messages, a change to the default options, and
// the text expected on each side of -y.
struct ENCODER_ROW {
    const char* name;
    std::function<void(ENCODE_OPTIONS&)> set;
    const char* between;  // what stands between the path and "-y"
    const char* after;    // what follows "-y"
};

TEST(EncoderCommandLine, EachRowOfTheTable)
{
    // Rows with empty fragments show settings that emit nothing: threads without flags set to 1, a
    // rate or size with only one half, an incomplete second map, and a crop with any value at 0.
    const ENCODER_ROW rows[] = {
        {"defaults", [](ENCODE_OPTIONS&) {}, "", ""},
        {"threads with flag", [](ENCODE_OPTIONS& o) { o.flags = 1; o.threads = 4; }, " -threads 4", ""},
        {"threads without flag", [](ENCODE_OPTIONS& o) { o.threads = 4; }, "", ""},
        {"bufsize", [](ENCODE_OPTIONS& o) { o.bufSize = 1000; }, " -bufsize 1000", ""},
        {"input rate", [](ENCODE_OPTIONS& o) { o.inRateNum = 25; o.inRateDen = 1; }, " -r 25/1", ""},
        {"input rate half set", [](ENCODE_OPTIONS& o) { o.inRateNum = 25; }, "", ""},
        {"input quoted", [](ENCODE_OPTIONS& o) { o.input = "/a b/c.mp4"; }, " -i \"/a b/c.mp4\"", ""},
        {"second input with offset",
         [](ENCODE_OPTIONS& o) { o.input2 = "/two.wav"; o.input2Offset = 1500; },
         " -itsoffset 0:00:01.500 -i /two.wav", ""},
        {"second input", [](ENCODE_OPTIONS& o) { o.input2 = "/two.wav"; }, " -i /two.wav", ""},
        {"maps", [](ENCODE_OPTIONS& o) { o.map1File = 0; o.map1Stream = 0; o.map2File = 1; o.map2Stream = 0; },
         " -map 0:0 -map 1:0", ""},
        {"maps incomplete", [](ENCODE_OPTIONS& o) { o.map1File = 0; o.map1Stream = 0; o.map2File = 1; }, "", ""},
        {"start", [](ENCODE_OPTIONS& o) { o.start = 61001; }, " -ss 0:01:01.001", ""},
        {"duration", [](ENCODE_OPTIONS& o) { o.duration = 3600000; }, " -t 1:00:00.000", ""},
        {"size limit", [](ENCODE_OPTIONS& o) { o.maxSize = 5000000000LL; }, " -fs 5000000000", ""},
        {"target", [](ENCODE_OPTIONS& o) { o.target = "vcd"; }, " -target vcd", ""},
        {"format", [](ENCODE_OPTIONS& o) { o.format = "image2"; }, " -f image2", ""},
        {"loop", [](ENCODE_OPTIONS& o) { o.loop = 0; }, " -loop 0", ""},
        {"no video skips the video items",
         [](ENCODE_OPTIONS& o) {
             // ENCODE_NO_STREAM wins over every other video setting here, forced quality and flip
             // included, so only -vn is written.
             o.videoFlags = ENCODE_NO_STREAM | ENCODE_FORCE_QUALITY;
             o.videoCodec = "mjpeg";
             o.width = 320; o.height = 240; o.frames = 1; o.hFlip = 1;
         },
         " -vn", ""},
        {"video codec", [](ENCODE_OPTIONS& o) { o.videoCodec = "mjpeg"; }, " -vcodec mjpeg", ""},
        {"size", [](ENCODE_OPTIONS& o) { o.width = 320; o.height = 240; }, " -s 320x240", ""},
        {"width alone", [](ENCODE_OPTIONS& o) { o.width = 320; }, "", ""},
        {"aspect", [](ENCODE_OPTIONS& o) { o.aspectNum = 16; o.aspectDen = 9; }, " -aspect 16:9", ""},
        {"rate", [](ENCODE_OPTIONS& o) { o.rateNum = 30000; o.rateDen = 1001; }, " -r 30000/1001", ""},
        {"video bit rate", [](ENCODE_OPTIONS& o) { o.videoBitRate = 500000; }, " -b:v 500000", ""},
        {"forced video quality", [](ENCODE_OPTIONS& o) { o.videoFlags = ENCODE_FORCE_QUALITY; }, " -q:v 0", ""},
        {"video quality", [](ENCODE_OPTIONS& o) { o.videoQuality = 5; }, " -q:v 5", ""},
        {"frames", [](ENCODE_OPTIONS& o) { o.frames = 1; }, " -vframes 1", ""},
        {"video preset", [](ENCODE_OPTIONS& o) { o.videoPreset = "/p/x.ffpreset"; }, " -vpre /p/x.ffpreset", ""},
        {"all picture filters",
         [](ENCODE_OPTIONS& o) {
             // Filters are chained in a fixed order, crop first with width and height before x and
             // y, and rotate 90 maps to transpose=1.
             o.cropX = 1; o.cropY = 2; o.cropWidth = 30; o.cropHeight = 40;
             o.rotate = 90; o.hFlip = o.vFlip = o.gray = o.negate = 1;
         },
         " -vf crop=30:40:1:2,transpose=1,hflip,vflip,hue=s=0,negate", ""},
        {"crop needs all four above 0",
         [](ENCODE_OPTIONS& o) { o.cropX = 0; o.cropY = 2; o.cropWidth = 30; o.cropHeight = 40; }, "", ""},
        {"rotate 180", [](ENCODE_OPTIONS& o) { o.rotate = 180; }, " -vf transpose=2,transpose=2", ""},
        {"rotate 270", [](ENCODE_OPTIONS& o) { o.rotate = 270; }, " -vf transpose=2", ""},
        {"no audio skips the audio items",
         [](ENCODE_OPTIONS& o) {
             // Likewise for audio: the flag drops codec, channels, forced quality and the volume
             // filter, leaving -an.
             o.audioFlags = ENCODE_NO_STREAM | ENCODE_FORCE_QUALITY;
             o.audioCodec = "aac"; o.channels = 2; o.volumePercent = 50;
         },
         " -an", ""},
        {"audio codec", [](ENCODE_OPTIONS& o) { o.audioCodec = "aac"; }, " -acodec aac", ""},
        {"channels", [](ENCODE_OPTIONS& o) { o.channels = 2; }, " -ac 2", ""},
        {"sample rate", [](ENCODE_OPTIONS& o) { o.sampleRate = 44100; }, " -ar 44100", ""},
        {"audio bit rate", [](ENCODE_OPTIONS& o) { o.audioBitRate = 128000; }, " -b:a 128000", ""},
        {"volume", [](ENCODE_OPTIONS& o) { o.volume = 512; }, " -vol 512", ""},
        {"forced audio quality", [](ENCODE_OPTIONS& o) { o.audioFlags = ENCODE_FORCE_QUALITY; }, " -q:a 0", ""},
        {"audio quality", [](ENCODE_OPTIONS& o) { o.audioQuality = 3; }, " -q:a 3", ""},
        {"audio preset", [](ENCODE_OPTIONS& o) { o.audioPreset = "/p/a.ffpreset"; }, " -apre /p/a.ffpreset", ""},
        {"volume filter", [](ENCODE_OPTIONS& o) { o.volumePercent = 150; }, " -af volume=1.50", ""},
        {"extra", [](ENCODE_OPTIONS& o) { o.extra = {"-range", "0:10,20:5"}; }, " -range 0:10,20:5", ""},
        {"output quoted", [](ENCODE_OPTIONS& o) { o.output = "/t/o u.jpg"; }, "", " \"/t/o u.jpg\""},
    };
    for (const ENCODER_ROW& row : rows) {
        // Each row runs on a new encoder, so no option leaks from one row to the next.
        std::string line = EncoderLine([&row](CEncodeComponent& e) { row.set(e.m_options); });
        // Every item but the output file stands before -y, so each expected line is path,
        // fragment, -y, output.
        EXPECT_EQ(line, std::string("/opt/v/Components/codrix") + row.between + " -y" + row.after) << row.name;
    }
}

TEST(EncoderCommandLine, ItemsKeepTheirOrder)
{
    // Setting every option at once fixes the global order of the items. Map values of 0 are
    // written, unlike crop, so 0 counts as set there.
    std::string line = EncoderLine([](CEncodeComponent& e) {
        ENCODE_OPTIONS& o = e.m_options;
        o.flags = 1; o.threads = 2; o.bufSize = 9; o.inRateNum = 1; o.inRateDen = 2;
        o.input = "/i"; o.input2 = "/j"; o.map1File = o.map1Stream = o.map2File = o.map2Stream = 0;
        o.start = 1; o.duration = 2; o.maxSize = 3; o.target = "t"; o.format = "f"; o.loop = 1;
        o.videoCodec = "v"; o.width = 2; o.height = 2; o.aspectNum = o.aspectDen = 1; o.rateNum = o.rateDen = 1;
        o.videoBitRate = 7; o.videoQuality = 1; o.frames = 1; o.videoPreset = "vp"; o.negate = 1;
        o.audioCodec = "a"; o.channels = 1; o.sampleRate = 8000; o.audioBitRate = 8; o.volume = 1;
        // volumePercent 1 becomes volume=0.01, and start 1 becomes 0:00:00.001.
        o.audioQuality = 2; o.audioPreset = "ap"; o.volumePercent = 1; o.extra = {"-x"}; o.output = "/o";
        // A callback window adds -callbackwindow 77 after the output, ahead of the context item
        // that EncoderLine strips.
        e.m_hCallbackWnd = 77;
    });
    EXPECT_EQ(line,
              "/opt/v/Components/codrix -threads 2 -bufsize 9 -r 1/2 -i /i -i /j -map 0:0 -map 0:0 "
              "-ss 0:00:00.001 -t 0:00:00.002 -fs 3 -target t -f f -loop 1 -vcodec v -s 2x2 -aspect 1:1 -r 1/1 "
              "-b:v 7 -q:v 1 -vframes 1 -vpre vp -vf negate -acodec a -ac 1 -ar 8000 -b:a 8 -vol 1 "
              "-q:a 2 -apre ap -af volume=0.01 -x -y /o -callbackwindow 77");
}

// One frame grab: the time in ms, the requested size, the format, and the whole expected line.
struct FRAME_CASE {
    int32_t timeMs, width, height;
    const char* format;
    const char* expected;
};

TEST(EncoderCommandLine, FrameGrabLines)
{
    // A time of 0 leaves out -ss, an empty format falls back to image2, and the odd 321x241
    // request comes out as 320x240.
    const FRAME_CASE cases[] = {
        {5000, 0, 0, "", "/opt/v/Components/codrix -i \"/in put.mp4\" -ss 0:00:05.000 -f image2 -vframes 1 -y "
                         "/tmp/~Wu1.tmp"},
        {0, 0, 0, "", "/opt/v/Components/codrix -i \"/in put.mp4\" -f image2 -vframes 1 -y /tmp/~Wu1.tmp"},
        {0, 321, 241, "mjpeg", "/opt/v/Components/codrix -i \"/in put.mp4\" -f mjpeg -s 320x240 -vframes 1 -y "
                               "/tmp/~Wu1.tmp"},
    };
    for (const FRAME_CASE& c : cases) {
        // A new encoder per case, so options left by an earlier grab cannot show up.
        CEncodeComponent encoder;
        encoder.Init("/opt/v/Components/codrix", 0);
        std::string line;
        // The grab runs the missing tool, which fails; the line is what it built.
        EXPECT_EQ(encoder.ExtractFrame("/in put.mp4", "/tmp/~Wu1.tmp", c.timeMs, c.width, c.height, c.format,
                                       nullptr),
                  -1);
        // BuildCommandLine renders the options ExtractFrame stored on the encoder, then appends
        // the context item with the encoder's address.
        line = Shown(encoder.BuildCommandLine());
        EXPECT_EQ(line, std::string(c.expected) + " -context " +
                            std::to_string(reinterpret_cast<intptr_t>(&encoder)));
    }
}

TEST(ProbeCommandLine, PathsAreQuotedAndExtraFollows)
{
    CProbeComponent probe;
    probe.SetPath("/opt/v/Components/sondrix");
    // The probe line is the tool, the input, -o and the output; the third member is the extra
    // list, empty in this call, and its items follow the output unchanged.
    EXPECT_EQ(Shown(probe.BuildCommandLine({"/cache/f 1", "/tmp/~Wu2.tmp", {}})),
              "/opt/v/Components/sondrix \"/cache/f 1\" -o /tmp/~Wu2.tmp");
    EXPECT_EQ(Shown(probe.BuildCommandLine({"/c", "/o", {"-range", "10:20"}})),
              "/opt/v/Components/sondrix /c -o /o -range 10:20");
}

}  // namespace
}  // namespace vorlix
