// The system's temporary folder, and folders the user names: caches without
// an application.
#include "core/sources/cache_apps.h"
#include "platform/linux_host.h"
#include "platform/windows_environment.h"

namespace vorlix {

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
    AddWindowsFolder(windows, temp);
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

}  // namespace vorlix
