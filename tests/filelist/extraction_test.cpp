// Details and thumbnails of found files, with the real probe and encoder over
// small media, and the extraction threads' walk over a list.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <thread>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <vector>

#include "components/component_paths.h"
#include "core/extract/extract_exchange.h"
#include "core/extract/file_extraction.h"
#include "core/extract/frame_deviation.h"
#include "platform/temp_file.h"
#include "components/component_media_tools.h"
#include "components/tool_server.h"

namespace vorlix {
namespace {

// Folder of the media fixtures; every case joins its relative path onto it.
const std::string kFixtures = VORLIX_FIXTURES;

// The real tools, with the frame times asked for written down.
class CRecordingTools : public CComponentMediaTools {
public:
    // Writes down the asked time and the asked size as "WxH", then passes the call on unchanged,
    // so the frame is still really decoded and the requests can be compared afterwards.
    int ExtractFrame(const std::string& path, const std::vector<std::string>& extra, const std::string& output,
                     int32_t timeMs, int32_t width, int32_t height, const StopFlag* stopFlag) override
    {
        m_times.push_back(timeMs);
        m_sizes.push_back(std::to_string(width) + "x" + std::to_string(height));
        return CComponentMediaTools::ExtractFrame(path, extra, output, timeMs, width, height, stopFlag);
    }
    // One entry per ExtractFrame call, in call order; each case compares the whole list with its
    // expected one.
    std::vector<int32_t> m_times;
    // Sizes as asked: "0x0" where the caller asked for the frame's own size.
    std::vector<std::string> m_sizes;
};

class ExtractionTest : public ::testing::Test {
protected:
    // Runs once before the suite, so every test in it finds the tools in VORLIX_BIN_DIR.
    static void SetUpTestSuite() { SetComponentFolder(VORLIX_BIN_DIR); }
};

// Only path and category are set; everything else keeps its default, so the calls under test fill
// it in.
std::unique_ptr<CFoundFile> Record(const std::string& path, int32_t category)
{
    auto file = std::make_unique<CFoundFile>();
    file->m_strPath = path;
    file->m_nCategory = category;
    return file;
}

// Builds a picture `width` pixels wide whose row count is the pixel count divided by width. It
// writes each pixel's r, g, b and a bytes at offset i * 4, so the rows lie end to end. An empty
// list gives a default image, which is the "no image" case.
CImage Pixels(const std::vector<PIXEL_RGBA>& pixels, int width)
{
    CImage image;
    if (pixels.empty())
        return image;
    image.Allocate(width, static_cast<int>(pixels.size()) / width);
    for (size_t i = 0; i < pixels.size(); ++i) {
        uint8_t* p = image.Bits() + i * 4;
        p[0] = pixels[i].r, p[1] = pixels[i].g, p[2] = pixels[i].b, p[3] = pixels[i].a;
    }
    return image;
}

TEST(FrameDeviationTest, RunningMeanOverPackedColours)
{
    const PIXEL_RGBA black{0, 0, 0, 255}, red{255, 0, 0, 255}, blue{0, 0, 255, 0};
    struct Case {
        const char* name;
        std::vector<PIXEL_RGBA> pixels;
        double expected;
    } cases[] = {
        {"no image", {}, -1},
        {"one colour", {red, red, red, red}, 0},
        // The second pixel is measured against the mean of both: 127.5 off,
        // sqrt(127.5^2 / 2), not the 127.5 a final mean gives.
        {"black then red", {black, red}, 90.156114},
        // Blue is the high part of the packed value; alpha is ignored.
        {"black then blue", {black, blue}, 255 * 65536 / 2 / 1.41421356},
    };
    for (const Case& c : cases) {
        CImage image = Pixels(c.pixels, 2);
        // The tolerance is 1e-5 of the expectation plus 1e-9, so the exact zero and the large blue
        // expectation both compare sensibly.
        EXPECT_NEAR(FrameDeviation(image), c.expected, std::abs(c.expected) * 1e-5 + 1e-9) << c.name;
    }
    // These two bounds put BLANK_FRAME_LIMIT above about 90.16 and at or below the black-and-blue
    // deviation, 255 * 65536 / 2 / sqrt 2, about 5.9 million.
    EXPECT_LT(FrameDeviation(Pixels({black, red}, 2)), BLANK_FRAME_LIMIT);
    EXPECT_GE(FrameDeviation(Pixels({black, blue}, 2)), BLANK_FRAME_LIMIT);
}

TEST(ToolRangeArgumentTest, RangesOfContainerBodies)
{
    // A default record has no ranges, so the call succeeds and clears whatever `extra` held; a
    // stale argument never reaches the tools.
    CFoundFile file;
    std::vector<std::string> extra{"stale"};
    EXPECT_TRUE(ToolRangeArgument(file, extra));
    EXPECT_TRUE(extra.empty());
    // Each range is an offset and a length, written "offset:length" and joined by commas after one
    // "-range" flag, so {12, 34} and {100, 5} give "12:34,100:5".
    file.m_body.ranges = {{12, 34}, {100, 5}};
    EXPECT_TRUE(ToolRangeArgument(file, extra));
    EXPECT_EQ(extra, (std::vector<std::string>{"-range", "12:34,100:5"}));
    file.m_body.encoding = BodyEncoding::Gzip;  // the tools read bytes as stored
    // With a gzip body the call returns false, so such a body is not passed to the tools by range.
    EXPECT_FALSE(ToolRangeArgument(file, extra));
}

TEST_F(ExtractionTest, ImagesKeepOnlyTheScaledPicture)
{
    struct Case {
        const char* file;
        int width, height;        // of the picture
        int thumbW, thumbH;       // what is kept
    } cases[] = {
        {"filelist/small.png", 100, 80, 100, 80},
        {"filelist/big.jpg", 800, 600, 160, 120},
        {"filelist/wide.jpg", 800, 200, 160, 40},  // no black padding is stored
        {"imaging/avif_lossless.avif", 30, 22, 30, 22},
    };
    CComponentMediaTools tools;
    // The default box keeps pictures within 160 x 120 at their own aspect. 800x600 scales by 1/5
    // to 160x120, and 800x200 by 1/5 to 160x40. Pictures already inside the box, 100x80 and 30x22,
    // keep their size.
    for (const Case& c : cases) {
        auto file = Record(kFixtures + "/" + c.file, CATEGORY_IMAGE);
        ASSERT_EQ(GetInfo(*file, tools, EXTRACT_SETTINGS{}, nullptr), 0) << c.file;
        EXPECT_EQ(file->m_nWidth, c.width) << c.file;
        EXPECT_EQ(file->m_nHeight, c.height) << c.file;
        EXPECT_EQ(file->m_thumbnail.Width(), c.thumbW) << c.file;
        EXPECT_EQ(file->m_thumbnail.Height(), c.thumbH) << c.file;
        // The title is the file name, the part after the last slash of the fixture path.
        EXPECT_EQ(file->m_strTitle, std::string(c.file).substr(std::string(c.file).rfind('/') + 1));
        EXPECT_EQ(file->m_wState, STATE_INFO_DONE | STATE_THUMB_DONE) << c.file;
        // ReadImage called again on a finished record must return 0.
        EXPECT_EQ(ReadImage(*file, EXTRACT_SETTINGS{}), 0) << "done stays done";
    }
}

TEST_F(ExtractionTest, FailedReadsStayBusyAndAreNotRetried)
{
    CTempFile junk;
    std::ofstream(junk.Path()) << "not a picture, not a video";
    CComponentMediaTools tools;
    // Junk bytes make each readable category fail with -1, leave STATE_INFO_BUSY as the state and
    // give no thumbnail. Asking again then returns 1, the answer for a record that is not read a
    // second time.
    for (int32_t category : {CATEGORY_IMAGE, CATEGORY_VIDEO, CATEGORY_AUDIO}) {
        auto file = Record(junk.Path(), category);
        EXPECT_EQ(GetInfo(*file, tools, EXTRACT_SETTINGS{}, nullptr), -1) << category;
        EXPECT_EQ(file->m_wState, STATE_INFO_BUSY) << category;
        EXPECT_TRUE(file->m_thumbnail.Width() == 0) << category;
        // Images are asked again through ReadImage; video and audio through ReadMediaInfo.
        int second = category == CATEGORY_IMAGE ? ReadImage(*file, EXTRACT_SETTINGS{})
                                                : ReadMediaInfo(*file, tools, nullptr);
        EXPECT_EQ(second, 1) << category;
    }
    // A Flash record is not read at all: GetInfo returns -1 and the state stays 0.
    auto flash = Record(junk.Path(), CATEGORY_FLASH);
    EXPECT_EQ(GetInfo(*flash, tools, EXTRACT_SETTINGS{}, nullptr), -1);
    EXPECT_EQ(flash->m_wState, 0);
}

TEST_F(ExtractionTest, VideoThumbnailsSkipBlankFrames)
{
    struct Case {
        const char* path;
        std::vector<int32_t> times;
        bool thumbnail;
    } cases[] = {
        {"/media/clip.mp4", {100}, true},
        {"/filelist/black_start.flv", {100, 2100}, true},
        // 3 s of black: the last request lies past the end.
        {"/filelist/all_black.flv", {100, 2100, 4100}, false},
    };
    // Frames are asked for at 100 ms, then every 2000 ms while the frame comes back blank.
    // black_start.flv has a picture by 2100 ms. all_black.flv gets a third request at 4100 ms and
    // ends with no thumbnail and -1.
    for (const Case& c : cases) {
        // A fresh recorder per case, so m_times holds only this clip's requests.
        CRecordingTools tools;
        auto file = Record(kFixtures + c.path, CATEGORY_VIDEO);
        EXPECT_EQ(GetInfo(*file, tools, EXTRACT_SETTINGS{}, nullptr), c.thumbnail ? 0 : -1) << c.path;
        EXPECT_EQ(tools.m_times, c.times) << c.path;
        EXPECT_EQ(file->m_thumbnail.IsValid(), c.thumbnail) << c.path;
        // Both done flags are set even for the all-black clip, which returned -1 and got no
        // thumbnail.
        EXPECT_EQ(file->m_wState, STATE_INFO_DONE | STATE_THUMB_DONE) << c.path;
        EXPECT_EQ(file->m_nCategory, CATEGORY_VIDEO);
        EXPECT_GT(file->m_nWidth, 0);
        EXPECT_LE(file->m_thumbnail.Width(), 160);
    }
}

// The encoder is asked for the frame at the box size (as shown, with the
// display aspect), never larger, so no full-size frame is decoded.
TEST_F(ExtractionTest, VideoFramesAreAskedForAtTheBoxSize)
{
    struct Case {
        const char* path;
        int boxWidth, boxHeight;
        const char* asked;  // 0x0: the frame's own size
        int thumbWidth, thumbHeight;
    } cases[] = {
        {"/media/clip.mp4", 160, 120, "0x0", 128, 72},
        {"/media/clip.mp4", 64, 48, "64x36", 64, 36},
        {"/media/clip.mp4", 40, 100, "40x23", 40, 22},  // the encoder lowers odd sizes by one
        {"/media/moving.webm", 48, 48, "48x32", 48, 32},
    };
    // clip.mp4 is 128x72. A 160x120 box is larger, so "0x0" asks for the frame's own size. A 64x48
    // box halves it to 64x36. A 40x100 box scales by 40/128 to 40x22.5, which is asked as 40x23
    // and kept at 40x22. moving.webm in a 48x48 box is asked as 48x32.
    for (const Case& c : cases) {
        CRecordingTools tools;
        auto file = Record(kFixtures + c.path, CATEGORY_VIDEO);
        // Only the box changes; the other settings keep their defaults.
        EXTRACT_SETTINGS settings;
        settings.thumbWidth = c.boxWidth;
        settings.thumbHeight = c.boxHeight;
        EXPECT_EQ(GetInfo(*file, tools, settings, nullptr), 0) << c.path;
        EXPECT_EQ(tools.m_sizes, std::vector<std::string>{c.asked}) << c.path << " in " << c.boxWidth;
        EXPECT_EQ(file->m_thumbnail.Width(), c.thumbWidth) << c.path;
        EXPECT_EQ(file->m_thumbnail.Height(), c.thumbHeight) << c.path;
    }
    // Non-square pixels: a 100x100 picture shown at 2:1 fits as 160x80.
    CMediaInfo info;
    auto stream = std::make_unique<CStreamInfo>();
    stream->m_nType = STREAM_VIDEO;
    stream->m_nWidth = stream->m_nHeight = 100;
    stream->m_nAspectNum = 2;
    stream->m_nAspectDen = 1;
    info.m_streams.push_back(std::move(stream));
    info.m_dwFlags = MEDIA_HAS_VIDEO;
    // The streams are classified after the video stream is added and the video flag is set, before
    // VideoFrameSize reads the info.
    info.ClassifyStreams();
    int32_t width = 0, height = 0;
    // The default settings give the 160 x 120 box; the shown 200x100 scales by 0.8 to 160x80.
    VideoFrameSize(info, EXTRACT_SETTINGS{}, width, height);
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 80);
}

// The tools' worker crashes on one file and hangs on another: those two
// fail, every other file still gets its details and thumbnail.
TEST_F(ExtractionTest, AWorkerThatCrashesOrHangsCostsThatFileAlone)
{
    // The copies go into a private mkdtemp folder, which is removed at the end.
    char pattern[] = "/tmp/vorlix-worker-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const struct {
        const char* fixture;
        const char* name;
        bool done;
    } cases[] = {
        {"/media/clip.mp4", "first.mp4", true},   {"/media/clip.mp4", "crash.mp4", false},
        {"/media/clip.webm", "after.webm", true}, {"/media/moving.webm", "hang.webm", false},
        {"/media/clip.flv", "last.flv", true},
    };
    // The tools send their work through this pool. It is built from a server program, the
    // Components folder under VORLIX_BIN_DIR, a count of 1 and a 2000 ms duration. One pool serves
    // all five cases, so the cases after a crash or a hang show that it still answers.
    CToolServerPool pool({VORLIX_STAND_IN_SERVER, std::string(VORLIX_BIN_DIR) + "/Components"}, 1,
                         std::chrono::milliseconds(2000));
    CComponentMediaTools tools(&pool);
    for (const auto& c : cases) {
        const std::string path = dir + "/" + c.name;
        // first.mp4 and crash.mp4 are copies of the same fixture, so only the file name separates
        // success from failure.
        std::filesystem::copy_file(kFixtures + c.fixture, path);
        auto file = Record(path, CATEGORY_VIDEO);
        // A crash and a hang both show as -1 and no thumbnail; the files around them still return
        // 0.
        EXPECT_EQ(GetInfo(*file, tools, EXTRACT_SETTINGS{}, nullptr), c.done ? 0 : -1) << c.name;
        EXPECT_EQ(file->m_thumbnail.IsValid(), c.done) << c.name;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(ExtractionTest, ProbeSetsTitleSizeAndCategory)
{
    struct Case {
        const char* path;
        int32_t sniffed, category;
        int width, height;
        const char* title;
        int result;
    } cases[] = {
        {"/media/clip.mp4", CATEGORY_VIDEO, CATEGORY_VIDEO, 128, 72, "Test Tone", 0},
        {"/media/tone.mp3", CATEGORY_AUDIO, CATEGORY_AUDIO, 0, 0, "Test Tone", 0},
        {"/media/clip.webm", CATEGORY_VIDEO, CATEGORY_VIDEO, 128, 72, "clip.webm", 0},
        // Sound only in a video container: audio, no thumbnail, GetInfo fails.
        {"/filelist/audio_only.flv", CATEGORY_VIDEO, CATEGORY_AUDIO, 0, 0, "audio_only.flv", -1},
    };
    // The title comes from the file's tags where it has one ("Test Tone"), else it is the file
    // name. audio_only.flv is sniffed as video and moved to audio; GetInfo returns -1 for it
    // because no thumbnail is made.
    for (const Case& c : cases) {
        CRecordingTools tools;
        auto file = Record(kFixtures + c.path, c.sniffed);
        EXPECT_EQ(GetInfo(*file, tools, EXTRACT_SETTINGS{}, nullptr), c.result) << c.path;
        EXPECT_EQ(file->m_nCategory, c.category) << c.path;
        EXPECT_EQ(file->m_nWidth, c.width) << c.path;
        EXPECT_EQ(file->m_nHeight, c.height) << c.path;
        EXPECT_EQ(file->m_strTitle, c.title) << c.path;
        EXPECT_TRUE(file->m_wState & STATE_INFO_DONE) << c.path;
        EXPECT_GT(file->m_mediaInfo.m_nDuration, 0) << c.path;
        // Audio records never ask for a frame, even when sniffed as video.
        if (c.category == CATEGORY_AUDIO) {
            EXPECT_TRUE(tools.m_times.empty()) << c.path;
        }
    }
}

TEST_F(ExtractionTest, BodyInsideAContainerReachesTheTools)
{
    // Reads the whole fixture as bytes, so it can be wrapped in a container file.
    std::ifstream in(kFixtures + "/filelist/black_start.flv", std::ios::binary);
    std::string media((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(media.empty());
    CTempFile container;
    const std::string head(333, 'H'), tail(77, 'T');
    // The layout is 333 bytes of head, the first 1000 media bytes, the three bytes "gap", the rest
    // of the media, then 77 bytes of tail. The second range therefore starts at 333 + 1000 + 3 =
    // 1336 and covers the remaining size - 1000 bytes.
    std::ofstream(container.Path(), std::ios::binary) << head << media.substr(0, 1000) << "gap"
                                                       << media.substr(1000) << tail;
    CRecordingTools tools;
    auto file = Record(container.Path(), CATEGORY_VIDEO);
    file->m_container = ContainerKind::FirefoxCache2;
    // The title is this URL's last path segment, percent-decoded and without the query:
    // "intro%20clip.flv?x=1" gives "intro clip.flv".
    file->m_strUrl = "http://example.org/media/intro%20clip.flv?x=1";
    file->m_body.ranges = {{333, 1000}, {1336, static_cast<int64_t>(media.size()) - 1000}};
    EXPECT_EQ(GetInfo(*file, tools, EXTRACT_SETTINGS{}, nullptr), 0);
    EXPECT_EQ(file->m_nWidth, 64);
    EXPECT_EQ(file->m_strTitle, "intro clip.flv") << "named as on the web, not by the cache's hash";
    // These are the same requests as for the plain black_start.flv, so the tools read the same
    // media through the two ranges.
    EXPECT_EQ(tools.m_times, (std::vector<int32_t>{100, 2100}));
    EXPECT_TRUE(file->m_thumbnail.IsValid());
}

// A list of records behind the extraction threads, and tools that record
// which record they were asked about.
class CTestHost : public IExtractHost, public IMediaTools {
public:
    // Adds `count` records at once, all of them waiting from the start.
    explicit CTestHost(int count, int32_t category) : m_nCategory(category)
    {
        for (int i = 0; i < count; ++i)
            Add();
    }
    // The path uses the index before the push and the key uses the size after it, so keys start at
    // 1. For example, the first Add makes "/item/0" with key 1, kept in m_records[0].
    void Add()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.push_back(Record("/item/" + std::to_string(m_records.size()), m_nCategory));
        m_waiting.push_back(m_records.size());
    }
    // Runs the hook first, outside m_mutex, so a hook may call Add; then reports the scan flag.
    bool MoreMayCome() override
    {
        if (m_onScanQuestion)
            m_onScanQuestion();
        return m_bScanRunning;
    }
    // Hands out the oldest waiting key and logs it in m_visits. The record returned is a new copy
    // with only path and category, so a worker never writes into m_records. With nothing waiting
    // it counts an empty answer and returns null.
    std::unique_ptr<CFoundFile> BeginExtractItem(uint64_t& key) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_waiting.empty()) {
            ++m_nEmptyAnswers;
            return nullptr;
        }
        key = m_waiting.front();
        m_waiting.pop_front();
        m_visits.push_back(key);
        return Record(m_records[key - 1]->m_strPath, m_records[key - 1]->m_nCategory);
    }
    // Results are dropped, so the host's records stay as added.
    void EndExtractItem(uint64_t, std::unique_ptr<CFoundFile>, int) override {}
    // Collects the slot of each thread that ends, under the lock, because threads end
    // concurrently.
    void OnExtractThreadEnd(int slot) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ended.insert(slot);
    }
    // Always fails; with m_bHang set it first polls every 5 ms until the stop flag is raised.
    int Probe(const std::string&, const std::vector<std::string>&, CMediaInfo&, const StopFlag* stopFlag) override
    {
        // Like a tool that hangs until a stop ends it.
        while (m_bHang && !IsStopped(stopFlag))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return -1;
    }
    // Always fails, so this host never yields a thumbnail.
    int ExtractFrame(const std::string&, const std::vector<std::string>&, const std::string&, int32_t, int32_t,
                     int32_t, const StopFlag*) override
    {
        return -1;
    }
    // Waits (without a time limit of its own) until the condition holds.
    void WaitFor(const std::function<bool()>& condition)
    {
        while (true) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (condition())
                    return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    const int32_t m_nCategory;
    std::vector<std::unique_ptr<CFoundFile>> m_records;  // key - 1
    // Keys not yet handed out, in the order added.
    std::deque<uint64_t> m_waiting;
    // Called at the start of every MoreMayCome when set.
    std::function<void()> m_onScanQuestion;
    // Read by the worker threads without the lock, hence atomic; false means no more records will
    // come.
    std::atomic<bool> m_bScanRunning{false};
    std::atomic<bool> m_bHang{false};
    // Held by Add, BeginExtractItem, OnExtractThreadEnd and WaitFor around the records, the
    // waiting keys, the visits, the empty answers and the ended slots.
    std::mutex m_mutex;
    std::vector<uint64_t> m_visits;
    // Times BeginExtractItem found nothing to hand out.
    int m_nEmptyAnswers = 0;
    std::set<int> m_ended;
};

TEST(ExtractWorkersTest, ThreadCountsPerCategory)
{
    // Indexed by category value from CATEGORY_NONE to CATEGORY_FLASH; none and Flash get no
    // thread. The worker tests below agree: a video list runs slots 0 and 1, an audio list slot 0
    // only.
    const int expected[] = {0, 2, 2, 1, 0};
    for (int32_t category = CATEGORY_NONE; category <= CATEGORY_FLASH; ++category)
        EXPECT_EQ(ExtractThreadCount(category), expected[category]) << category;
}

TEST(ExtractWorkersTest, TwoThreadsTakeEveryRecordOnceAndBothEnd)
{
    CTestHost host(7, CATEGORY_VIDEO);
    CExtractWorkers workers(host, host);
    // Seven records for two threads.
    ASSERT_EQ(workers.StartExtraction(CATEGORY_VIDEO), 0);
    EXPECT_TRUE(workers.HasThread(0));
    EXPECT_TRUE(workers.HasThread(1));
    EXPECT_EQ(workers.OnExtractDone(0), 0);
    EXPECT_EQ(workers.OnExtractDone(1), 0);
    // There is no third thread, so slot 2 returns -1.
    EXPECT_EQ(workers.OnExtractDone(2), -1);
    EXPECT_FALSE(workers.IsBusy());
    // The two threads interleave, so the visits are sorted before checking that each key came
    // exactly once.
    std::vector<uint64_t> visits = host.m_visits;
    std::sort(visits.begin(), visits.end());
    EXPECT_EQ(visits, (std::vector<uint64_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(host.m_ended, (std::set<int>{0, 1}));
}

TEST(ExtractWorkersTest, FlashListsRunNoThread)
{
    CTestHost host(3, CATEGORY_FLASH);
    CExtractWorkers workers(host, host);
    // Starting a Flash list succeeds without any thread.
    EXPECT_EQ(workers.StartExtraction(CATEGORY_FLASH), 0);
    EXPECT_FALSE(workers.IsBusy());
    EXPECT_TRUE(host.m_visits.empty());
}

TEST(ExtractWorkersTest, WaitsForRecordsWhileTheScanRuns)
{
    CTestHost host(0, CATEGORY_AUDIO);
    // While the scan runs, an empty list must not end the thread.
    host.m_bScanRunning = true;
    CExtractWorkers workers(host, host);
    ASSERT_EQ(workers.StartExtraction(CATEGORY_AUDIO), 0);
    // Asked several times with nothing there, the thread is still waiting.
    host.WaitFor([&]() { return host.m_nEmptyAnswers >= 3; });
    {
        std::lock_guard<std::mutex> lock(host.m_mutex);
        EXPECT_TRUE(host.m_ended.empty());
    }
    // A record added later is still taken.
    host.Add();
    host.WaitFor([&]() { return !host.m_visits.empty(); });
    // Cleared only after the visit, so the thread has nothing left when it learns that the scan
    // has ended.
    host.m_bScanRunning = false;
    EXPECT_EQ(workers.OnExtractDone(0), 0);
    EXPECT_EQ(host.m_visits, (std::vector<uint64_t>{1}));
    EXPECT_EQ(host.m_ended, (std::set<int>{0}));
}

TEST(ExtractWorkersTest, ARecordAddedAsTheScanEndsIsStillTaken)
{
    CTestHost host(0, CATEGORY_AUDIO);
    // The scan hands over its last record and ends between the loop's two questions.
    host.m_onScanQuestion = [&host]() {
        // Adds one record on the first question, when the scan flag is already false. The worker
        // must therefore look for records once more after hearing the scan ended, or key 1 is
        // never visited.
        if (host.m_records.empty())
            host.Add();
    };
    CExtractWorkers workers(host, host);
    ASSERT_EQ(workers.StartExtraction(CATEGORY_AUDIO), 0);
    EXPECT_EQ(workers.OnExtractDone(0), 0);
    EXPECT_EQ(host.m_visits, (std::vector<uint64_t>{1}));
}

TEST(ExtractWorkersTest, AStopEndsAHangingToolAndTheThread)
{
    CTestHost host(1, CATEGORY_AUDIO);
    host.m_bScanRunning = true;
    host.m_bHang = true;
    CExtractWorkers workers(host, host);
    ASSERT_EQ(workers.StartExtraction(CATEGORY_AUDIO), 0);
    // The worker has taken the record and now hangs in Probe.
    host.WaitFor([&]() { return !host.m_visits.empty(); });
    workers.RequestStop(STOP_REQUESTED);  // ends the hanging tool, then the loop
    EXPECT_EQ(workers.OnExtractDone(0), 0);
    EXPECT_EQ(host.m_ended, (std::set<int>{0}));
    // The worker had only a copy and EndExtractItem drops it, so the host's record keeps state 0.
    EXPECT_EQ(host.m_records[0]->m_wState, 0) << "the host's record is only changed in EndExtractItem";
}

// Keys firstKey to lastKey inclusive, each with an audio record named "/item/<key>"; the list is
// empty when firstKey exceeds lastKey.
std::vector<EXTRACT_TICKET> Tickets(uint64_t firstKey, uint64_t lastKey)
{
    std::vector<EXTRACT_TICKET> tickets;
    for (uint64_t key = firstKey; key <= lastKey; ++key)
        tickets.push_back({key, Record("/item/" + std::to_string(key), CATEGORY_AUDIO)});
    return tickets;
}

// Keys of the results, in their returned order.
std::vector<uint64_t> ResultKeys(const std::vector<EXTRACT_RESULT>& results)
{
    std::vector<uint64_t> keys;
    for (const EXTRACT_RESULT& result : results)
        keys.push_back(result.key);
    return keys;
}

TEST(ExtractExchangeTest, TicketsAreTakenInTurnAndTheirResultsComeBackInOneBatch)
{
    std::atomic<int> batchesStarted{0};
    std::set<int> ended;
    // The first callback counts result batches started; the second collects the slots of ended
    // threads.
    CExtractExchange exchange([&] { ++batchesStarted; }, [&](int slot) { ended.insert(slot); });
    exchange.Hand(Tickets(1, 5));
    // Said before the thread starts, so the thread ends once the five tickets are taken.
    exchange.SetMoreMayCome(false);
    CTestHost tools(0, CATEGORY_AUDIO);
    // The exchange is the host and the CTestHost only the tools, which fail every probe; a result
    // still comes back for each ticket.
    CExtractWorkers workers(exchange, tools);
    ASSERT_EQ(workers.StartExtraction(CATEGORY_AUDIO), 0);
    EXPECT_EQ(workers.OnExtractDone(0), 0);
    const std::vector<EXTRACT_RESULT> results = exchange.TakeResults();
    EXPECT_EQ(ResultKeys(results), (std::vector<uint64_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(results[2].work->m_strPath, "/item/3") << "a result carries its own record's work";
    EXPECT_EQ(batchesStarted, 1) << "only the first result of a batch wakes the owner";
    EXPECT_EQ(ended, (std::set<int>{0}));
    // TakeResults hands the results over once; a second call returns nothing.
    EXPECT_TRUE(exchange.TakeResults().empty());
}

TEST(ExtractExchangeTest, TicketsNotTakenAreRecalledInTheirOrder)
{
    CExtractExchange exchange([] {}, [](int) {});
    exchange.Hand(Tickets(1, 4));
    uint64_t key = NO_EXTRACT_KEY;
    // Taken on the test thread with no worker running, so the order is exact.
    std::unique_ptr<CFoundFile> work = exchange.BeginExtractItem(key);
    ASSERT_TRUE(work);
    EXPECT_EQ(key, 1u);
    EXPECT_EQ(work->m_strPath, "/item/1");
    // Recall returns the keys still waiting, in their handed order, and empties the exchange.
    EXPECT_EQ(exchange.Recall(), (std::vector<uint64_t>{2, 3, 4}));
    EXPECT_EQ(exchange.TicketCount(), 0u);
    EXPECT_FALSE(exchange.BeginExtractItem(key));
    // Handed out again, in the owner's new order.
    exchange.Hand(Tickets(3, 3));
    ASSERT_TRUE(exchange.BeginExtractItem(key));
    EXPECT_EQ(key, 3u);
}

TEST(ExtractExchangeTest, AWaitingThreadTakesLateTicketsAndEndsWhenNoMoreCome)
{
    CExtractExchange exchange([] {}, [](int) {});
    CTestHost tools(0, CATEGORY_AUDIO);
    // No SetMoreMayCome(false) yet, so the thread must still be there when tickets arrive after it
    // has started.
    CExtractWorkers workers(exchange, tools);
    ASSERT_EQ(workers.StartExtraction(CATEGORY_AUDIO), 0);
    exchange.Hand(Tickets(1, 2));
    std::vector<uint64_t> taken;
    // Polls the results every 1 ms with no time limit of its own; they may arrive in more than one
    // batch.
    while (taken.size() < 2) {
        for (const EXTRACT_RESULT& result : exchange.TakeResults())
            taken.push_back(result.key);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(taken, (std::vector<uint64_t>{1, 2}));
    // Only now may the thread end, so OnExtractDone(0) can return.
    exchange.SetMoreMayCome(false);
    EXPECT_EQ(workers.OnExtractDone(0), 0);
}

TEST(ExtractExchangeTest, AStopEndsAThreadWaitingForTickets)
{
    CExtractExchange exchange([] {}, [](int) {});
    CTestHost tools(0, CATEGORY_AUDIO);
    CExtractWorkers workers(exchange, tools);
    ASSERT_EQ(workers.StartExtraction(CATEGORY_AUDIO), 0);
    // The thread waits with no tickets. RequestStop raises the flag, and WakeAll rouses the
    // waiting thread so it can see the flag.
    workers.RequestStop(STOP_REQUESTED);
    exchange.WakeAll();
    EXPECT_EQ(workers.OnExtractDone(0), 0);
    EXPECT_FALSE(workers.IsBusy());
}

}  // namespace
}  // namespace vorlix
