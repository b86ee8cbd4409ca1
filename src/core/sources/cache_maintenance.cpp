// The operations that act on a cache as a whole: clear it, open its folders,
// start its application.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/sources/cache_app.h"
#include "platform/folder_walk.h"
#include "platform/linux_host.h"
#include "platform/process_start.h"

namespace vorlix {

namespace {

// In a folder shared with running programs, what changed this recently may be in use.
constexpr time_t SHARED_FOLDER_QUIET_SECONDS = 10 * 60;

// The mount a folder belongs to; a bind mount of the same file system has a
// mount of its own. 0 when the system cannot say (then st_dev decides alone).
uint64_t MountOf(int fd)
{
    struct statx stx{};
    if (statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &stx) != 0 || !(stx.stx_mask & STATX_MNT_ID))
        return 0;
    return stx.stx_mnt_id;
}

bool IsSameFolder(const struct stat& a, const std::string& path)
{
    struct stat b;
    return stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when the folder is the home folder or one of the folders that hold
// it, as HOME names it, as the password database names it, and resolved.
bool IsHomeOrAbove(const struct stat& folder)
{
    std::vector<std::string> homes = {CLinuxHost::FromEnvironment().m_strHome};
    passwd entry{};
    passwd* user = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &user) == 0 && user)
        homes.emplace_back(user->pw_dir);
    for (size_t i = 0, count = homes.size(); i < count; ++i)
        homes.push_back(RealPath(homes[i]));
    for (std::string home : homes) {
        while (home.size() > 1 && home[0] == '/') {
            if (IsSameFolder(folder, home))
                return true;
            home.resize(home.find_last_of('/'));
        }
    }
    return false;
}

// Opens a folder Clear may empty, or says why not: it must be absolute, not a
// link, and neither the root, nor the home folder, nor one that holds it.
int OpenFolderToClear(const std::string& folder, std::string& refusal)
{
    if (folder.empty() || folder[0] != '/') {
        refusal = "not an absolute path";
        return -1;
    }
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        refusal = errno == ELOOP || errno == ENOTDIR ? "not a folder but a link or file" : std::strerror(errno);
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || IsSameFolder(st, "/"))
        refusal = "the root folder";
    else if (IsHomeOrAbove(st))
        refusal = "the home folder or a folder that holds it";
    if (!refusal.empty()) {
        close(fd);
        return -1;
    }
    return fd;
}

// Deletes what lies inside the folder without following a link and without
// leaving the folder's mount. Each entry that stays is reported and counted
// once; a folder that stays only because something reported inside it stayed
// is not reported again, and neither is anything left by a stop. In a shared
// folder only the user's own regular files, and own folders that become empty,
// unchanged a while, are taken.
class CClearWalk final : public IFolderWalkVisitor {
public:
    CClearWalk(bool sharedFolder, const StopFlag* stopFlag, const CCacheApp::ClearFailure& onFailure)
        : m_bShared(sharedFolder), m_stopFlag(stopFlag), m_onFailure(onFailure),
          m_quietSince(time(nullptr) - SHARED_FOLDER_QUIET_SECONDS)
    {
    }

    int Failed() const { return m_nFailed; }

    bool EnterFolder(int dirFd, const std::string& path, const struct stat& st) override
    {
        uint64_t mount = MountOf(dirFd);
        if (m_nDepth == 0) {
            m_rootDev = st.st_dev;
            m_rootMount = mount;
        } else if (st.st_dev != m_rootDev || mount != m_rootMount) {
            Fail(path, "another file system is mounted there");
            return false;
        }
        ++m_nDepth;
        m_removable.push_back(m_bNextRemovable);
        m_failedInside.push_back(false);
        return true;
    }

