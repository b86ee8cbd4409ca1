// Caches written by real browsers (tests/fixtures/browsers, remade by its
// remake.sh): every media response is found with its URL, format and
// content type, and saving it gives back exactly what the server sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "core/identify/identify_cache_file.h"
#include "core/save/save_body.h"
#include "test_files.h"

namespace vorlix {
namespace {

const std::string kBrowsers = std::string(VORLIX_FIXTURES) + "/browsers";
const std::string kServer = "http://127.0.0.1:8391/";

struct Expected {
    const char* path;  // on the server
    const char* format;
    const char* contentType;
    bool classic;  // one of the 24 formats: found with modern formats off too
    BodyEncoding encoding = BodyEncoding::Identity;
};

const Expected kMedia[] = {
    {"media/picture.jpg", "jpg", "image/jpeg", true},
    {"media/picture.png", "png", "image/png", true},
    {"media/picture.gif", "gif", "image/gif", true},
    {"media/picture.webp", "webp", "image/webp", true},
    {"media/picture.avif", "avif", "image/avif", false},
    {"media/clip.webm", "webm", "video/webm", true},
    {"range/clip.mp4", "mp4", "video/mp4", true},
    {"media/sound.mp3", "mp3", "audio/mpeg", true},
    {"media/sound.ogg", "ogg", "audio/ogg", false},
    {"media/sound.wav", "wav", "audio/wav", true},
    {"gz/sound.wav", "wav", "audio/wav", true, BodyEncoding::Gzip},
};

std::map<std::string, std::string> OriginalChecksums()
{
    std::map<std::string, std::string> sums;
    std::ifstream in(kBrowsers + "/originals.sha256");
    std::string sum, path;
    while (in >> sum >> path)
        sums[path] = sum;
    return sums;
}

// Every record found in one browser's cache folder, by URL.
std::map<std::string, std::unique_ptr<CFoundFile>> Scan(const std::string& folder, bool modernFormats)
{
    std::map<std::string, std::unique_ptr<CFoundFile>> found;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        auto file = std::make_unique<CFoundFile>();
        file->m_strPath = item.path().string();
        if (IdentifyCacheFile(*file, FIND_ALL, nullptr, modernFormats) == 0) {
            std::string url = file->m_strUrl;
            EXPECT_EQ(found.count(url), 0u) << "found twice: " << url;
            found[url] = std::move(file);
        }
    }
    return found;
}

struct Browser {
    const char* name;
    const char* folder;
    ContainerKind kind;
};

class BrowserCacheTest : public ::testing::TestWithParam<Browser> {};

TEST_P(BrowserCacheTest, FindsEveryMediaResponseWithUrlFormatAndContentType)
{
    auto found = Scan(kBrowsers + "/" + GetParam().folder, true);
    for (const Expected& media : kMedia) {
        SCOPED_TRACE(media.path);
        auto it = found.find(kServer + media.path);
        ASSERT_NE(it, found.end());
        EXPECT_EQ(it->second->m_strFormat, media.format);
        EXPECT_EQ(it->second->m_strContentType, media.contentType);
        EXPECT_EQ(it->second->m_container, GetParam().kind);
        EXPECT_EQ(it->second->m_body.encoding, media.encoding);
        // Every body was stored whole, and its headers say how long it is.
        EXPECT_TRUE(it->second->IsBodyComplete());
        EXPECT_EQ(it->second->m_nFullSize, it->second->m_nStoredTotal);
    }
    // The page and the 404 answer for the icon are not media.
    EXPECT_EQ(found.size(), std::size(kMedia));
}

TEST_P(BrowserCacheTest, WithoutModernFormatsOnlyTheClassicFormatsAreFound)
{
    auto found = Scan(kBrowsers + "/" + GetParam().folder, false);
    for (const Expected& media : kMedia)
        EXPECT_EQ(found.count(kServer + media.path), media.classic ? 1u : 0u) << media.path;
}

TEST_P(BrowserCacheTest, SavedBodiesAreWhatTheServerSent)
{
    auto sums = OriginalChecksums();
    ASSERT_EQ(sums.size(), std::size(kMedia));
    test::TempFolder target;
    for (const auto& [url, file] : Scan(kBrowsers + "/" + GetParam().folder, true)) {
        SCOPED_TRACE(url);
        std::string saved = target.Path(file->FileName());
        ASSERT_EQ(SaveBody(*file, saved, false), SAVE_OK);
        EXPECT_EQ(test::Sha256Of(saved), sums[url.substr(kServer.size())]);
        if (file->m_body.encoding == BodyEncoding::Identity) {
            EXPECT_EQ(std::filesystem::file_size(saved), static_cast<uintmax_t>(file->m_nSize));
        }
    }
}

// Chromium stored the video it fetched with range requests in a `_s` file;
// its `_0` holds only the headers and is not listed on its own.
TEST(ChromiumSparseEntry, IsOneFoundFileWithTheHeadersOfItsSibling)
{
    auto found = Scan(kBrowsers + "/chromium", true);
    const CFoundFile& clip = *found.at(kServer + "range/clip.mp4");
    EXPECT_EQ(clip.FileName().substr(clip.FileName().size() - 2), "_s");
    EXPECT_EQ(clip.m_strContentType, "video/mp4");
    EXPECT_FALSE(clip.m_body.ranges.empty());
}

INSTANTIATE_TEST_SUITE_P(Browsers, BrowserCacheTest,
                         ::testing::Values(Browser{"Chromium", "chromium", ContainerKind::ChromiumSimple},
                                           Browser{"Firefox", "firefox/cache2/entries",
                                                   ContainerKind::FirefoxCache2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorlix
