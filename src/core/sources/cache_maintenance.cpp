// The operations that act on a cache as a whole: clear it, open its folders,
// start its application.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "core/sources/cache_app.h"
#include "platform/linux_host.h"
#include "platform/process_start.h"

namespace vorlix {

namespace {

// Deletes what is inside the open folder dirFd (which it closes). Entries are
// looked at without following links: a link is removed, never its target, so
// clearing a cache can never reach outside it.
int ClearInside(int dirFd, const std::string& folder, const StopFlag* stopFlag,
                const CCacheApp::ClearFailure& onFailure)
{
    DIR* dir = fdopendir(dirFd);
    if (!dir) {
        close(dirFd);
        return 0;
    }
    int failed = 0;
    auto fail = [&](const char* name) {
        ++failed;
        if (onFailure)
            onFailure(folder + "/" + name);
    };
    while (!IsStopped(stopFlag)) {
        const dirent* entry = readdir(dir);
        if (!entry)
            break;
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat st;
        if (fstatat(dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;  // gone already
        if (S_ISDIR(st.st_mode)) {
            int sub = openat(dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // What fails inside is reported but counts once, as the failure
            // to remove this folder.
            if (sub >= 0)
                ClearInside(sub, folder + "/" + name, stopFlag, onFailure);
            if (unlinkat(dirfd(dir), name, AT_REMOVEDIR) != 0)
                fail(name);
        } else if (unlinkat(dirfd(dir), name, 0) != 0) {
            fail(name);
        }
    }
    closedir(dir);
    return failed;
}

}  // namespace

int CCacheApp::ClearFolder(const std::string& folder, const StopFlag* stopFlag,
                           const ClearFailure& onFailure)
{
    int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    return ClearInside(dirFd, folder, stopFlag, onFailure);
}

int CCacheApp::ClearCaches(const StopFlag* stopFlag, const ClearFailure& onFailure)
{
    int failed = 0;
    for (const std::string& folder : m_cacheFolders) {
        if (IsStopped(stopFlag))
            break;
        if (!folder.empty() && PathExists(folder))
            failed += ClearFolder(folder, stopFlag, onFailure);
    }
    return failed;
}

int CCacheApp::OpenCacheFolders()
{
    if (m_dwFlags & APP_NO_OPEN_FOLDERS)
        return -1;
    for (const std::string& folder : m_cacheFolders)
        if (IsDirectory(folder))
            OpenFolder(folder);
    return 0;
}

int CCacheApp::RunApplication()
{
    struct stat st;
    if ((m_dwFlags & APP_NO_EXECUTABLE) || stat(m_strExePath.c_str(), &st) != 0 ||
        !S_ISREG(st.st_mode))
        return -1;
    // The outcome of the start is not examined, as with a shell start.
    if (m_strWinePrefix.empty())
        StartDetached({m_strExePath});
    else
        StartDetached({"wine", m_strExePath}, {"WINEPREFIX=" + m_strWinePrefix});
    return 0;
}

}  // namespace vorlix
