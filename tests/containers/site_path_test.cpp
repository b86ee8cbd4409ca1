// Saving by site: hostile URLs never lead outside the target, never make a
// name the file system refuses, and never replace a file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>

#include "core/save/save_body.h"
#include "core/save/site_path.h"
#include "test_files.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

const std::string k300(300, 'n');

TEST(SitePath, HostileUrlsMapToSafeRelativePaths)
{
    struct Case {
        std::string url;
        std::vector<std::string> folders;
        std::string name;
    };
    const Case cases[] = {
        {"https://Example.COM:8080/img/a.jpg?w=1&h=2#top", {"example.com_8080", "img"}, "a_w=1&h=2.jpg"},
        {"https://h.test/../../etc/passwd", {"h.test", "etc"}, "passwd.jpg"},
        {"https://h.test/%2e%2e/%2E%2E/./x.JPEG", {"h.test"}, "x.jpg"},
        {"https://h.test/a/..%2f..%2fb.jpg", {"h.test", "a"}, "___.._b.jpg"},
        {"https://h.test//etc//passwd", {"h.test", "etc"}, "passwd.jpg"},
        {"https://h.test/a%00b/c%0a%1b.jpg", {"h.test", "a_b"}, "c__.jpg"},
        {"https://user:secret@h.test/x.jpg", {"h.test"}, "x.jpg"},
        {"https://h.test/dir/", {"h.test", "dir"}, "index.jpg"},
        {"https://h.test", {"h.test"}, "index.jpg"},
        {"https://h.test?q=%2F..%2F", {"h.test"}, "index_q=_.._.jpg"},
        {"https://h.test/.hidden", {"h.test"}, "_hidden.jpg"},
        {"https://h.test/a%2fb/c.jpg", {"h.test", "a_b"}, "c.jpg"},
        {"https://../x.jpg", {}, "x.jpg"},
        {"https://%2e%2e/x.jpg", {}, "x.jpg"},
        {"", {}, "entry.jpg"},
        {"https://h.test/" + k300 + "/" + k300 + ".jpg",
         {"h.test", std::string(183, 'n') + "~"},
         std::string(179, 'n') + "~"},
    };
    for (const Case& c : cases) {
        CFoundFile file;
        file.m_strPath = "/cache/entry";
        file.m_strFormat = "jpg";
        file.m_strUrl = c.url;
        const SITE_PATH site = SitePath(file);
        if (c.url.find(k300) != std::string::npos) {
            // Long steps are cut with a hash: 200 bytes, the extension kept.
            ASSERT_EQ(site.folders.size(), 2u);
            EXPECT_EQ(site.folders[1].size(), SITE_COMPONENT_MAX_BYTES);
            EXPECT_EQ(site.folders[1].substr(0, 184), c.folders[1]);
            EXPECT_EQ(site.name.size(), SITE_COMPONENT_MAX_BYTES);
            EXPECT_EQ(site.name.substr(0, 180), c.name);
            EXPECT_EQ(site.name.substr(site.name.size() - 4), ".jpg");
            continue;
        }
        EXPECT_EQ(site.folders, c.folders) << c.url;
        EXPECT_EQ(site.name, c.name) << c.url;
    }
}

TEST(SitePath, LongNamesDifferingAtTheEndStayApart)
{
    CFoundFile a, b;
    a.m_strFormat = b.m_strFormat = "jpg";
    a.m_strUrl = "https://h.test/" + k300 + "a.jpg";
    b.m_strUrl = "https://h.test/" + k300 + "b.jpg";
    EXPECT_NE(SitePath(a).name, SitePath(b).name);
    // So many folders that the path would pass PATH_MAX: the deep ones fold into one.
    std::string deep = "https://h.test";
    for (int i = 0; i < 40; ++i)
        deep += "/" + std::string(190, static_cast<char>('a' + i % 26));
    a.m_strUrl = deep + "/x.jpg";
    size_t length = 0;
    for (const std::string& folder : SitePath(a).folders)
        length += folder.size() + 1;
    EXPECT_LE(length, 2048u + 18u);
}