    bool VisitEntry(const WALK_ENTRY& entry) override
    {
        struct stat st;
        if (fstatat(entry.dirFd, entry.name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return false;  // gone already
        if (S_ISDIR(st.st_mode)) {
            // Judged before its contents go: removing them changes it.
            m_bNextRemovable = !m_bShared || IsOwnAndQuiet(st);
            return !m_bShared || st.st_uid == geteuid();
        }
        if (m_bShared && !(S_ISREG(st.st_mode) && IsOwnAndQuiet(st)))
            return false;
        if (unlinkat(entry.dirFd, entry.name, 0) != 0)
            Fail(entry.Path(), std::strerror(errno));
        return false;
    }

    void LeaveFolder(int parentFd, const char* name, const std::string& path) override
    {
        --m_nDepth;
        const bool removable = m_removable.back();
        const bool failedInside = m_failedInside.back();
        m_removable.pop_back();
        m_failedInside.pop_back();
        if (failedInside && !m_failedInside.empty())
            m_failedInside.back() = true;  // this folder stays too
        if (parentFd < 0 || !removable || Stopped())
            return;
        if (unlinkat(parentFd, name, AT_REMOVEDIR) == 0)
            return;
        // A shared folder keeps what was not ours, and the folders holding it;
        // a folder whose contents were reported is not a failure of its own.
        const bool notEmpty = errno == ENOTEMPTY || errno == EEXIST;
        if (!(notEmpty && (m_bShared || failedInside)))
            Fail(path, std::strerror(errno));
    }

    bool Stopped() const override { return IsStopped(m_stopFlag); }

private:
    bool IsOwnAndQuiet(const struct stat& st) const
    {
        return st.st_uid == geteuid() && st.st_mtime < m_quietSince;
    }

    void Fail(const std::string& path, const std::string& reason)
    {
        if (m_onFailure)
            m_onFailure(path, reason);
        ++m_nFailed;
        if (!m_failedInside.empty())
            m_failedInside.back() = true;
    }

    const bool m_bShared;
    const StopFlag* m_stopFlag;
    const CCacheApp::ClearFailure& m_onFailure;
    const time_t m_quietSince;
    int m_nDepth = 0;
    bool m_bNextRemovable = false;
    std::vector<bool> m_removable;     // per entered folder: may it go once empty
    std::vector<bool> m_failedInside;  // per entered folder: something in it stayed
    dev_t m_rootDev = 0;
    uint64_t m_rootMount = 0;
    int m_nFailed = 0;
};

}  // namespace

int CCacheApp::ClearFolder(const std::string& folder, const StopFlag* stopFlag,
                           const ClearFailure& onFailure)
{
    std::string refusal;
    int dirFd = OpenFolderToClear(folder, refusal);
    if (dirFd < 0) {
        if (onFailure)
            onFailure(folder, refusal);
        return 1;
    }
    CClearWalk walk((m_dwFlags & APP_SHARED_FOLDER) != 0, stopFlag, onFailure);
    WalkFolderTree(dirFd, folder, WalkLinks::Keep, walk);
    return walk.Failed();
}

int CCacheApp::ClearCaches(const StopFlag* stopFlag, const ClearFailure& onFailure)
{
    int failed = 0;
    for (const std::string& folder : m_cacheFolders) {
        if (IsStopped(stopFlag))
            break;
        // A folder that is not there has nothing to clear; a link to one is refused.
        struct stat st;
        if (!folder.empty() && lstat(folder.c_str(), &st) == 0)
            failed += ClearFolder(folder, stopFlag, onFailure);
    }
    return failed;
}

int CCacheApp::OpenCacheFolders(std::string* error)
{
    auto fail = [error](std::string why) {
        if (error)
            *error = std::move(why);
        return -1;
    };
    if (m_dwFlags & APP_NO_OPEN_FOLDERS)
        return fail("this application has no cache folders to show");
    int shown = 0;
    for (const std::string& folder : m_cacheFolders) {
        if (!IsDirectory(folder))
            continue;
        if (OpenFolder(folder) != 0)
            return fail("the file manager (xdg-open) could not be started: " + std::string(std::strerror(errno)));
        ++shown;
    }
    return shown > 0 ? 0 : fail("none of its cache folders exists");
}

int CCacheApp::RunApplication(std::string* error)
{
    auto fail = [error](std::string why) {
        if (error)
            *error = std::move(why);
        return -1;
    };
    if (m_dwFlags & APP_NO_EXECUTABLE)
        return fail("this application has no program to run");
    struct stat st;
    if (stat(m_strExePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return fail("its program " + m_strExePath + " does not exist");
    const bool wine = !m_strWinePrefix.empty();
    const int started = wine ? StartDetached({"wine", m_strExePath}, {"WINEPREFIX=" + m_strWinePrefix})
                             : StartDetached({m_strExePath});
    if (started != 0)
        return fail((wine ? "wine could not start it: " : "its program could not be started: ") +
                    std::string(std::strerror(errno)));
    return 0;
}

}  // namespace vorlix
