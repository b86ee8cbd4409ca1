// The cache scanner: walks an application's cache folders and hands every
// recognised file to the sink as soon as it is found.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <utility>

#include "core/scan/block_file_scan.h"
#include "core/sources/cache_app.h"
#include "core/containers/firefox_cache_entry.h"
#include "core/identify/identify_cache_file.h"
#include "platform/ascii_text.h"

namespace vorlix {

namespace {

std::string JoinPath(const std::string& folder, const char* name)
{
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// One recursive walk. Directories are opened relative to their parent's
// descriptor and files are examined with fstatat, so no path is resolved
// again per entry. Every real folder is entered once: a symbolic link back up
// the tree (or to a folder seen already) is not followed a second time.
class CFolderWalk {
public:
    CFolderWalk(CCacheApp& app, int recursive, const CScanFilter& filter, IFoundFileSink& sink,
                const StopFlag* stopFlag)
        : m_app(app), m_nRecursive(recursive), m_filter(filter), m_sink(sink), m_stopFlag(stopFlag)
    {
    }

    // Takes ownership of dirFd.
    void Walk(int dirFd, const std::string& folder)
    {
        if (!FirstVisit(dirFd)) {
            close(dirFd);
            return;
        }
        DIR* dir = fdopendir(dirFd);
        if (!dir) {
            close(dirFd);
            return;
        }
        // A block-file cache is read as a whole; its own files are then left alone.
        BLOCK_FILE_FOLDER blockFiles = ScanBlockFileFolder(dirfd(dir), folder, m_filter, m_sink, m_stopFlag);
        while (!IsStopped(m_stopFlag)) {
            const dirent* entry = readdir(dir);
            if (!entry)
                break;
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0 ||
                blockFiles.Handled(entry->d_name))
                continue;
            Visit(dirfd(dir), folder, entry->d_name, entry->d_type);
        }
        closedir(dir);
    }

private:
    bool FirstVisit(int dirFd)
    {
        struct stat st;
        if (fstat(dirFd, &st) != 0)
            return false;
        return m_visited.insert({st.st_dev, st.st_ino}).second;
    }

    void Visit(int dirFd, const std::string& folder, const char* name, unsigned char type)
    {
        struct stat st{};
        bool isDirectory = type == DT_DIR;
        if (!isDirectory) {
            // Links are followed: a link to a file is examined as that file.
            if (fstatat(dirFd, name, &st, type == DT_REG ? AT_SYMLINK_NOFOLLOW : 0) != 0)
                return;
            isDirectory = S_ISDIR(st.st_mode);
            if (!isDirectory && !S_ISREG(st.st_mode))
                return;
        }
        std::string path = JoinPath(folder, name);
        if (isDirectory) {
            // Firefox is removing what lies in cache2/doomed and cache2/trash*.
            if (!m_nRecursive || IsFirefoxRemovedFolder(path))
                return;
            int sub = openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
            if (sub >= 0)
                Walk(sub, path);
            return;
        }
        int64_t size = st.st_size;
        if (size == 0 || size < m_filter.m_nMinSize)
            return;
        int64_t modified = st.st_mtime;
        if (modified <= m_filter.m_timeFrom)
            return;
        FILE_AT at{dirFd, name};
        if (std::unique_ptr<CFoundFile> record =
                m_app.CreateFoundFile(path, size, modified, m_filter, m_stopFlag, &at))
            m_sink.Add(std::move(record));
    }

    CCacheApp& m_app;
    int m_nRecursive;
    const CScanFilter& m_filter;
    IFoundFileSink& m_sink;
    const StopFlag* m_stopFlag;
    std::set<std::pair<dev_t, ino_t>> m_visited;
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
    CFolderWalk(*this, recursive, filter, sink, stopFlag).Walk(dirFd, folder);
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
