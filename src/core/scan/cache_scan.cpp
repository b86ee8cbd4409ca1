// The cache scanner: walks an application's cache folders and hands every
// recognised file to the sink in the walk's order, as soon as it is identified.
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "core/scan/block_file_scan.h"
#include "core/scan/folder_batch.h"
#include "core/sources/cache_app.h"
#include "core/containers/firefox_cache_entry.h"
#include "core/identify/identify_cache_file.h"
#include "platform/ascii_text.h"
#include "platform/folder_walk.h"

namespace vorlix {

namespace {

// Every record of a walk learns the folder the walk started from: Delete
// acts only inside it.
class CScanFolderStamp final : public IFoundFileSink {
public:
    CScanFolderStamp(const std::string& folder, IFoundFileSink& sink) : m_strFolder(folder), m_sink(sink) {}
    void Begin() override {}
    void End() override {}
    int Add(std::unique_ptr<CFoundFile> record) override
    {
        record->m_strScanFolder = m_strFolder;
        return m_sink.Add(std::move(record));
    }
    void FileSeen() override { m_sink.FileSeen(); }

private:
    const std::string& m_strFolder;
    IFoundFileSink& m_sink;
};

// The walking half of a scan. Folders are opened relative to their parent's
// descriptor and files examined with fstatat, so no path is resolved again per
// entry. Links are followed, but every real folder is entered once: a link
// back up the tree (or to a folder seen already) is not followed a second
// time. A folder's candidates are handed on in order, before the walk enters
// a sub-folder and when it leaves the folder, so results keep the walk's order.
class CScanWalk final : public IFolderWalkVisitor {
public:
    // Takes a batch; false when no more are wanted.
    using Deliver = std::function<bool(FOLDER_BATCH)>;

    CScanWalk(int recursive, const CScanFilter& filter, const StopFlag* stopFlag, Deliver deliver)
        : m_nRecursive(recursive), m_filter(filter), m_stopFlag(stopFlag), m_deliver(std::move(deliver))
    {
    }

    bool EnterFolder(int, const std::string&, const struct stat& st) override
    {
        if (st.st_ino == m_filter.m_skippedFolderInode && st.st_dev == m_filter.m_skippedFolderDevice)
            return false;
        return m_visited.insert({st.st_dev, st.st_ino}).second;
    }

    // A block-file cache is read as a whole; its own files are then left alone.
    void FolderListed(int dirFd, const std::string& path, const FOLDER_LISTING& listing) override
    {
        BLOCK_FILE_FOLDER blockFiles = ReadBlockFileFolder(dirFd, path, listing, m_stopFlag);
        if (!blockFiles.entries.empty()) {
            Start(dirFd, path);
            m_batch.blockEntries = std::move(blockFiles.entries);
        }
        m_blockFiles.push_back(std::move(blockFiles));
    }

    bool VisitEntry(const WALK_ENTRY& entry) override
    {
        if (m_blockFiles.back().Handled(entry.name))
            return false;
        struct stat st{};
        bool isDirectory = entry.type == DT_DIR;
        if (!isDirectory) {
            // Links are followed: a link to a file is examined as that file.
            if (fstatat(entry.dirFd, entry.name, &st, entry.type == DT_REG ? AT_SYMLINK_NOFOLLOW : 0) != 0)
                return false;
            isDirectory = S_ISDIR(st.st_mode);
            if (!isDirectory && !S_ISREG(st.st_mode))
                return false;
        }
        if (isDirectory) {
            // Firefox is removing what lies in cache2/doomed and cache2/trash*.
            if (!m_nRecursive || IsFirefoxRemovedFolder(entry.Path()))
                return false;
            Flush();
            return true;
        }
        ++m_batch.filesSeen;
        int64_t size = st.st_size;
        int64_t modified = st.st_mtime;
        if (size == 0 || size < m_filter.m_nMinSize || modified <= m_filter.m_timeFrom)
            return false;
        Start(entry.dirFd, entry.folder);
        m_batch.candidates.push_back({entry.name, size, modified});
        if (m_batch.candidates.size() >= MAX_BATCH_FILES)
            Flush();  // a wide folder need not be listed whole before its first results
        return false;
    }

    void LeaveFolder(int, const char*, const std::string&) override
    {
        Flush();
        m_blockFiles.pop_back();
    }

    bool Stopped() const override { return m_bRefused || IsStopped(m_stopFlag); }

    // Hands on what is left when the walk ends, also when it gave up on a
    // tree that changed under it.
    void Flush()
    {
        if (!m_batch.Empty() && !m_deliver(std::move(m_batch)))
            m_bRefused = true;
        m_batch = FOLDER_BATCH();
    }

private:
    static constexpr size_t MAX_BATCH_FILES = 256;

    // The batch names its folder by a descriptor of its own: the walk may
    // close the folder before the batch is read.
    void Start(int dirFd, const std::string& folder)
    {
        if (m_batch.dirFd >= 0)
            return;
        m_batch.dirFd = fcntl(dirFd, F_DUPFD_CLOEXEC, 0);  // failing, the files are opened by path
        m_batch.folder = folder;
    }

