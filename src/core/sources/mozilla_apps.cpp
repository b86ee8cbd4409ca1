// Firefox and the browsers built like it: Netscape Navigator and Flock. Their
// profiles are listed in a profiles.ini; each profile's cache is in the
// application's local folder.
#include <algorithm>

#include "core/sources/cache_apps.h"
#include "core/sources/locate_rules.h"
#include "platform/ini_file.h"
#include "platform/linux_host.h"
#include "platform/windows_environment.h"

namespace vorlix {

namespace {

// The Windows rule shared by the three: the executable from App Paths, one
// folder per profile of APPDATA\<product>\profiles.ini, formatted as
// LOCAL_APPDATA\<product>\<profile><suffix>; present with at least one folder.
int LocateGecko(CCacheApp& app, const CWindowsEnvironment& windows, const std::string& exeName,
                const std::string& product, const std::string& suffix)
{
    std::string exe;
    std::string appData;
    std::string local;
    if (app.QueryAppPath(windows, exe, RegistryRoot::LocalMachine,
                         "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + exeName) != 0 ||
        !windows.SpecialFolder(CSIDL_APPDATA, appData) ||
        !windows.SpecialFolder(CSIDL_LOCAL_APPDATA, local))
        return -1;
    for (const std::string& profile : ReadWindowsProfilePaths(windows, appData + "\\" + product + "\\profiles.ini")) {
        std::string host = windows.ToHostPath(local + "\\" + product + "\\" + profile + suffix);
        if (!host.empty())
            app.m_cacheFolders.push_back(host);
    }
    if (app.m_cacheFolders.empty())
        return -1;
    app.m_strExePath = windows.ToHostPath(exe);
    return 0;
}

// A relative profile path stays below the profiles' root.
bool IsPlainRelativePath(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = std::min(path.find('/', start), path.size());
        if (path.compare(start, slash - start, "..") == 0 && slash - start == 2)
            return false;
        start = slash + 1;
    }
    return true;
}

// Linux profiles.ini: a relative Path lives under cacheBase; a profile with an
// absolute Path keeps its cache in the profile folder's cache2, next to the
// user's own data, so only cache2 is the cache.
void AddLinuxProfiles(std::vector<std::string>& folders, const std::string& iniPath,
                      const std::string& cacheBase)
{
    CIniFile ini;
    if (!ini.Load(iniPath))
        return;
    for (int n = 0;; ++n) {
        std::string section = "Profile" + std::to_string(n);
        std::string path = ini.Value(section, "Path");
        if (path.empty())
            break;
        if (ini.Value(section, "IsRelative") == "0") {
            if (path[0] == '/')
                folders.push_back(path + "/cache2");
        } else if (IsPlainRelativePath(path)) {
            folders.push_back(cacheBase + "/" + path);
        }
    }
}

}  // namespace

CFirefoxApp::CFirefoxApp() : CCacheApp("Firefox", 163, 164) {}

int CFirefoxApp::LocateWindows(const CWindowsEnvironment& windows)
{
    return LocateGecko(*this, windows, "firefox.exe", "Mozilla\\Firefox", "");
}

int CFirefoxApp::LocateLinux(const CLinuxHost& host)
{
    m_strExePath = host.FindExecutable({"firefox", "firefox-esr"});
    const std::string& home = host.m_strHome;
    AddLinuxProfiles(m_cacheFolders, home + "/.mozilla/firefox/profiles.ini",
                     host.m_strCacheHome + "/mozilla/firefox");
    // Newer Firefox releases keep new profiles under the XDG config folder.
    AddLinuxProfiles(m_cacheFolders, host.m_strConfigHome + "/mozilla/firefox/profiles.ini",
                     host.m_strCacheHome + "/mozilla/firefox");
    AddLinuxProfiles(m_cacheFolders, home + "/snap/firefox/common/.mozilla/firefox/profiles.ini",
                     home + "/snap/firefox/common/.cache/mozilla/firefox");
    AddLinuxProfiles(m_cacheFolders, home + "/.var/app/org.mozilla.firefox/.mozilla/firefox/profiles.ini",
                     home + "/.var/app/org.mozilla.firefox/cache/mozilla/firefox");
    return PresentOnLinux();
}

CNetscapeApp::CNetscapeApp() : CCacheApp("Netscape Navigator", 180, 181) {}

int CNetscapeApp::LocateWindows(const CWindowsEnvironment& windows)
{
    return LocateGecko(*this, windows, "navigator.exe", "Netscape\\Navigator", "\\Cache");
}

CFlockApp::CFlockApp() : CCacheApp("Flock", 174, 175) {}

int CFlockApp::LocateWindows(const CWindowsEnvironment& windows)
{
    return LocateGecko(*this, windows, "FLOCK.EXE", "Flock\\Browser", "\\Cache");
}

}  // namespace vorlix
