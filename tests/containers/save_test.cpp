// Save and its names: the clean body lands complete or not at all, an
// existing file is never replaced unless asked, names from URLs are safe.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <filesystem>
#include <functional>

#include "core/save/save_body.h"
#include "core/save/save_name.h"
#include "test_files.h"

namespace vorlix {
namespace {

using test::PatternBytes;

std::vector<uint8_t> Gzip(const std::vector<uint8_t>& data)
{
    return test::Compress(data, 15 + 16);
}

// Names in folder other than the ones given: temporary files left behind.
std::vector<std::string> Leftovers(const test::TempFolder& folder, std::initializer_list<std::string> expected)
{
    std::vector<std::string> extra;
    for (const auto& item : std::filesystem::directory_iterator(folder.Path())) {
        std::string name = item.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end())
            extra.push_back(name);
    }
    return extra;
}

class SaveTest : public ::testing::Test {
protected:
    // A "cache file": 100 bytes of header, the body, 50 bytes of trailer.
    void MakeCacheFile(const std::vector<uint8_t>& body, BodyEncoding encoding)
    {
        std::vector<uint8_t> bytes(100 + body.size() + 50, 'T');
        std::fill_n(bytes.begin(), 100, 'H');
        std::copy(body.begin(), body.end(), bytes.begin() + 100);
        test::WriteFile(m_cache.Path("entry"), bytes);
        m_file.m_strPath = m_cache.Path("entry");
        m_file.m_body.ranges = {{100, static_cast<int64_t>(body.size())}};
        m_file.m_body.encoding = encoding;
    }

