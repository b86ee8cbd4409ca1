// The system's temporary folder, and folders the user names: caches without
// an application.
#include <algorithm>
#include <string>

#include "core/sources/cache_apps.h"
#include "platform/linux_host.h"
#include "platform/windows_environment.h"

namespace vorlix {

namespace {

// True when path resolves to a place inside folder; a path that does not
// exist yet is judged by its nearest existing parent.
bool IsInsideRealFolder(std::string path, const std::string& folder)
{
    std::string real;
    while (!path.empty() && (real = RealPath(path)).empty())
        path.resize(std::min(path.size() - 1, path.find_last_of('/')));
    return IsBelow(real, RealPath(folder));
}

}  // namespace

CTempFolderApp::CTempFolderApp()
    : CCacheApp("Temporary Folder", 185, 186, APP_NO_EXECUTABLE | APP_SHARED_FOLDER)
{
}

int CTempFolderApp::LocateWindows(const CWindowsEnvironment& windows)
{
    m_strDescription = "Windows temporary folder";
    std::string temp = windows.TempPath();
    while (!temp.empty() && temp.back() == '\\')
        temp.pop_back();
    // TEMP may name a drive mapped onto the host (Z:\home\...): a folder
    // outside the prefix is not Windows' temporary folder to clear.
    std::string host = windows.ToHostPath(temp);
    if (!host.empty() && IsInsideRealFolder(host, windows.Root()))
        m_cacheFolders.push_back(host);
    return 0;
}

int CTempFolderApp::LocateLinux(const CLinuxHost& host)
{
    m_strDescription = "Temporary folder of this system";
    m_cacheFolders.push_back(host.m_strTempDir);
    return 0;
}

CFolderApp::CFolderApp(std::vector<std::string> folders)
    : CCacheApp("Folder", IMAGE_NEUTRAL_SMALL, IMAGE_NEUTRAL_LARGE, APP_NO_EXECUTABLE)
{
    m_cacheFolders = std::move(folders);
}

CCustomFolderApp::CCustomFolderApp(const std::string& folder)
    : CCacheApp("", IMAGE_NEUTRAL_SMALL, IMAGE_NEUTRAL_LARGE, APP_NO_EXECUTABLE | APP_NO_CLEAR | APP_CUSTOM_FOLDER)
{
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const size_t slash = path.find_last_of('/');
    m_strName = slash == std::string::npos || slash + 1 == path.size() ? path : path.substr(slash + 1);
    m_strDescription = path;
    m_cacheFolders.push_back(path);
    LoadImages();  // without them the list shows no picture, nothing worse
}

}  // namespace vorlix