    int m_nRecursive;
    const CScanFilter& m_filter;
    const StopFlag* m_stopFlag;
    Deliver m_deliver;
    bool m_bRefused = false;
    FOLDER_BATCH m_batch;
    std::set<std::pair<dev_t, ino_t>> m_visited;
    std::vector<BLOCK_FILE_FOLDER> m_blockFiles;  // one per open level
};

// The identifying half: opens, reads and identifies the candidates of each
// batch and hands the records to the sink, in the batch's order.
class CBatchIdentifier {
public:
    CBatchIdentifier(CCacheApp& app, const CScanFilter& filter, IFoundFileSink& sink, const StopFlag* stopFlag)
        : m_app(app), m_filter(filter), m_sink(sink), m_stopFlag(stopFlag)
    {
    }

    void Identify(FOLDER_BATCH& batch)
    {
        for (int i = 0; i < batch.filesSeen; ++i)
            m_sink.FileSeen();
        AddBlockFileEntries(batch.dirFd, batch.blockEntries, m_filter, m_sink, m_stopFlag);
        for (const FOLDER_BATCH::CANDIDATE& candidate : batch.candidates) {
            if (IsStopped(m_stopFlag))
                return;
            std::string path = batch.folder;
            AppendPathName(path, candidate.name.c_str());
            FILE_AT at = batch.dirFd >= 0 ? FILE_AT{batch.dirFd, candidate.name.c_str()}
                                          : FILE_AT{AT_FDCWD, path.c_str()};
            if (std::unique_ptr<CFoundFile> record =
                    m_app.CreateFoundFile(path, candidate.size, candidate.modified, m_filter, m_stopFlag, &at))
                m_sink.Add(std::move(record));
        }
    }

private:
    CCacheApp& m_app;
    const CScanFilter& m_filter;
    IFoundFileSink& m_sink;
    const StopFlag* m_stopFlag;
};

// More than one core to run on: taskset and cpusets may allow fewer than the machine has.
bool HasSecondCore()
{
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0)
        return CPU_COUNT(&cores) > 1;
    return std::thread::hardware_concurrency() > 1;
}

// Identifies the batches of a walk on its own thread as they come; the walk
// never gets more than a few batches ahead.
void WalkAhead(int dirFd, const std::string& folder, int recursive, const CScanFilter& filter,
               CBatchIdentifier& identifier, const StopFlag* stopFlag)
{
    CFolderBatchQueue queue;
    CScanWalk walk(recursive, filter, stopFlag, [&queue](FOLDER_BATCH batch) { return queue.Push(std::move(batch)); });
    std::thread walker([&] {
        WalkFolderTree(dirFd, folder, WalkLinks::Follow, walk);
        walk.Flush();
        queue.Finish();
    });
    // The walk ends before this returns, also when identifying throws.
    struct JOIN {
        CFolderBatchQueue& queue;
        std::thread& walker;
        ~JOIN()
        {
            queue.Close();
            walker.join();
        }
    } join{queue, walker};
    FOLDER_BATCH batch;
    while (!IsStopped(stopFlag) && queue.Pop(batch))
        identifier.Identify(batch);
}

}  // namespace

int CCacheApp::Scan(const CScanFilter& filter, IFoundFileSink& sink, const StopFlag* stopFlag)
{
    sink.Begin();
    for (const std::string& folder : m_cacheFolders) {
        if (IsStopped(stopFlag))
            break;
        ScanFolder(folder, 1, filter, sink, stopFlag);
    }
    sink.End();
    return 0;
}

int CCacheApp::ScanFolder(const std::string& folder, int recursive, const CScanFilter& filter,
                          IFoundFileSink& sink, const StopFlag* stopFlag)
{
    int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (dirFd < 0)
        return 0;
    CScanFolderStamp stamped(folder, sink);
    CBatchIdentifier identifier(*this, filter, stamped, stopFlag);
    // The walk (listing, stat) and the reads overlap on two threads; with one
    // core they would only take turns.
    if (m_bWalkOnItsOwnThread && HasSecondCore()) {
        WalkAhead(dirFd, folder, recursive, filter, identifier, stopFlag);
        return 0;
    }
    CScanWalk walk(recursive, filter, stopFlag, [&identifier](FOLDER_BATCH batch) {
        identifier.Identify(batch);
        return true;
    });
    WalkFolderTree(dirFd, folder, WalkLinks::Follow, walk);
    walk.Flush();
    return 0;
}

std::unique_ptr<CFoundFile> CCacheApp::CreateFoundFile(const std::string& path, int64_t size,
                                                       int64_t timeModified,
                                                       const CScanFilter& filter,
                                                       const StopFlag* stopFlag, const FILE_AT* at)
{
    if (IsSkippedExtension(path))
        return nullptr;
    auto record = std::make_unique<CFoundFile>();
    record->m_strPath = path;
    record->m_nSize = size;
    record->m_timeModified = timeModified;
    if (IdentifyCacheFile(*record, filter.m_dwCategories, stopFlag, filter.m_bModernFormats, at) != 0)
        return nullptr;
    // Inside a cache entry the size filter applies to the body.
    if (record->m_nSize < filter.m_nMinSize)
        return nullptr;
    return record;
}

bool CCacheApp::IsSkippedExtension(const std::string& path) const
{
    if (m_skippedExtensions.empty())
        return false;
    size_t slash = path.find_last_of('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart)
        return false;
    std::string extension = AsciiLower(path.substr(dot));
    for (const std::string& skipped : m_skippedExtensions)
        if (extension == skipped)
            return true;
    return false;
}

}  // namespace vorlix