    test::TempFolder m_cache, m_target;
    CFoundFile m_file;
};

TEST_F(SaveTest, WritesOnlyTheBodyDecoded)
{
    const std::vector<uint8_t> media = PatternBytes(300000);  // several read and inflate buffers
    struct Case {
        const char* what;
        std::vector<uint8_t> stored;
        BodyEncoding encoding;
    };
    const Case cases[] = {
        {"identity", media, BodyEncoding::Identity},
        {"gzip", Gzip(media), BodyEncoding::Gzip},
    };
    for (const Case& c : cases) {
        MakeCacheFile(c.stored, c.encoding);
        std::string target = m_target.Path(std::string(c.what) + ".bin");
        ASSERT_EQ(SaveBody(m_file, target, false), SAVE_OK) << c.what;
        EXPECT_EQ(test::ReadFile(target), media) << c.what;
    }
    EXPECT_TRUE(Leftovers(m_target, {"identity.bin", "gzip.bin"}).empty());
}

TEST_F(SaveTest, NeverReplacesAnExistingFileUnlessTold)
{
    MakeCacheFile(PatternBytes(1000), BodyEncoding::Identity);
    const std::string target = m_target.Path("clip.mp4");
    test::WriteFile(target, {'o', 'l', 'd'});
    EXPECT_EQ(SaveBody(m_file, target, false), SAVE_EXISTS);
    EXPECT_EQ(test::ReadFile(target), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(SaveBody(m_file, target, true), SAVE_OK);
    EXPECT_EQ(test::ReadFile(target), PatternBytes(1000));
    EXPECT_TRUE(Leftovers(m_target, {"clip.mp4"}).empty());
}

TEST_F(SaveTest, FailureLeavesNoTargetAndNoTemporaryFile)
{
    struct Case {
        const char* what;
        std::function<void()> setUp;
    };
    const std::vector<uint8_t> media = PatternBytes(5000);
    std::vector<uint8_t> cutGzip = Gzip(media);
    cutGzip.resize(cutGzip.size() / 2);
    const Case cases[] = {
        {"source gone", [&] { MakeCacheFile(media, BodyEncoding::Identity); std::filesystem::remove(m_file.m_strPath); }},
        {"file shorter than its body", [&] { MakeCacheFile(media, BodyEncoding::Identity); m_file.m_body.ranges[0].length += 1000; }},
        {"gzip stream cut short", [&] { MakeCacheFile(cutGzip, BodyEncoding::Gzip); }},
        {"gzip that is not gzip", [&] { MakeCacheFile(media, BodyEncoding::Gzip); }},
        {"encoding we cannot undo", [&] { MakeCacheFile(media, BodyEncoding::Other); }},
    };
    for (const Case& c : cases) {
        c.setUp();
        EXPECT_EQ(SaveBody(m_file, m_target.Path("out.wav"), false), SAVE_FAILED) << c.what;
        EXPECT_TRUE(Leftovers(m_target, {}).empty()) << c.what;
    }
    MakeCacheFile(media, BodyEncoding::Identity);
    EXPECT_EQ(SaveBody(m_file, m_target.Path("missing/out.wav"), false), SAVE_FAILED);
}

TEST_F(SaveTest, FailuresSayWhichTargetAndWhy)
{
    MakeCacheFile(PatternBytes(1000), BodyEncoding::Identity);
    const struct {
        const char* what;
        std::string source;
        std::string folder;
        std::string reason;
    } cases[] = {
        {"no such target folder", m_file.m_strPath, m_target.Path("missing"),
         "cannot write in " + m_target.Path("missing") + ": No such file or directory"},
        {"source gone", m_cache.Path("gone"), m_target.Path(),
         "cannot read " + m_cache.Path("gone") + ": No such file or directory"},
    };
    for (const auto& c : cases) {
        CFoundFile file;
        file.m_strPath = c.source;
        file.m_strFormat = "jpg";
        std::string saved, error;
        EXPECT_EQ(SaveIntoFolder(file, c.folder, false, saved, nullptr, &error), SAVE_FAILED) << c.what;
        EXPECT_EQ(saved, c.folder + "/" + SaveFileName(file)) << c.what;
        EXPECT_EQ(error, c.reason) << c.what;
    }
}

// A large sparse "cache file": saving it takes long enough to be interrupted.
TEST_F(SaveTest, ASignalThatEndsTheProcessLeavesNothingBehind)
{
    int fd = open(m_cache.Path("entry").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, int64_t{8} << 30), 0);
    close(fd);
    m_file.m_strPath = m_cache.Path("entry");
    m_file.m_strFormat = "bin";
    // SIGXFSZ comes by itself when the copy passes the file size limit.
    for (int signalNumber : {SIGTERM, SIGHUP, SIGXFSZ}) {
        SCOPED_TRACE(strsignal(signalNumber));
        pid_t child = fork();
        if (child == 0) {
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            const rlim_t limit = signalNumber == SIGXFSZ ? 1 << 20 : rlim_t{1} << 30;
            const rlimit size{limit, limit};
            setrlimit(RLIMIT_FSIZE, &size);
            std::string saved;
            SaveIntoFolder(m_file, m_target.Path(), false, saved);
            _exit(0);
        }
        if (signalNumber != SIGXFSZ) {
            for (int i = 0; i < 10000 && Leftovers(m_target, {}).empty(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            kill(child, signalNumber);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
        EXPECT_TRUE(Leftovers(m_target, {}).empty());
    }
}

TEST_F(SaveTest, StopsOnRequestWithoutLeavingAnything)
{
    MakeCacheFile(PatternBytes(1000), BodyEncoding::Identity);
    StopFlag stop{STOP_REQUESTED};
    EXPECT_EQ(SaveBody(m_file, m_target.Path("out"), false, &stop), SAVE_STOPPED);
    EXPECT_TRUE(Leftovers(m_target, {}).empty());
}

TEST_F(SaveTest, NeverWritesOverTheCacheFileItself)
{
    MakeCacheFile(PatternBytes(1000), BodyEncoding::Identity);
    const std::vector<uint8_t> before = test::ReadFile(m_file.m_strPath);
    EXPECT_EQ(SaveBody(m_file, m_file.m_strPath, true), SAVE_FAILED);
    EXPECT_EQ(test::ReadFile(m_file.m_strPath), before);
    EXPECT_TRUE(Leftovers(m_cache, {"entry"}).empty());
}

TEST_F(SaveTest, IntoFolderNumbersTakenNames)
{
    MakeCacheFile(PatternBytes(1000), BodyEncoding::Identity);
    m_file.m_strUrl = "https://a.test/media/clip.mp4?token=1";
    m_file.m_strFormat = "mp4";
    std::vector<std::string> saved;
    for (int i = 0; i < 3; ++i) {
        std::string path;
        ASSERT_EQ(SaveIntoFolder(m_file, m_target.Path(), false, path), SAVE_OK);
        saved.push_back(std::filesystem::path(path).filename().string());
    }
    EXPECT_EQ(saved, (std::vector<std::string>{"clip.mp4", "clip (2).mp4", "clip (3).mp4"}));
    std::string path;
    ASSERT_EQ(SaveIntoFolder(m_file, m_target.Path(), true, path), SAVE_OK);
    EXPECT_EQ(path, m_target.Path("clip.mp4"));
    EXPECT_TRUE(Leftovers(m_target, {"clip.mp4", "clip (2).mp4", "clip (3).mp4"}).empty());
    // A finished copy gets the user's usual mode, not the private one of the
    // temporary file it was written to.
    mode_t mask = umask(027);
    umask(mask);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
}

TEST(SaveName, TitleDotFormatFromUrlOrFileName)
{
    struct Case {
        const char* url;
        const char* path;
        const char* format;
        const char* name;
    };
    const Case cases[] = {
        {"http://a.test/v/clip.mp4?x=1#t", "/c/0123_0", "mp4", "clip.mp4"},
        {"http://a.test/v/photo.JPEG", "/c/0123_0", "jpg", "photo.jpg"},
        {"http://a.test/v/photo.png", "/c/0123_0", "webp", "photo.png.webp"},
        {"http://a.test/my%20song", "/c/0123_0", "mp3", "my song.mp3"},
        {"http://a.test/", "/c/f_00001a", "gif", "f_00001a.gif"},
        {"http://a.test", "/c/f_00001a", "gif", "f_00001a.gif"},
        {"", "/c/f_00001a", "gif", "f_00001a.gif"},
        {"http://a.test/a%2Fb%2F..%2F..%2Fetc", "/c/x", "png", "a_b_.._.._etc.png"},
        {"http://a.test/..", "/c/x", "png", "__.png"},
        {"http://a.test/%2e%2e%2f%00x", "/c/x", "png", "____x.png"},
        {"data:image/png;base64,AAAA", "/c/x", "png", "x.png"},
        {"http://a.test/v?next=/x/y.mp4", "/c/x", "mp4", "v.mp4"},
    };
    for (const Case& c : cases) {
        CFoundFile file;
        file.m_strUrl = c.url;
        file.m_strPath = c.path;
        file.m_strFormat = c.format;
        EXPECT_EQ(SaveFileName(file), c.name) << c.url;
    }
}

TEST(SaveName, LongTitlesAreCutButKeepTheirFormat)
{
    CFoundFile file;
    file.m_strUrl = "http://a.test/" + std::string(150, 'a');
    for (int i = 0; i < 100; ++i)
        file.m_strUrl += "\xC3\xA9";  // two bytes each
    file.m_strFormat = "webm";
    std::string name = SaveFileName(file);
    EXPECT_LE(name.size(), SAVE_NAME_MAX_BYTES);
    EXPECT_EQ(name.substr(name.size() - 5), ".webm");
    // Not cut inside a two-byte character.
    std::string title = name.substr(0, name.size() - 5);
    EXPECT_EQ((title.size() - 150) % 2, 0u);
}

TEST(SaveName, NumberedNames)
{
    EXPECT_EQ(NumberedFileName("clip.mp4", 1), "clip.mp4");
    EXPECT_EQ(NumberedFileName("clip.mp4", 2), "clip (2).mp4");
    EXPECT_EQ(NumberedFileName("noext", 3), "noext (3)");
    EXPECT_EQ(NumberedFileName("a.b.c", 2), "a.b (2).c");
    EXPECT_EQ(SanitizeFileName(""), "file");
    EXPECT_EQ(SanitizeFileName(".hidden"), "_hidden");
}

}  // namespace
}  // namespace vorlix
