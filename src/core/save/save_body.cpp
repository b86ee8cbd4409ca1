#include "core/save/save_body.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/save/partial_copy.h"
#include "core/save/save_name.h"
#include "platform/signal_removed_file.h"
#include "platform/whole_file.h"

namespace vorlix {

namespace {

constexpr int kMaxNumbered = 10000;

std::string FolderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string SystemReason(const char* what, const std::string& path, int error)
{
    return std::string(what) + " " + path + ": " + std::strerror(error);
}

// Writes the decoded body of the found file into a new temporary file in
// folder (of a body kept in part, what the cache has: see partial_copy.h); on success tempPath names it, on failure nothing is left behind and
// error says why. A signal that ends the process removes the file too.
int WriteTemporary(const CFoundFile& file, const std::string& folder, const StopFlag* stopFlag,
                   struct stat& sourceStat, std::string& tempPath, CSignalRemovedFile& guard,
                   std::string& error)
{
    // A member file of a cache container is never read through a link.
    int source = OpenRegularFile(file.m_strPath, file.m_container == ContainerKind::Plain);
    if (source < 0 || fstat(source, &sourceStat) != 0) {
        error = SystemReason("cannot read", file.m_strPath, errno);
        if (source >= 0)
            close(source);
        return SAVE_FAILED;
    }
    tempPath = folder + "/.~Wu-XXXXXX";
    int out = guard.CreateArmed(tempPath, O_CLOEXEC);  // mode 0600
    if (out < 0) {
        error = SystemReason("cannot write in", folder, errno);
        tempPath.clear();
        close(source);
        return SAVE_FAILED;
    }
    bool written = true, complete = false;
    int writeError = 0;
    bool decoded = StreamBodyFd(
        source, file.m_body,
        [&](const uint8_t* data, size_t size) {
            written = !IsStopped(stopFlag) && WriteAll(out, data, size);
            if (!written && !IsStopped(stopFlag))
                writeError = errno;
            return written;
        },
        &complete);
    // An encoded body the cache kept in part decodes as far as its bytes go.
    const bool cutStream = !file.IsBodyComplete() && file.m_body.encoding != BodyEncoding::Identity;
    bool ok = decoded && written && (complete || cutStream);
    if (ok && KeepsBytesPastGap(file))
        ok = WriteBytesPastGap(file, source, out, stopFlag, writeError);
    close(source);
    // Private while incomplete; a finished copy is the user's file and gets
    // the mode any new file of theirs would get.
    if (ok && (fsync(out) != 0 || fchmod(out, 0666 & ~CurrentUmask()) != 0))
        writeError = errno;
    if (close(out) != 0 && writeError == 0)
        writeError = errno;
    ok = ok && writeError == 0;
    if (!ok) {
        if (writeError != 0)
            error = SystemReason("cannot write in", folder, writeError);
        else if (!IsStopped(stopFlag))
            error = "the cache holds less of the body than it says";
        unlink(tempPath.c_str());
        guard.Disarm();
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
                   const struct stat& sourceStat, std::string& error)
{
    struct stat targetStat;
    if (stat(target.c_str(), &targetStat) == 0 && targetStat.st_dev == sourceStat.st_dev &&
        targetStat.st_ino == sourceStat.st_ino) {
        error = "it is the found file itself";
        return overwrite ? SAVE_FAILED : SAVE_EXISTS;
    }
    int failure = PlaceFile(temp, target, overwrite);
    if (failure == 0)
        return SAVE_OK;
    error = SystemReason("cannot create", target, failure);
    return failure == EEXIST && !overwrite ? SAVE_EXISTS : SAVE_FAILED;
}

// Writes once, then tries the names `nameAt(n)` for n = 1, 2, ... until one
// is free (only n = 1 when `numbered` is off).
template <typename NameAt>
int Save(const CFoundFile& file, const std::string& folder, bool overwrite, bool numbered,
         NameAt nameAt, std::string& savedPath, const StopFlag* stopFlag, std::string* error)
{
    struct stat sourceStat;
    std::string temp;
    std::string reason;
    CSignalRemovedFile guard;
    savedPath = nameAt(1);
    int result = WriteTemporary(file, folder, stopFlag, sourceStat, temp, guard, reason);
    for (int n = 1; result == SAVE_OK || (result == SAVE_EXISTS && numbered && n <= kMaxNumbered); ++n) {
        savedPath = nameAt(n);
        result = PlaceTemporary(temp, savedPath, overwrite, sourceStat, reason);
        if (result == SAVE_OK)
            return SAVE_OK;
    }
    if (!temp.empty())
        unlink(temp.c_str());
    if (error)
        *error = reason;
    return result;
}

}  // namespace

int SaveBody(const CFoundFile& file, const std::string& target, bool overwrite, const StopFlag* stopFlag,
             std::string* error)
{
    std::string savedPath;
    return Save(
        file, FolderOf(target), overwrite, false, [&](int) { return target; }, savedPath, stopFlag, error);
}

int SaveIntoFolder(const CFoundFile& file, const std::string& folder, bool overwrite,
                   std::string& savedPath, const StopFlag* stopFlag, std::string* error)
{
    return SaveNamedIntoFolder(file, folder, SaveFileName(file), overwrite, savedPath, stopFlag, error);
}

int SaveNamedIntoFolder(const CFoundFile& file, const std::string& folder, const std::string& name, bool overwrite,
                        std::string& savedPath, const StopFlag* stopFlag, std::string* error)
{
    std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    return Save(
        file, folder.empty() ? "." : folder, overwrite, !overwrite, [&](int n) { return base + NumberedFileName(name, n); }, savedPath, stopFlag, error);
}

}  // namespace vorlix
