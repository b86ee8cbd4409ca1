// Scanning cache folders: the scanner and `vorlix scan` / `vorlix save` on
// the real browser caches and on the hand-made block-file cache.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/sources/cache_apps.h"
#include "test_files.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

const std::string kBrowsers = std::string(VORLIX_FIXTURES) + "/browsers";

// Collects every record the scanner hands over. Begin and End do nothing, and Add keeps each
// record in m_records and returns 0.
class CCollectSink : public IFoundFileSink {
public:
    void Begin() override {}
    void End() override {}
    int Add(std::unique_ptr<CFoundFile> record) override
    {
        m_records.push_back(std::move(record));
        return 0;
    }
    std::vector<std::unique_ptr<CFoundFile>> m_records;
};

// Runs one CFolderApp over a single folder with the given filter, by default an empty CScanFilter,
// passing null as the third Scan argument.
std::vector<std::unique_ptr<CFoundFile>> ScanFolder(const std::string& folder, CScanFilter filter = {})
{
    CFolderApp app({folder});
    CCollectSink sink;
    app.Scan(filter, sink, nullptr);
    // The records are moved out because the sink goes out of scope on return.
    return std::move(sink.m_records);
}

TEST(CacheScan, BlockFileFolderGivesItsEntriesAndNothingElse)
{
    // The hand-made block-file cache must give exactly these three records, each of kind
    // ChromiumBlock.
    auto records = ScanFolder(kBrowsers + "/blockfile");
    std::multiset<std::string> found;
    for (const auto& record : records) {
        EXPECT_EQ(record->m_container, ContainerKind::ChromiumBlock);
        // URLs are cut to 40 characters. The 36-character jpg URL stays whole, while the long gif
        // URL is compared by its first 40 characters, which end in "long/".
        found.insert(record->m_strFormat + " " + record->m_strUrl.substr(0, 40));
    }
    // A multiset makes the comparison ignore the order of the scan while still catching a record
    // found twice.
    EXPECT_EQ(found, (std::multiset<std::string>{"jpg http://example.test/a.jpg?size=small",
                                                 "png http://example.test/images/big.png",
                                                 "gif http://example.test/long/long/long/long/"}));
}

TEST(CacheScan, FiltersApplyToTheBody)
{
    // The JPEG entry's file is larger than its 1301-byte body.
    const std::string entry = kBrowsers + "/chromium/d7f7a7c499dc5e99_0";
    test::TempFolder folder;
    // The entry is copied alone into a scratch folder, so the counts below see only this record.
    fs::copy_file(entry, folder.Path("d7f7a7c499dc5e99_0"));
    struct Case {
        int64_t minSize;
        size_t found;
    };
    // A minimum of 1301 keeps the entry and 1302 drops it. This shows the filter is compared with
    // the 1301-byte body, not with the larger file.
    for (const Case& c : {Case{1301, 1}, Case{1302, 0}}) {
        CScanFilter filter;
        filter.m_nMinSize = c.minSize;
        EXPECT_EQ(ScanFolder(folder.Path(), filter).size(), c.found) << c.minSize;
    }
    CScanFilter images;
    // Restricting the categories to FIND_VIDEO excludes the JPEG, so nothing comes back.
    images.m_dwCategories = FIND_VIDEO;
    EXPECT_TRUE(ScanFolder(folder.Path(), images).empty());
}

TEST(CacheScan, SkipsEntriesFirefoxIsRemoving)
{
    const std::string entry = "72FB2CD533C5DD2247E9B4744EDF531D05DA1674";
    test::TempFolder profile;
    // The same entry file is placed under entries, doomed and a trash folder. Only the copy under
    // cache2/entries may be reported.
    for (const char* sub : {"cache2/entries", "cache2/doomed", "cache2/trash4711"}) {
        fs::create_directories(profile.Path(sub));
        fs::copy_file(kBrowsers + "/firefox/cache2/entries/" + entry, profile.Path(std::string(sub) + "/" + entry));
    }
    auto records = ScanFolder(profile.Path());
    ASSERT_EQ(records.size(), 1u);
    // The full path is compared, so returning one of the other two copies would fail here too.
    EXPECT_EQ(records[0]->m_strPath, profile.Path("cache2/entries/" + entry));
}

