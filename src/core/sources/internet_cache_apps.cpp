// Browsers that share the Windows Internet cache folder: Internet Explorer,
// Avant Browser and Deepnet Explorer.
#include "core/sources/cache_apps.h"
#include "core/sources/locate_rules.h"
#include "platform/windows_environment.h"

namespace vorlix {

namespace {

// The Internet cache folder, which must exist.
bool InternetCache(const CWindowsEnvironment& windows, std::string& folder)
{
    // Exists is checked only when the special folder was found, on the path it returned.
    return windows.SpecialFolder(CSIDL_INTERNET_CACHE, folder) && windows.Exists(folder);
}

}  // namespace

CInternetExplorerApp::CInternetExplorerApp() : CCacheApp("Internet Explorer", 176, 177) {}

int CInternetExplorerApp::LocateWindows(const CWindowsEnvironment& windows)
{
    std::string exe;
    std::string cache;
    // Both the executable and an existing Internet cache are required; either missing makes the
    // entry absent.
    if (QueryAppPath(windows, exe, RegistryRoot::LocalMachine,
                     "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE") != 0 ||
        !InternetCache(windows, cache))
        return -1;
    m_strExePath = windows.ToHostPath(exe);
    AddWindowsFolder(windows, cache);
    m_skippedExtensions = WebDocumentExtensions();
    return 0;
}

CAvantApp::CAvantApp() : CCacheApp("Avant Browser", 165, 166) {}

int CAvantApp::LocateWindows(const CWindowsEnvironment& windows)
{
    std::string folder;
    if (!windows.ReadRegistryValue(RegistryRoot::CurrentUser, "Software\\Avant Browser", "bin", folder))
        return -1;
    std::string exe = folder + "avant.exe";
    std::string cache;
    std::string appData;
    std::string local;
    // Only the executable and the Internet cache decide presence; later folders are extras.
    if (!windows.Exists(exe) || !InternetCache(windows, cache))
        return -1;
    m_strExePath = windows.ToHostPath(exe);
    AddWindowsFolder(windows, cache);
    m_skippedExtensions = WebDocumentExtensions();
    // The rest is optional: the entry is present with the Internet cache alone.
    if (!windows.SpecialFolder(CSIDL_APPDATA, appData))
        return 0;
    // Profile caches need both data folders; a Path such as "Profiles/x.default" gives
    // local\\Mozilla\\Avant\\Profiles\\x.default\\Cache, added only if it exists.
    if (windows.SpecialFolder(CSIDL_LOCAL_APPDATA, local)) {
        std::string ini = appData + "\\Avant Profiles\\.default\\gecko\\profiles.ini";
        for (const std::string& profile : ReadWindowsProfilePaths(windows, ini)) {
            std::string profileCache = local + "\\Mozilla\\Avant\\" + profile + "\\Cache";
            if (windows.Exists(profileCache))
                AddWindowsFolder(windows, profileCache);
        }
    }
    // Each of these two folders is added only when it exists.
    for (const char* sub : {"\\Avant Profiles\\.default\\webkit\\Default\\Cache", "\\Avant Downloader\\.default"})
        if (windows.Exists(appData + sub))
            AddWindowsFolder(windows, appData + sub);
    return 0;
}

CDeepnetApp::CDeepnetApp() : CCacheApp("Deepnet Explorer", 169, 170) {}

int CDeepnetApp::LocateWindows(const CWindowsEnvironment& windows)
{
    std::string folder;
    std::string cache;
    // The install folder is the default value of the InstDir key, joined to the executable's name
    // with a backslash.
    if (!windows.ReadRegistryValue(RegistryRoot::CurrentUser, "Software\\Deepnet Explorer\\InstDir", "", folder))
        return -1;
    std::string exe = folder + "\\Deepnet.exe";
    if (!windows.Exists(exe) || !InternetCache(windows, cache))
        return -1;
    m_strExePath = windows.ToHostPath(exe);
    AddWindowsFolder(windows, cache);
    m_skippedExtensions = WebDocumentExtensions();
    return 0;
}

}  // namespace vorlix
