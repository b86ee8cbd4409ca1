// The cache scanner: walks an application's cache folders and hands every
// recognised file to the sink as soon as it is found.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "core/scan/block_file_scan.h"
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

// Directories are opened relative to their parent's descriptor and files are
// examined with fstatat, so no path is resolved again per entry. Links are
// followed, but every real folder is entered once: a link back up the tree
// (or to a folder seen already) is not followed a second time.
class CScanWalk final : public IFolderWalkVisitor {
public:
    CScanWalk(CCacheApp& app, const std::string& folder, int recursive, const CScanFilter& filter,
              IFoundFileSink& sink, const StopFlag* stopFlag)
        : m_app(app), m_nRecursive(recursive), m_filter(filter), m_sink(folder, sink), m_stopFlag(stopFlag)
    {
    }

    bool EnterFolder(int dirFd, const std::string& path, const struct stat& st) override
    {
        if (st.st_ino == m_filter.m_skippedFolderInode && st.st_dev == m_filter.m_skippedFolderDevice)
            return false;
        if (!m_visited.insert({st.st_dev, st.st_ino}).second)
            return false;
        // A block-file cache is read as a whole; its own files are then left alone.
        m_blockFiles.push_back(ScanBlockFileFolder(dirFd, path, m_filter, m_sink, m_stopFlag));
        return true;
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
        // Firefox is removing what lies in cache2/doomed and cache2/trash*.
        if (isDirectory)
            return m_nRecursive && !IsFirefoxRemovedFolder(entry.path);
        m_sink.FileSeen();
        int64_t size = st.st_size;
        if (size == 0 || size < m_filter.m_nMinSize)
            return false;
        int64_t modified = st.st_mtime;
        if (modified <= m_filter.m_timeFrom)
            return false;
        FILE_AT at{entry.dirFd, entry.name};
        if (std::unique_ptr<CFoundFile> record =
                m_app.CreateFoundFile(entry.path, size, modified, m_filter, m_stopFlag, &at))
            m_sink.Add(std::move(record));
        return false;
    }

    void LeaveFolder(int, const char*, const std::string&) override { m_blockFiles.pop_back(); }

    bool Stopped() const override { return IsStopped(m_stopFlag); }

private:
    CCacheApp& m_app;
    int m_nRecursive;
    const CScanFilter& m_filter;
    CScanFolderStamp m_sink;
    const StopFlag* m_stopFlag;
    std::set<std::pair<dev_t, ino_t>> m_visited;
    std::vector<BLOCK_FILE_FOLDER> m_blockFiles;  // one per open level
};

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
    CScanWalk walk(*this, folder, recursive, filter, sink, stopFlag);
    WalkFolderTree(dirFd, folder, WalkLinks::Follow, walk);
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
