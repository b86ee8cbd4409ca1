#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/sources/cache_apps.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

class CClearTree {
public:
    CClearTree()
    {
        char pattern[] = "/tmp/vorlix-clear-XXXXXX";
        m_root = mkdtemp(pattern);
    }
    ~CClearTree()
    {
        // Undo any read-only folder a test made, then remove everything.
        for (const auto& entry : fs::recursive_directory_iterator(m_root))
            if (entry.is_directory() && !entry.is_symlink())
                chmod(entry.path().c_str(), 0700);
        fs::remove_all(m_root);
    }
    fs::path operator/(const std::string& relative) const { return m_root / relative; }
    void File(const std::string& relative) const
    {
        fs::create_directories((m_root / relative).parent_path());
        std::ofstream(m_root / relative) << "data";
    }

private:
    fs::path m_root;
};

TEST(ClearCache, DeletesContentsKeepsTheFolderAndNeverFollowsLinks)
{
    CClearTree tree;
    tree.File("cache/a");
    tree.File("cache/.hidden");
    tree.File("cache/sub/deeper/b.htm");
    tree.File("outside/keep");
    fs::create_directory_symlink(tree / "outside", tree / "cache" / "link-to-outside");
    fs::create_symlink(tree / "outside" / "keep", tree / "cache" / "link-to-file");
    ASSERT_EQ(mkfifo((tree / "cache" / "fifo").c_str(), 0600), 0);

    CFolderApp app({(tree / "cache").string(), (tree / "missing").string(), ""});
    app.m_skippedExtensions = {".htm"};  // plays no part in clearing
    std::vector<std::string> failures;
    EXPECT_EQ(app.ClearCaches(nullptr, [&](const std::string& path) { failures.push_back(path); }), 0);
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(fs::is_directory(tree / "cache"));
    EXPECT_TRUE(fs::is_empty(tree / "cache"));
    EXPECT_TRUE(fs::exists(tree / "outside" / "keep"));
}

TEST(ClearCache, FailuresAreCountedOncePerTopEntry)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may delete anything; a read-only folder cannot make deletion fail";
    CClearTree tree;
    tree.File("cache/ok");
    tree.File("cache/locked/inner1");
    tree.File("cache/locked/inner2");
    tree.File("cache/locked-file-parent/file");
    chmod((tree / "cache" / "locked").c_str(), 0500);
    CFolderApp app({(tree / "cache").string()});
    std::vector<std::string> failures;
    int failed = app.ClearFolder((tree / "cache").string(), nullptr,
                                 [&](const std::string& path) { failures.push_back(path); });
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(fs::exists(tree / "cache" / "ok"));
    EXPECT_FALSE(fs::exists(tree / "cache" / "locked-file-parent"));
    EXPECT_TRUE(fs::exists(tree / "cache" / "locked" / "inner1"));
    EXPECT_EQ(failures.size(), 3u);  // both inner files and the folder
}

TEST(ClearCache, CancelStopsAtTheNextEntry)
{
    CClearTree tree;
    for (int i = 0; i < 10; ++i)
        tree.File("cache/f" + std::to_string(i));
    CFolderApp app({(tree / "cache").string()});
    StopFlag cancel{STOP_REQUESTED};
    EXPECT_EQ(app.ClearCaches(&cancel), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(tree / "cache"), fs::directory_iterator()), 10);
}

TEST(RunApplication, StartsOnlyAnExistingExecutable)
{
    CClearTree tree;
    tree.File("app.sh");
    CFolderApp app({});
    app.m_dwFlags = 0;
    app.m_strExePath = (tree / "missing").string();
    EXPECT_EQ(app.RunApplication(), -1);
    app.m_strExePath = tree / "";
    EXPECT_EQ(app.RunApplication(), -1);  // a folder
    std::ofstream(tree / "app.sh") << "#!/bin/sh\ntouch \"$0.ran\"\n";
    chmod((tree / "app.sh").c_str(), 0700);
    app.m_strExePath = (tree / "app.sh").string();
    app.m_dwFlags = APP_NO_EXECUTABLE;
    EXPECT_EQ(app.RunApplication(), -1);
    app.m_dwFlags = 0;
    EXPECT_EQ(app.RunApplication(), 0);
    for (int i = 0; i < 500 && !fs::exists(tree / "app.sh.ran"); ++i)
        usleep(10000);
    EXPECT_TRUE(fs::exists(tree / "app.sh.ran"));
}

TEST(OpenCacheFolders, RefusedWhenTheEntrySaysSo)
{
    CFolderApp app({"/nonexistent/folder"});
    app.m_dwFlags = APP_NO_OPEN_FOLDERS;
    EXPECT_EQ(app.OpenCacheFolders(), -1);
    app.m_dwFlags = 0;
    EXPECT_EQ(app.OpenCacheFolders(), 0);  // nothing exists, nothing opens
}

}  // namespace
}  // namespace vorlix
