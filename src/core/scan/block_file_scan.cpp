/*
 * Recognises a block-file cache folder from its listing and the head of its `index`, then reads
 * the cache's entries. It also records which file names the cache covers, so the walk leaves them
 * alone. AddBlockFileEntries later applies the size and time filters to each entry. Each passing
 * entry is identified into a record for the sink. Entry files are stat-ed by name within the
 * folder descriptor, or by full path when there is none.
 */
#include "core/scan/block_file_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "core/containers/block_file_cache.h"
#include "core/identify/identify_cache_file.h"

namespace vorlix {

namespace {

// Most folders have no `index`: the listing tells without opening anything.
bool HasBlockFileIndex(int dirFd, const FOLDER_LISTING& listing)
{
    bool listed = std::any_of(listing.begin(), listing.end(), [](const auto& entry) {
        // A listed folder named index is rejected here; links and unknown types are settled by the
        // fstat below.
        return entry.first == "index" && entry.second != DT_DIR;
    });
    if (!listed)
        return false;
    // O_NONBLOCK keeps the open from hanging on a FIFO named index; S_ISREG then rejects it.
    int fd = openat(dirFd, "index", O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st;
    uint8_t head[32];
    // An index shorter than 32 bytes fails the read-length test.
    bool found = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ReadAt(fd, head, sizeof head, 0) == sizeof head &&
                 IsBlockFileIndex(head, sizeof head);
    close(fd);
    return found;
}

// "a/b/data_1" gives "data_1"; with no slash, npos + 1 wraps to 0 and the whole string is
// returned.
std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

bool BLOCK_FILE_FOLDER::Handled(const std::string& name) const
{
    return isCache && (IsBlockFileBookkeeping(name) || bodyFiles.count(name) != 0);
}

BLOCK_FILE_FOLDER ReadBlockFileFolder(int dirFd, const std::string& folder, const FOLDER_LISTING& listing,
                                      const StopFlag* stopFlag)
{
    BLOCK_FILE_FOLDER result;
    // On a failed read, any partly filled entries are dropped and isCache stays false, so Handled
    // is false for every name and the folder's files are sniffed one by one.
    if (!HasBlockFileIndex(dirFd, listing) || ReadBlockFileCache(folder, result.entries, stopFlag) != 0) {
        result.entries.clear();
        return result;
    }
    result.isCache = true;
    for (const CONTAINER_ENTRY& entry : result.entries) {
        std::string name = NameOf(entry.path);
        // Bookkeeping names are already matched by IsBlockFileBookkeeping in Handled; only the
        // other files entries name go into bodyFiles.
        if (!IsBlockFileBookkeeping(name))
            result.bodyFiles.insert(name);
    }
    return result;
}

void AddBlockFileEntries(int dirFd, std::vector<CONTAINER_ENTRY>& entries, const CScanFilter& filter,
                         IFoundFileSink& sink, const StopFlag* stopFlag)
{
    for (CONTAINER_ENTRY& entry : entries) {
        if (IsStopped(stopFlag))
            return;
        struct stat st;
        // An encoded body may decode to more than the least size asked for.
        int64_t size = entry.body.StoredSize();
        bool tooSmall = entry.body.encoding == BodyEncoding::Identity && size < filter.m_nMinSize;
        // Empty bodies are skipped whatever their encoding.
        if (size <= 0 || tooSmall)
            continue;
        if ((dirFd >= 0 ? fstatat(dirFd, NameOf(entry.path).c_str(), &st, 0) : stat(entry.path.c_str(), &st)) != 0)
            continue;
        // The entry's own creation time is preferred, because one data_N file holds many entries;
        // the file's mtime is used only when the entry has none.
        int64_t time = entry.timeCreated > 0 ? entry.timeCreated : static_cast<int64_t>(st.st_mtime);
        if (time <= filter.m_timeFrom)
            continue;
        auto record = std::make_unique<CFoundFile>();
        record->m_timeModified = time;
        // The entry is moved into the record and not touched again; the minimum size is checked on
        // m_nSize after identification, so encoded bodies are measured there.
        if (IdentifyContainerEntry(*record, std::move(entry), filter.m_dwCategories, stopFlag,
                                   filter.m_bModernFormats) == 0 &&
            record->m_nSize >= filter.m_nMinSize)
            sink.Add(std::move(record));
    }
}

}  // namespace vorlix
