/*
 * Tests the cache maintenance of cache apps on real trees built under /tmp. It covers ClearCaches
 * and ClearFolder emptying folders, the temporary-folder app's narrower rules, RunApplication and
 * OpenCacheFolders. CClearTree makes each tree and removes it at the end, giving locked folders
 * write access back first. Failures reach a test through a callback that Collect turns into a list
 * of paths, and that list is checked against the returned count. Permission cases run as an
 * unprivileged user through test::RunUnprivileged. HOME and PATH are changed inside a test and set
 * back before it ends.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "../hostile_trees.h"
#include "core/sources/cache_apps.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

class CClearTree {
public:
    CClearTree()
    {
        char pattern[] = "/tmp/vorlix-clear-XXXXXX";
        // mkdtemp fills in the XXXXXX in place, so the pattern must be a writable array.
        m_root = mkdtemp(pattern);
    }
    ~CClearTree()
    {
        // Undo any read-only folder a test made, then remove everything (rm
        // takes trees deeper than a path can name).
        std::error_code error;
        // The error_code overloads end the walk quietly on an unreadable folder instead of
        // throwing from a destructor. Folders a test made 0500 get write access back so rm can
        // empty them.
        for (auto it = fs::recursive_directory_iterator(m_root, error); !error && it != fs::end(it); it.increment(error))
            if (it->is_directory() && !it->is_symlink())
                chmod(it->path().c_str(), 0700);
        std::system(("rm -rf '" + m_root.string() + "'").c_str());
    }
    fs::path operator/(const std::string& relative) const { return m_root / relative; }
    void File(const std::string& relative) const
    {
        fs::create_directories((m_root / relative).parent_path());
        // Each file holds the four bytes "data"; missing parent folders are made first.
        std::ofstream(m_root / relative) << "data";
    }
    // Made (or last changed) an hour ago.
    void Age(const std::string& relative) const
    {
        // Both access and modification times are set. AT_SYMLINK_NOFOLLOW ages a link itself, not
        // what it names.
        const timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        utimensat(AT_FDCWD, (m_root / relative).c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
    // Hands the tree to the unprivileged user the permission cases run as.
    void HandToNobody() const
    {
        // Only root can change owners; otherwise the tree already belongs to the user the test
        // runs as.
        if (geteuid() != 0)
            return;
        lchown(m_root.c_str(), test::NOBODY, test::NOBODY);
        for (const auto& entry : fs::recursive_directory_iterator(m_root))
            lchown(entry.path().c_str(), test::NOBODY, test::NOBODY);
    }

private:
    fs::path m_root;
};

using Failures = std::vector<std::string>;

CCacheApp::ClearFailure Collect(Failures& failures)
{
    // Only the path is kept and the reason is dropped. The list is captured by reference and must
    // outlive the clear.
    return [&failures](const std::string& path, const std::string&) { failures.push_back(path); };
}

TEST(ClearCache, DeletesContentsKeepsTheFolderAndNeverFollowsLinks)
{
    CClearTree tree;
    tree.File("cache/a");
    tree.File("cache/.hidden");
    tree.File("cache/sub/deeper/b.htm");
    tree.File("outside/keep");
    // Both links lead outside the cache. Clearing removes the links and leaves outside/keep, and
    // the FIFO is removed like any other entry.
    fs::create_directory_symlink(tree / "outside", tree / "cache" / "link-to-outside");
    fs::create_symlink(tree / "outside" / "keep", tree / "cache" / "link-to-file");
    ASSERT_EQ(mkfifo((tree / "cache" / "fifo").c_str(), 0600), 0);

    // The missing folder and the empty entry beside the real one add no failures, so the result is
    // 0.
    CFolderApp app({(tree / "cache").string(), (tree / "missing").string(), ""});
    app.m_skippedExtensions = {".htm"};  // plays no part in clearing
    Failures failures;
    EXPECT_EQ(app.ClearCaches(nullptr, Collect(failures)), 0);
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(fs::is_directory(tree / "cache"));
    EXPECT_TRUE(fs::is_empty(tree / "cache"));
    EXPECT_TRUE(fs::exists(tree / "outside" / "keep"));
}

// The count agrees with the paths reported: each entry that stayed, once. A
// folder that stays because of what stayed inside it is not a failure of its
// own, and a stop leaves the folders it was in without a word.
TEST(ClearCache, FailuresAreCountedAsReported)
{
    CClearTree tree;
    tree.File("cache/ok");
    tree.File("cache/locked/inner1");
    tree.File("cache/locked/inner2");
    tree.File("cache/outer/locked/inner3");
    tree.File("cache/locked-file-parent/file");
    tree.HandToNobody();
    // Once the tree belongs to the unprivileged user, 0500 leaves these folders readable but not
    // writable. inner1, inner2 and inner3 cannot be removed, giving three failures. The folders
    // holding them stay but are not counted.
    chmod((tree / "cache" / "locked").c_str(), 0500);
    chmod((tree / "cache" / "outer" / "locked").c_str(), 0500);
    CFolderApp app({(tree / "cache").string()});
    const struct {
        bool stopAtFirstFailure;
        const char* outcome;
    } cases[] = {
        {false, "3 failed, 3 reported: locked/inner1 locked/inner2 outer/locked/inner3"},
        {true, "1 failed, 1 reported"},  // which one depends on the order of the walk
    };
    for (const auto& c : cases) {
        // The run is unprivileged because root would ignore the missing write bit.
        std::string outcome = test::RunUnprivileged([&]() {
            StopFlag stop{STOP_NONE};
            std::vector<std::string> reported;
            // The + 1 drops the slash, leaving paths relative to the cache.
            const size_t prefix = (tree / "cache").string().size() + 1;
            int failed = app.ClearFolder((tree / "cache").string(), &stop,
                                         [&](const std::string& path, const std::string&) {
                                             reported.push_back(path.substr(prefix));
                                             // Raising the flag in the callback stops the clear
                                             // right after its first failure.
                                             if (c.stopAtFirstFailure)
                                                 stop.store(STOP_REQUESTED);
                                         });
            std::sort(reported.begin(), reported.end());
            std::string text = std::to_string(failed) + " failed, " + std::to_string(reported.size()) + " reported";
            // Names are listed only without the stop; with it, the single failure depends on walk
            // order.
            for (size_t i = 0; i < reported.size() && !c.stopAtFirstFailure; ++i)
                text += (i == 0 ? ": " : " ") + reported[i];
            return text;
        });
        EXPECT_EQ(outcome, c.outcome) << c.stopAtFirstFailure;
    }
    // These hold after both runs: everything that could go is gone, including locked-file-parent
    // and its file, and the locked files remain.
    EXPECT_FALSE(fs::exists(tree / "cache" / "ok"));
    EXPECT_FALSE(fs::exists(tree / "cache" / "locked-file-parent"));
    EXPECT_TRUE(fs::exists(tree / "cache" / "locked" / "inner1"));
    EXPECT_TRUE(fs::exists(tree / "cache" / "outer" / "locked" / "inner3"));
}

TEST(ClearCache, RefusesFoldersThatAreNotACacheOfTheirOwn)
{
    CClearTree tree;
    tree.File("home/user/.cache/app/entry");
    tree.File("home/user/documents/letter");
    tree.File("elsewhere/keep");
    fs::create_directory_symlink(tree / "elsewhere", tree / "home" / "user" / ".cache" / "link");
    const std::string home = (tree / "home" / "user").string();
    const char* savedHome = std::getenv("HOME");
    const std::string oldHome = savedHome ? savedHome : "";
    // Refusals are judged against HOME, so HOME points into the tree here.
    setenv("HOME", home.c_str(), 1);
    // Refused: relative paths, HOME itself, a folder above it, a path that climbs out with .., and
    // a link. Only a real folder under HOME's .cache is cleared. A refusal returns 1 and reports
    // the folder as given.
    const struct {
        std::string folder;
        bool refused;
    } cases[] = {
        {".", true},
        {"relative/folder", true},
        {home, true},
        {(tree / "home").string(), true},
        {home + "/.cache/..", true},
        {home + "/.cache/link", true},  // a link: its target is not the cache
        {home + "/.cache/app", false},
    };
    CFolderApp app({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        Failures failures;
        EXPECT_EQ(app.ClearFolder(c.folder, nullptr, Collect(failures)), c.refused ? 1 : 0);
        EXPECT_EQ(failures, c.refused ? Failures{c.folder} : Failures{});
    }
    setenv("HOME", oldHome.c_str(), 1);
    EXPECT_TRUE(fs::exists(tree / "home" / "user" / "documents" / "letter"));
    // The link's target survives, and the accepted folder lost its entry.
    EXPECT_TRUE(fs::exists(tree / "elsewhere" / "keep"));
    EXPECT_FALSE(fs::exists(tree / "home" / "user" / ".cache" / "app" / "entry"));
}

TEST(ClearCache, StaysOnTheFolderMount)
{
    CClearTree tree;
    tree.File("cache/entry");
    tree.File("mounted/keep");
    fs::create_directory(tree / "cache" / "bind");
    // A bind mount needs privilege, so the test is skipped where mount fails.
    if (mount((tree / "mounted").c_str(), (tree / "cache" / "bind").c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "no bind mount here: " << std::strerror(errno);
    CFolderApp app({(tree / "cache").string()});
    Failures failures;
    // The bind folder sits on another mount. It is not entered and is the one failure, while
    // cache/entry is deleted.
    EXPECT_EQ(app.ClearCaches(nullptr, Collect(failures)), 1);
    // Unmounting before the checks keeps the tree's removal away from the mounted folder's
    // contents.
    umount((tree / "cache" / "bind").c_str());
    EXPECT_EQ(failures, Failures{(tree / "cache" / "bind").string()});
    EXPECT_TRUE(fs::exists(tree / "mounted" / "keep"));
    EXPECT_FALSE(fs::exists(tree / "cache" / "entry"));
}

TEST(ClearCache, TheTemporaryFolderLosesOnlyOurOwnOldRegularFiles)
{
    CClearTree tree;
    for (const char* name :
         {"old", "fresh", "old-folder/old", "busy-folder/fresh", "busy-folder/old", "fresh-folder/old", "theirs"})
        tree.File(std::string("temp/") + name);
    ASSERT_EQ(mkfifo((tree / "temp" / "fifo").c_str(), 0600), 0);
    fs::create_symlink("old", tree / "temp" / "link");
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, (tree / "temp" / "socket").c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Only root can hand a file to another owner; without root, theirs belongs to the user and is
    // deleted.
    const bool asRoot = geteuid() == 0;
    if (asRoot)
        lchown((tree / "temp" / "theirs").c_str(), test::NOBODY, test::NOBODY);
    // All but fresh, busy-folder/fresh and fresh-folder are made an hour old. Only old regular
    // files owned by the user go. A folder goes only when old and emptied: busy-folder keeps its
    // fresh file, and fresh-folder is emptied but too new itself. The FIFO, the link and the
    // socket stay whatever their age.
    for (const char* name : {"old", "old-folder/old", "old-folder", "busy-folder/old", "busy-folder",
                             "fresh-folder/old", "theirs", "fifo", "link", "socket"})
        tree.Age(std::string("temp/") + name);

    CTempFolderApp app;
    app.m_cacheFolders = {(tree / "temp").string()};
    Failures failures;
    EXPECT_EQ(app.ClearCaches(nullptr, Collect(failures)), 0);
    // The socket stays bound until the clear is over, so its file exists throughout.
    close(sock);
    EXPECT_TRUE(failures.empty());
    const struct {
        const char* name;
        bool kept;
    } cases[] = {
        {"old", false},         {"old-folder", false},   {"fresh", true}, {"busy-folder/fresh", true},
        {"busy-folder/old", false}, {"fresh-folder/old", false}, {"fresh-folder", true},
        {"fifo", true},       {"link", true},  {"socket", true},
        {"theirs", asRoot},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(fs::symlink_status(tree / "temp" / c.name)), c.kept) << c.name;
}

TEST(ClearCache, ClearsATreeOfAnyDepth)
{
    CClearTree tree;
    // 2500 nested folders, cleared inside test::OnSmallStack. rm in the destructor removes
    // whatever is left.
    test::MakeDeepTree(tree / "cache", 2500);
    CFolderApp app({(tree / "cache").string()});
    int failed = -1;
    test::OnSmallStack([&]() { failed = app.ClearCaches(nullptr); });
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(fs::is_empty(tree / "cache"));
}

TEST(ClearCache, CancelStopsAtTheNextEntry)
{
    CClearTree tree;
    for (int i = 0; i < 10; ++i)
        tree.File("cache/f" + std::to_string(i));
    CFolderApp app({(tree / "cache").string()});
    // The flag is raised before the clear starts, so none of the ten files goes, and that counts
    // as no failure.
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
    std::string error;
    app.m_strExePath = (tree / "missing").string();
    // A missing program fails with a message naming its path.
    EXPECT_EQ(app.RunApplication(&error), -1);
    EXPECT_EQ(error, "its program " + app.m_strExePath + " does not exist");
    // tree / "" names the tree folder itself, with a trailing slash.
    app.m_strExePath = tree / "";
    EXPECT_EQ(app.RunApplication(), -1);  // a folder
    // Executable, but no program: the failed start is reported, not taken for a start.
    std::ofstream(tree / "junk") << "\x7f not a program\n";
    chmod((tree / "junk").c_str(), 0700);
    app.m_strExePath = (tree / "junk").string();
    EXPECT_EQ(app.RunApplication(&error), -1);
    EXPECT_EQ(error, std::string("its program could not be started: ") + std::strerror(ENOEXEC));
    std::ofstream(tree / "app.sh") << "#!/bin/sh\ntouch \"$0.ran\"\n";
    chmod((tree / "app.sh").c_str(), 0700);
    app.m_strExePath = (tree / "app.sh").string();
    // APP_NO_EXECUTABLE refuses even a runnable script.
    app.m_dwFlags = APP_NO_EXECUTABLE;
    EXPECT_EQ(app.RunApplication(), -1);
    app.m_dwFlags = 0;
    EXPECT_EQ(app.RunApplication(), 0);
    // The script runs in its own process and touches app.sh.ran. The poll waits up to 500 x 10 ms
    // = 5 s for it.
    for (int i = 0; i < 500 && !fs::exists(tree / "app.sh.ran"); ++i)
        usleep(10000);
    EXPECT_TRUE(fs::exists(tree / "app.sh.ran"));
}

std::vector<std::string> Lines(const fs::path& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // The lines are sorted since the windows may open in either order.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// A stand-in xdg-open first on PATH logs every folder it is asked to show:
// one window per existing cache folder, none for a missing one, none when
// the entry refuses.
TEST(OpenCacheFolders, OneWindowPerExistingFolderAndReasonsOtherwise)
{
    CClearTree tree;
    tree.File("one/x");
    tree.File("two/x");
    tree.File("bin/xdg-open");
    const fs::path log = tree / "log";
    // The script placed first on PATH as xdg-open appends its argument to the log, one line per
    // folder asked for.
    std::ofstream(tree / "bin/xdg-open") << "#!/bin/sh\necho \"$1\" >> \"" << log.string() << "\"\n";
    chmod((tree / "bin/xdg-open").c_str(), 0700);
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", ((tree / "bin").string() + ":" + oldPath).c_str(), 1);

    const std::string one = (tree / "one").string(), two = (tree / "two").string();
    // Three folders, the middle one missing: two windows open and the result is still 0.
    CFolderApp app({one, (tree / "missing").string(), two});
    app.m_dwFlags = 0;
    std::string error;
    EXPECT_EQ(app.OpenCacheFolders(&error), 0);
    // The windows open on their own; wait for both (a generous limit, not a speed check).
    for (int i = 0; i < 500 && Lines(log).size() < 2; ++i)
        usleep(10000);
    EXPECT_EQ(Lines(log), (std::vector<std::string>{one, two}));

    app.m_dwFlags = APP_NO_OPEN_FOLDERS;
    EXPECT_EQ(app.OpenCacheFolders(&error), -1);
    EXPECT_EQ(error, "this application has no cache folders to show");
    CFolderApp gone({(tree / "missing").string()});
    gone.m_dwFlags = 0;
    EXPECT_EQ(gone.OpenCacheFolders(&error), -1);
    EXPECT_EQ(error, "none of its cache folders exists");
    // With PATH naming only a missing folder, xdg-open cannot be found, and the start error comes
    // back.
    setenv("PATH", (tree / "nowhere").c_str(), 1);  // no file manager at all
    app.m_dwFlags = 0;
    EXPECT_EQ(app.OpenCacheFolders(&error), -1);
    // rfind from position 0 checks that the message begins with the prefix.
    EXPECT_EQ(error.rfind("the file manager (xdg-open) could not be started: ", 0), 0u) << error;
    setenv("PATH", oldPath.c_str(), 1);
    // A short wait gives any late window time to log before the count is checked.
    usleep(100000);
    EXPECT_EQ(Lines(log).size(), 2u) << "nothing more was opened";
}

}  // namespace
}  // namespace vorlix