struct Cache {
    const char* name;
    const char* folder;
    const char* container;
};

// Runs the command-line tool on each browser's fixture folder. The container field is the name
// expected in every --json row.
class CommandLineOnBrowserCache : public ::testing::TestWithParam<Cache> {
protected:
    std::string Folder() const { return kBrowsers + "/" + GetParam().folder; }
};

// The server path and expected format of each media response. Both WAV paths give wav, so there
// are eleven rows for ten distinct file names.
const char* const kMedia[][2] = {
    {"media/picture.jpg", "jpg"}, {"media/picture.png", "png"}, {"media/picture.gif", "gif"},
    {"media/picture.webp", "webp"}, {"media/picture.avif", "avif"}, {"media/clip.webm", "webm"},
    {"range/clip.mp4", "mp4"}, {"media/sound.mp3", "mp3"}, {"media/sound.ogg", "ogg"},
    {"media/sound.wav", "wav"}, {"gz/sound.wav", "wav"},
};

TEST_P(CommandLineOnBrowserCache, ScanListsEveryMediaResponseWithUrlAndFormat)
{
    int code;
    // One --json row per media response is expected, so the number of lines must equal the table's
    // size.
    std::vector<std::string> lines = test::Lines(test::Vorlix("scan --json --folder '" + Folder() + "'", code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(lines.size(), std::size(kMedia));
    for (const auto& media : kMedia) {
        // Each URL must match exactly one row, and that row must carry the format, the fixture's
        // container name and a content type.
        std::string url = std::string("\"url\":\"http://127.0.0.1:8391/") + media[0] + "\"";
        std::string format = std::string("\"format\":\"") + media[1] + "\"";
        std::string container = std::string("\"container\":\"") + GetParam().container + "\"";
        size_t hits = 0;
        for (const std::string& line : lines)
            if (line.find(url) != std::string::npos) {
                ++hits;
                EXPECT_NE(line.find(format), std::string::npos) << line;
                EXPECT_NE(line.find(container), std::string::npos) << line;
                EXPECT_NE(line.find("\"content_type\":\""), std::string::npos) << line;
                EXPECT_EQ(line.find("\"complete\""), std::string::npos) << "a whole body's row is as before: " << line;
            }
        EXPECT_EQ(hits, 1u) << media[0];
    }
    // AVIF and Ogg are not among the 24 classic formats.
    EXPECT_EQ(test::Lines(test::Vorlix("scan --classic-formats --folder '" + Folder() + "'", code)).size(),
              std::size(kMedia) - 2);
}

TEST_P(CommandLineOnBrowserCache, SaveWritesWhatTheServerSent)
{
    // Only the checksums are kept, in a multiset, because the saved names differ from the server
    // paths and a multiset keeps repeated values.
    std::multiset<std::string> originals;
    std::ifstream in(kBrowsers + "/originals.sha256");
    for (std::string sum, path; in >> sum >> path;)
        originals.insert(sum);
    test::TempFolder target;
    int code;
    // Each line the save command prints is taken as the path of one saved file.
    std::vector<std::string> saved = test::Lines(test::Vorlix("save --folder '" + Folder() + "' --to '" + target.Path() + "'", code));
    EXPECT_EQ(code, 0);
    std::multiset<std::string> sums;
    for (const std::string& path : saved)
        sums.insert(test::Sha256Of(path));
    // Equal multisets mean every original body was written, byte for byte, and nothing besides
    // them.
    EXPECT_EQ(sums, originals);
    // Both WAV responses are named sound.wav: the second is numbered, not written over it.
    EXPECT_TRUE(fs::exists(target.Path("sound.wav")));
    EXPECT_TRUE(fs::exists(target.Path("sound (2).wav")));
    // Saving again numbers every name instead of replacing; --overwrite replaces.
    EXPECT_EQ(test::Lines(test::Vorlix("save --folder '" + Folder() + "' --to '" + target.Path() + "'", code)).size(),
              saved.size());
    EXPECT_TRUE(fs::exists(target.Path("picture (2).jpg")));
    test::Vorlix("save --overwrite --folder '" + Folder() + "' --to '" + target.Path() + "'", code);
    EXPECT_EQ(code, 0);
    // This name would exist if the third save had numbered again instead of replacing.
    EXPECT_FALSE(fs::exists(target.Path("picture (3).jpg")));
}

// --by-url: the server's folders below the host, each body as it was sent.
TEST_P(CommandLineOnBrowserCache, SaveByUrlKeepsTheSiteFolders)
{
    test::TempFolder target;
    int code;
    std::vector<std::string> saved =
        test::Lines(test::Vorlix("save --by-url --folder '" + Folder() + "' --to '" + target.Path() + "'", code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(saved.size(), std::size(kMedia));
    std::ifstream in(kBrowsers + "/originals.sha256");
    for (std::string sum, path; in >> sum >> path;)
        EXPECT_EQ(test::Sha256Of(target.Path("127.0.0.1_8391/" + path)), sum) << path;
}

// The Firefox case points at the folder above cache2, so the scan must find the entries beneath
// it.
INSTANTIATE_TEST_SUITE_P(Browsers, CommandLineOnBrowserCache,
                         ::testing::Values(Cache{"Chromium", "chromium", "chromium-simple"},
                                           Cache{"Firefox", "firefox", "firefox-cache2"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The browsers' own places in a home, as this machine's Chromium and Firefox
// ESR lay them out (Firefox keeps new profiles under the XDG config folder).
TEST(CommandLineOnHome, ScanByApplicationNameFindsBothBrowsersCaches)
{
    test::TempFolder home;
    fs::create_directories(home.Path(".config/mozilla/firefox"));
    // profiles.ini names one relative profile, and its cache is placed under
    // .cache/mozilla/firefox with the same profile folder name.
    std::ofstream(home.Path(".config/mozilla/firefox/profiles.ini"))
        << "[Profile0]\nName=real\nIsRelative=1\nPath=tt3oddcr.real\n";
    fs::create_directories(home.Path(".cache/mozilla/firefox/tt3oddcr.real"));
    fs::copy(kBrowsers + "/firefox/cache2", home.Path(".cache/mozilla/firefox/tt3oddcr.real/cache2"),
             fs::copy_options::recursive);
    fs::create_directories(home.Path(".cache/chromium/Default/Cache"));
    // Chromium's cache goes to Default/Cache/Cache_Data below .cache/chromium.
    fs::copy(kBrowsers + "/chromium", home.Path(".cache/chromium/Default/Cache/Cache_Data"));
    for (const char* app : {"Firefox", "Chromium"}) {
        int code;
        // env -i runs the tool with only this HOME and a PATH that leads nowhere, so only the
        // caches in the scratch home can be found.
        std::string out = test::Vorlix("scan " + std::string(app) + " --json", code,
                                 "env -i HOME='" + home.Path() + "' PATH=/nonexistent ");
        EXPECT_EQ(code, 0) << app;
        EXPECT_EQ(test::Lines(out).size(), std::size(kMedia)) << app << "\n" << out;
    }
}

TEST(CommandLineSave, NeedsOneExistingTarget)
{
    int code;
    // Without --to, the tool exits with 2. With a target that does not exist, it exits with 1.
    test::Vorlix("save --folder '" + kBrowsers + "/chromium'", code);
    EXPECT_EQ(code, 2);
    test::Vorlix("save --folder '" + kBrowsers + "/chromium' --to /nonexistent/folder", code);
    EXPECT_EQ(code, 1);
    // Never into the cache being read (the walk would meet the copies too).
    test::TempFolder cache;
    fs::copy(kBrowsers + "/chromium", cache.Path());
    fs::create_directories(cache.Path("saved"));
    // Both the cache folder itself and a folder inside it must be refused, with no output and exit
    // status 1.
    for (const std::string& target : {cache.Path(), cache.Path("saved")}) {
        EXPECT_EQ(test::Vorlix("save --folder '" + cache.Path() + "' --to '" + target + "'", code), "") << target;
        EXPECT_EQ(code, 1) << target;
    }
}

}  // namespace
}  // namespace vorlix