// A copy of a body kept in part says so, so the whole copy keeps the clean name.
TEST(SitePath, ABodyKeptInPartIsNamedSo)
{
    CFoundFile whole, part;
    whole.m_strFormat = part.m_strFormat = "mp4";
    whole.m_strUrl = part.m_strUrl = "https://h.test/v/clip.mp4";
    part.m_container = ContainerKind::ChromiumSimple;
    part.m_body.ranges = {{24, 65536}};
    part.m_nStoredTotal = 65536;
    part.m_nFullSize = 6425721;
    EXPECT_EQ(SitePath(whole).name, "clip.mp4");
    EXPECT_EQ(SitePath(part).name, "clip (partial).mp4");
    EXPECT_EQ(SitePath(part).folders, SitePath(whole).folders);
}

class SaveBySiteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::WriteFile(m_cache.Path("entry"), test::PatternBytes(500));
        m_file.m_strPath = m_cache.Path("entry");
        m_file.m_body.ranges = {{0, 500}};
        m_file.m_strFormat = "jpg";
    }

    // Saves under `url`; the path written relative to the target.
    std::string Save(const std::string& url, bool overwrite = false)
    {
        m_file.m_strUrl = url;
        std::string saved, error;
        EXPECT_EQ(SaveBySite(m_file, m_target.Path(), overwrite, saved, nullptr, &error), SAVE_OK) << url << error;
        return fs::relative(saved, m_target.Path()).string();
    }

    test::TempFolder m_cache, m_target, m_outside;
    CFoundFile m_file;
};

TEST_F(SaveBySiteTest, CaseCollisionsAndTakenNamesNeverOverwrite)
{
    struct Case {
        std::string url;
        std::string saved;
    };
    const Case cases[] = {
        {"https://h.test/img/a.jpg", "h.test/img/a.jpg"},
        {"https://h.test/img/A.jpg", "h.test/img/A.jpg"},
        {"https://H.TEST/img/a.jpg", "h.test/img/a (2).jpg"},
        {"https://h.test/Img/a.jpg", "h.test/Img/a.jpg"},
        {"https://h.test/img/a.jpg/b.jpg", "h.test/img/a.jpg (2)/b.jpg"},
        {"https://h.test/../../../" + m_outside.Path().substr(1) + "/x.jpg",
         "h.test/" + m_outside.Path().substr(1) + "/x.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Save(c.url), c.saved) << c.url;
    EXPECT_TRUE(fs::is_empty(m_outside.Path()));
    EXPECT_EQ(Save("https://h.test/img/a.jpg", true), "h.test/img/a.jpg");
}

TEST_F(SaveBySiteTest, NeverFollowsALinkOrEntersAFile)
{
    fs::create_directory_symlink(m_outside.Path(), m_target.Path("link.test"));
    test::WriteFile(m_target.Path("file.test"), {1, 2, 3});
    EXPECT_EQ(Save("https://link.test/x.jpg"), "link.test (2)/x.jpg");
    EXPECT_EQ(Save("https://file.test/x.jpg"), "file.test (2)/x.jpg");
    EXPECT_TRUE(fs::is_empty(m_outside.Path()));
    EXPECT_EQ(test::ReadFile(m_target.Path("file.test")), (std::vector<uint8_t>{1, 2, 3}));
    // No temporary file is left anywhere below the target.
    for (const auto& item : fs::recursive_directory_iterator(m_target.Path()))
        EXPECT_EQ(item.path().filename().string().find(".~Wu"), std::string::npos) << item.path();
}

TEST_F(SaveBySiteTest, AFolderThatCannotBeMadeIsReported)
{
    m_file.m_strUrl = "https://h.test/x.jpg";
    std::string saved, error;
    EXPECT_EQ(SaveBySite(m_file, m_target.Path("missing"), false, saved, nullptr, &error), SAVE_FAILED);
    EXPECT_EQ(saved, m_target.Path("missing") + "/h.test/x.jpg");
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

}  // namespace
}  // namespace vorlix
