#include "core/save/save_body.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/save/save_name.h"

namespace vorlix {

namespace {

constexpr int kMaxNumbered = 10000;

bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The process's umask, read without changing it (umask() would race other
// threads); 022 when /proc does not tell.
mode_t CurrentUmask()
{
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned value = 0;
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value & 0777);
                break;
            }
        std::fclose(status);
    }
    return mask;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes the decoded body of the found file into a new temporary file in
// folder; on success tempPath names it, on failure nothing is left behind.
int WriteTemporary(const CFoundFile& file, const std::string& folder, const StopFlag* stopFlag,
                   struct stat& sourceStat, std::string& tempPath)
{
    int source = OpenRegularFile(file.m_strPath);
    if (source < 0)
        return SAVE_FAILED;
    tempPath = folder + "/.~Wu-XXXXXX";
    int out = fstat(source, &sourceStat) == 0 ? mkostemp(tempPath.data(), O_CLOEXEC) : -1;  // mode 0600
    if (out < 0) {
        tempPath.clear();
        close(source);
        return SAVE_FAILED;
    }
    bool written = true, complete = false;
    bool decoded = StreamBodyFd(
        source, file.m_body,
        [&](const uint8_t* data, size_t size) {
            written = !IsStopped(stopFlag) && WriteAll(out, data, size);
            return written;
        },
        &complete);
    close(source);
    // Private while incomplete; a finished copy is the user's file and gets
    // the mode any new file of theirs would get.
    bool ok = decoded && written && complete && fsync(out) == 0 &&
              fchmod(out, 0666 & ~CurrentUmask()) == 0;
    if (close(out) != 0)
        ok = false;
    if (!ok) {
        unlink(tempPath.c_str());
        tempPath.clear();
        return IsStopped(stopFlag) ? SAVE_STOPPED : SAVE_FAILED;
    }
    return SAVE_OK;
}

// Puts the finished temporary file at target. Without `overwrite` an
// existing target is never replaced, atomically (no check-then-rename race).
// The found file itself is never replaced: that would change the cache.
// Leaves temp in place unless it returns SAVE_OK.
int PlaceTemporary(const std::string& temp, const std::string& target, bool overwrite,
                   const struct stat& sourceStat)
{
    struct stat targetStat;
    if (stat(target.c_str(), &targetStat) == 0 && targetStat.st_dev == sourceStat.st_dev &&
        targetStat.st_ino == sourceStat.st_ino)
        return overwrite ? SAVE_FAILED : SAVE_EXISTS;
    if (overwrite)
        return rename(temp.c_str(), target.c_str()) == 0 ? SAVE_OK : SAVE_FAILED;
    if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return SAVE_OK;
    int error = errno;
    if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP) {
        // No rename without replace on this file system: a hard link fails
        // just as atomically when the target exists.
        error = link(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
        if (error == 0) {
            unlink(temp.c_str());
            return SAVE_OK;
        }
    }
    return error == EEXIST ? SAVE_EXISTS : SAVE_FAILED;
}

// Writes once, then tries the names `nameAt(n)` for n = 1, 2, ... until one
// is free (only n = 1 when `numbered` is off).
template <typename NameAt>
int Save(const CFoundFile& file, const std::string& folder, bool overwrite, bool numbered,
         NameAt nameAt, std::string& savedPath, const StopFlag* stopFlag)
{
    struct stat sourceStat;
    std::string temp;
    int result = WriteTemporary(file, folder, stopFlag, sourceStat, temp);
    for (int n = 1; result == SAVE_OK || (result == SAVE_EXISTS && numbered && n <= kMaxNumbered); ++n) {
        savedPath = nameAt(n);
        result = PlaceTemporary(temp, savedPath, overwrite, sourceStat);
        if (result == SAVE_OK)
            return SAVE_OK;
    }
    if (!temp.empty())
        unlink(temp.c_str());
    return result;
}

}  // namespace

int SaveBody(const CFoundFile& file, const std::string& target, bool overwrite, const StopFlag* stopFlag)
{
    std::string savedPath;
    return Save(
        file, FolderOf(target), overwrite, false, [&](int) { return target; }, savedPath, stopFlag);
}

int SaveIntoFolder(const CFoundFile& file, const std::string& folder, bool overwrite,
                   std::string& savedPath, const StopFlag* stopFlag)
{
    std::string name = SaveFileName(file);
    std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    return Save(
        file, folder.empty() ? "." : folder, overwrite, !overwrite, [&](int n) { return base + NumberedFileName(name, n); }, savedPath, stopFlag);
}

}  // namespace vorlix
