/*
 * Tests the folder scan of CFolderApp on real trees under /tmp. It checks what Scan delivers to a
 * sink and in what order, and how filters, skipped extensions, links, special files, stops and
 * very deep folders change that. WriteFile sets each file's bytes and modification time exactly,
 * and a file is identified only from at least 64 bytes with a known head. A sink sees Begin once,
 * then Add for each record, then End once. A sink can also raise the stop flag itself after a set
 * number of records. The last test builds one large tree and compares the walk on its own thread
 * with the plain walk, record for record.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../hostile_trees.h"
#include "core/sources/cache_apps.h"
#include "core/save/save_body.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// The first bytes of a JPEG, padded to the 64 bytes identification reads.
std::string JpegBody(size_t size = 64)
{
    std::string body(size, '\xAA');
    const char head[] = "\xFF\xD8\xFF\xE0";
    // Only the first four bytes are overwritten; the rest stays filler.
    std::memcpy(body.data(), head, 4);
    return body;
}

std::string GifBody(size_t size = 64)
{
    std::string body(size, '\xAA');
    // The six-byte GIF89a signature at the start is what marks it as a GIF.
    std::memcpy(body.data(), "GIF89a", 6);
    return body;
}

void WriteFile(const fs::path& path, const std::string& bytes, int64_t modified = 2000000000)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    // Both times are set to the given seconds, so time filters can be tested to the second.
    struct timespec times[2] = {{modified, 0}, {modified, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

class CTempTree {
public:
    CTempTree()
    {
        char pattern[] = "/tmp/vorlix-scan-XXXXXX";
        m_root = mkdtemp(pattern);
    }
    ~CTempTree() { std::system(("rm -rf '" + m_root.string() + "'").c_str()); }  // deep trees too
    const fs::path& Root() const { return m_root; }

private:
    fs::path m_root;
};

// Remembers what the scan delivered, and can raise the stop flag after n records.
class CRecordingSink : public IFoundFileSink {
public:
    void Begin() override { ++m_nBegin; }
    void End() override { ++m_nEnd; }
    // A non-zero return refuses the record; the walk carries on past it.
    int Add(std::unique_ptr<CFoundFile> record) override
    {
        m_paths.push_back(record->m_strPath);
        m_scanFolders.push_back(record->m_strScanFolder);
        m_formats.push_back(record->m_strFormat);
        m_sizes.push_back(record->m_nSize);
        // The flag is raised as record n arrives. With m_nStopAfter left at 0 it never is, because
        // the count is at least 1 here.
        if (m_stopFlag && static_cast<int>(m_paths.size()) == m_nStopAfter)
            m_stopFlag->store(STOP_REQUESTED);
        return m_nRefuse;
    }

    int m_nBegin = 0;
    int m_nEnd = 0;
    int m_nRefuse = 0;
    std::vector<std::string> m_paths;
    std::vector<std::string> m_scanFolders;
    std::vector<std::string> m_formats;
    std::vector<int64_t> m_sizes;
    StopFlag* m_stopFlag = nullptr;
    int m_nStopAfter = 0;
};

std::vector<std::string> ScanPaths(CCacheApp& app, const CScanFilter& filter = {})
{
    CRecordingSink sink;
    app.Scan(filter, sink, nullptr);
    // Begin and End must each come exactly once per Scan, whatever was found.
    EXPECT_EQ(sink.m_nBegin, 1);
    EXPECT_EQ(sink.m_nEnd, 1);
    return sink.m_paths;
}

TEST(Scanner, FiltersBySizeTimeAndCategory)
{
    struct Case {
        const char* what;
        std::string body;
        int64_t modified;
        CScanFilter filter;
        bool found;
    };
    const int64_t t = 2000000000;
    // The filter fields are category mask, time from, and minimum size. Size is inclusive (100
    // found, 99 not) and time is strict (t not found, t + 1 found). A file under 64 bytes or
    // without a known head is not identified at all.
    const Case cases[] = {
        {"empty file, no filter", "", t, {FIND_ALL, 0, 0}, false},
        {"exactly the minimum size", JpegBody(100), t, {FIND_ALL, 0, 100}, true},
        {"one byte under the minimum", JpegBody(99), t, {FIND_ALL, 0, 100}, false},
        {"modified exactly at the limit", JpegBody(), t, {FIND_ALL, t, 0}, false},
        {"one second after the limit", JpegBody(), t + 1, {FIND_ALL, t, 0}, true},
        {"category not asked for", JpegBody(), t, {FIND_VIDEO | FIND_AUDIO, 0, 0}, false},
        {"category asked for", JpegBody(), t, {FIND_IMAGE, 0, 0}, true},
        {"shorter than 64 bytes", JpegBody(63), t, {FIND_ALL, 0, 0}, false},
        {"not media", std::string(500, 'x'), t, {FIND_ALL, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh tree per case keeps the single file f alone in the scanned folder.
        CTempTree tree;
        WriteFile(tree.Root() / "f", c.body, c.modified);
        CFolderApp app({tree.Root()});
        EXPECT_EQ(ScanPaths(app, c.filter).size(), c.found ? 1u : 0u);
    }
}

TEST(Scanner, RecordCarriesPathSizeTimeAndFormat)
{
    CTempTree tree;
    WriteFile(tree.Root() / "a" / "pic", GifBody(5000), 2000000123);
    CFolderApp app({tree.Root()});
    CRecordingSink sink;
    // Called directly with path, size and time. Format and category come from reading the file's
    // head, here GIF89a, giving gif and CATEGORY_IMAGE.
    auto record = app.CreateFoundFile((tree.Root() / "a" / "pic").string(), 5000, 2000000123, {}, nullptr);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->m_strPath, (tree.Root() / "a" / "pic").string());
    EXPECT_EQ(record->m_nSize, 5000);
    EXPECT_EQ(record->m_timeModified, 2000000123);
    EXPECT_EQ(record->m_nCategory, CATEGORY_IMAGE);
    EXPECT_EQ(record->m_strFormat, "gif");
    // A file that vanished between the listing and the reading gives nothing.
    EXPECT_FALSE(app.CreateFoundFile((tree.Root() / "gone").string(), 5000, 2000000123, {}, nullptr));
    // The walk tells each record where it started: Delete stays inside.
    app.Scan({}, sink, nullptr);
    EXPECT_EQ(sink.m_scanFolders, std::vector<std::string>{tree.Root().string()});
}

TEST(Scanner, SkippedExtensions)
{
    CFolderApp app({});
    app.m_skippedExtensions = {".htm", ".met", ".bak"};
    struct Case {
        const char* path;
        bool skipped;
    };
    // Matching ignores case and looks only at the last extension of the file name. A folder named
    // dir.htm, file.htm.jpg and a trailing dot do not match; a name that is just .htm does.
    const Case cases[] = {
        {"/c/page.HTM", true},     {"/c/page.htm", true},       {"/c/part.met", true},
        {"/c/part.Bak", true},     {"/c/page.html", false},     {"/c/noext", false},
        {"/c/dir.htm/file", false}, {"/c/.htm", true},          {"/c/file.htm.jpg", false},
        {"/c/trailingdot.", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app.IsSkippedExtension(c.path), c.skipped) << c.path;
    CFolderApp none({});
    EXPECT_FALSE(none.IsSkippedExtension("/c/page.htm"));
}

TEST(Scanner, SkippedExtensionFileIsNeverReported)
{
    CTempTree tree;
    WriteFile(tree.Root() / "photo.HTM", JpegBody());
    WriteFile(tree.Root() / "photo", JpegBody());
    CFolderApp ie({tree.Root()});
    ie.m_skippedExtensions = {".htm"};
    CFolderApp chrome({tree.Root()});
    // Same bytes under two names: the app that skips .htm reports one, the other reports both.
    EXPECT_EQ(ScanPaths(ie).size(), 1u);
    EXPECT_EQ(ScanPaths(chrome).size(), 2u);
}

// The order the directory itself lists entries in, depth first, sub-folders
// walked where they are met.
void ExpectedOrder(const fs::path& folder, std::vector<std::string>& out)
{
    DIR* dir = opendir(folder.c_str());
    ASSERT_TRUE(dir);
    // readdir gives the directory's own unsorted order, and sub-folders are walked where they are
    // met.
    while (const dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        fs::path path = folder / name;
        if (fs::is_directory(path))
            ExpectedOrder(path, out);
        else
            out.push_back(path.string());
    }
    closedir(dir);
}

TEST(Scanner, WalksDepthFirstInDirectoryOrder)
{
    CTempTree tree;
    for (const char* name : {"a", "m/b", "m/n/c", "z", "m/d", "q/e"})
        WriteFile(tree.Root() / name, JpegBody());
    std::vector<std::string> expected;
    ExpectedOrder(tree.Root(), expected);
    CFolderApp app({tree.Root()});
    // The scan must match this raw order exactly, not a sorted one.
    EXPECT_EQ(ScanPaths(app), expected);
}

TEST(Scanner, StopEndsTheWalkWithinOneEntryAndEndIsCalledOnce)
{
    CTempTree tree;
    for (int i = 0; i < 30; ++i)
        WriteFile(tree.Root() / "deep" / "deeper" / std::to_string(i), JpegBody());
    // The same root is given twice, so the stop after the first record must also keep the second
    // root from being walked.
    CFolderApp app({tree.Root(), tree.Root()});
    StopFlag stop{0};
    CRecordingSink sink;
    sink.m_stopFlag = &stop;
    sink.m_nStopAfter = 1;
    app.Scan({}, sink, &stop);
    EXPECT_EQ(sink.m_paths.size(), 1u);
    EXPECT_EQ(sink.m_nBegin, 1);
    EXPECT_EQ(sink.m_nEnd, 1);

    // Stopped before it starts: nothing is walked, End still comes.
    CRecordingSink idle;
    // The flag is still raised from the first scan. This scan walks nothing, yet End still comes
    // once.
    app.Scan({}, idle, &stop);
    EXPECT_TRUE(idle.m_paths.empty());
    EXPECT_EQ(idle.m_nEnd, 1);
}

TEST(Scanner, RefusedRecordsAreDroppedAndTheWalkGoesOn)
{
    CTempTree tree;
    WriteFile(tree.Root() / "a", JpegBody());
    WriteFile(tree.Root() / "b", JpegBody());
    CFolderApp app({tree.Root()});
    CRecordingSink sink;
    // Every record is refused, yet both files are still offered.
    sink.m_nRefuse = 1;
    app.Scan({}, sink, nullptr);
    EXPECT_EQ(sink.m_paths.size(), 2u);
}

TEST(Scanner, SpecialFilesLinksAndMissingFolders)
{
    CTempTree tree;
    const fs::path& root = tree.Root();
    WriteFile(root / "real" / "pic", JpegBody());
    ASSERT_EQ(mkfifo((root / "real" / "fifo").c_str(), 0600), 0);
    // A loop back to the top, a second way into the same folder, a dangling link.
    fs::create_directory_symlink(root, root / "real" / "loop");
    fs::create_directory_symlink(root / "real", root / "again");
    fs::create_symlink(root / "nowhere", root / "dangling");
    // A link to a file is examined as that file.
    fs::create_symlink(root / "real" / "pic", root / "linked");
    // The missing root is passed over quietly beside the real one.
    CFolderApp app({root.string(), (root / "missing").string()});
    std::vector<std::string> found = ScanPaths(app);
    // The real folder is walked once, by whichever way the listing meets first.
    std::sort(found.begin(), found.end());
    // Two records come back: pic, reached once through real or again, and the linked file under
    // the link's own path. The FIFO, the loop and the dangling link give none.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[0] == (root / "again" / "pic").string() || found[1] == (root / "real" / "pic").string());
    EXPECT_TRUE(std::count(found.begin(), found.end(), (root / "linked").string()) == 1);
}

TEST(Scanner, ATreeOfAnyDepthIsWalkedAndItsFilesSaved)
{
    CTempTree tree;
    // With 2500 levels the leaf's path is longer than 4096 bytes, Linux's PATH_MAX, so it cannot
    // be opened by its full path in one call.
    const std::string leaf = test::MakeDeepTree(tree.Root() / "cache", 2500, JpegBody(500));
    ASSERT_GT(leaf.size(), 4096u);
    CFolderApp app({(tree.Root() / "cache").string()});
    CRecordingSink sink;
    test::OnSmallStack([&]() { app.Scan({}, sink, nullptr); });
    ASSERT_EQ(sink.m_paths, std::vector<std::string>{leaf});
    // Save opens it folder by folder.
    CFoundFile record;
    record.m_strPath = leaf;
    record.m_strFormat = "jpg";
    std::string saved;
    std::string error;
    // SaveIntoFolder writes the copy into the tree root and returns its path in saved. Its size
    // must match the 500-byte body.
    EXPECT_EQ(SaveIntoFolder(record, tree.Root().string(), false, saved, nullptr, &error), SAVE_OK) << error;
    EXPECT_EQ(fs::file_size(saved), 500u);
}

TEST(Scanner, TheSkippedFolderIsNeverEnteredEvenThroughALink)
{
    CTempTree tree;
    const fs::path& root = tree.Root();
    WriteFile(root / "cache" / "pic", JpegBody());
    WriteFile(root / "target" / "copy", JpegBody());
    fs::create_directory_symlink(root / "target", root / "cache" / "to-target");
    CFolderApp app({(root / "cache").string()});
    struct stat st;
    ASSERT_EQ(stat((root / "target").c_str(), &st), 0);
    CScanFilter filter;
    // The folder to skip is named by device and inode, so the link into it is recognised as the
    // same folder and not entered.
    filter.m_skippedFolderDevice = st.st_dev;
    filter.m_skippedFolderInode = st.st_ino;
    EXPECT_EQ(ScanPaths(app, filter), std::vector<std::string>{(root / "cache" / "pic").string()});
}

TEST(Scanner, FolderGivenWithTrailingSlash)
{
    CTempTree tree;
    WriteFile(tree.Root() / "pic", JpegBody());
    CFolderApp app({tree.Root().string() + "/"});
    // The reported path has a single slash between folder and file.
    EXPECT_EQ(ScanPaths(app), std::vector<std::string>{(tree.Root() / "pic").string()});
}

TEST(Scanner, NonRecursiveFolderScanStaysAtTheTop)
{
    CTempTree tree;
    WriteFile(tree.Root() / "top", JpegBody());
    WriteFile(tree.Root() / "sub" / "inner", JpegBody());
    CFolderApp app({});
    CRecordingSink sink;
    // With 0 as the second argument, only the given folder's own files are scanned.
    app.ScanFolder(tree.Root().string(), 0, {}, sink, nullptr);
    EXPECT_EQ(sink.m_paths, std::vector<std::string>{(tree.Root() / "top").string()});
}

// Everything a record carries from the scan, on one line.
class CDescribingSink : public IFoundFileSink {
public:
    void Begin() override {}
    void End() override {}
    int Add(std::unique_ptr<CFoundFile> record) override
    {
        // Every field a record carries, body ranges included, goes on one line, so two scans
        // compare field for field.
        std::string line = record->m_strPath + " | " + record->m_strScanFolder + " | " +
                           std::to_string(record->m_nCategory) + " " + record->m_strFormat + " " +
                           std::to_string(record->m_nSize) + " " + std::to_string(record->m_timeModified) + " | " +
                           record->m_strUrl + " " + record->m_strContentType + " " +
                           std::to_string(static_cast<int>(record->m_container));
        for (const BODY_RANGE& range : record->m_body.ranges)
            line += " " + std::to_string(range.offset) + ":" + std::to_string(range.length);
        m_lines.push_back(line);
        if (m_stopFlag && static_cast<int>(m_lines.size()) == m_nStopAfter)
            m_stopFlag->store(STOP_REQUESTED);
        return 0;
    }
    // Counts files looked at, whether or not they became records; both walking modes must agree on
    // it.
    void FileSeen() override { ++m_nSeen; }

    std::vector<std::string> m_lines;
    int m_nSeen = 0;
    StopFlag* m_stopFlag = nullptr;
    int m_nStopAfter = 0;
};

// A tree that makes the walk work: deeper than the folders it keeps open, a
// folder wider than one batch with sub-folders among its files, links that
// loop, lead twice to one folder, dangle or name a file, a FIFO, small,
// empty and foreign files, and real browser caches (a block-file cache too).
void MakeHostileTree(const fs::path& root)
{
    test::MakeDeepTree(root / "deep", 150, JpegBody(2000));
    WriteFile(root / "deep" / "d" / "d" / "pic", GifBody(3000));
    // 700 files cycle through five bodies by i % 5. They are a JPEG of 500 + i bytes, a GIF of
    // 2000 + i bytes, 300 bytes of non-media, a 63-byte head too short to identify, and an empty
    // file. Each has its own time, 2000000000 + i, so a time filter splits them.
    for (int i = 0; i < 700; ++i) {
        const std::string name = std::to_string(i);
        const std::string bodies[] = {JpegBody(500 + i), GifBody(2000 + i), std::string(300, 'x'), JpegBody(63), ""};
        WriteFile(root / "wide" / name, bodies[i % 5], 2000000000 + i);
        // i = 0, 97, 194 and so on up to 679 give eight sub-folders scattered among the files.
        if (i % 97 == 0)
            WriteFile(root / "wide" / ("sub" + name) / "inner", GifBody(1500));
    }
    // The fixtures folder is copied in whole, so its caches are scanned with the rest.
    fs::copy(std::string(VORLIX_FIXTURES) + "/browsers", root / "browsers", fs::copy_options::recursive);
    ASSERT_EQ(mkfifo((root / "wide" / "fifo").c_str(), 0600), 0);
    fs::create_directory_symlink(root, root / "wide" / "loop");
    fs::create_directory_symlink(root / "deep", root / "again");
    fs::create_symlink(root / "nowhere", root / "dangling");
    fs::create_symlink(root / "wide" / "1", root / "linked");
}

std::vector<std::string> DescribeScan(const fs::path& root, bool ownThread, const CScanFilter& filter,
                                      int stopAfter = 0, int* seen = nullptr)
{
    // root/wide is a root of its own as well as a folder inside root.
    CFolderApp app({root.string(), (root / "wide").string()});
    app.m_bWalkOnItsOwnThread = ownThread;
    StopFlag stop{STOP_NONE};
    CDescribingSink sink;
    // With stopAfter 0 the sink gets no flag; Scan still gets one, which is never raised.
    sink.m_stopFlag = stopAfter ? &stop : nullptr;
    sink.m_nStopAfter = stopAfter;
    app.Scan(filter, sink, &stop);
    if (seen)
        *seen = sink.m_nSeen;
    return sink.m_lines;
}

TEST(Scanner, TheWalkOnItsOwnThreadGivesTheSameRecordsInTheSameOrder)
{
    CTempTree tree;
    MakeHostileTree(tree.Root());
    CScanFilter larger;
    larger.m_nMinSize = 1025;
    CScanFilter later;
    later.m_timeFrom = 2000000300;
    // larger drops the JPEGs under 1025 bytes. later keeps only files timed after 2000000300,
    // which among wide's numbered files means i above 300.
    for (const CScanFilter& filter : {CScanFilter{}, larger, later}) {
        // The sum of the two fields tells the three filters apart in a failure message: 0, 1025
        // and 2000000300.
        SCOPED_TRACE(filter.m_nMinSize + filter.m_timeFrom);
        int seenAlone = 0, seenAhead = 0;
        const std::vector<std::string> alone = DescribeScan(tree.Root(), false, filter, 0, &seenAlone);
        ASSERT_GT(alone.size(), 300u);
        EXPECT_EQ(DescribeScan(tree.Root(), true, filter, 0, &seenAhead), alone);
        EXPECT_EQ(seenAhead, seenAlone);
        // A stop leaves exactly what was found before it, and nothing of what follows.
        for (size_t stopAfter : {size_t(1), size_t(7), alone.size() / 2}) {
            const std::vector<std::string> first(alone.begin(), alone.begin() + stopAfter);
            EXPECT_EQ(DescribeScan(tree.Root(), true, filter, static_cast<int>(stopAfter)), first) << stopAfter;
        }
    }
}

}  // namespace
}  // namespace vorlix
