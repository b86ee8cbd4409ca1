// Google Chrome and the browsers built like it: Microsoft Edge, Opera,
// Maxthon, RockMelt, and on Linux Chromium, Brave and Vivaldi.
#include <dirent.h>

#include <algorithm>

#include "core/sources/cache_apps.h"
#include "core/sources/locate_rules.h"
#include "platform/linux_host.h"
#include "platform/windows_environment.h"

namespace vorlix {

namespace {

// Registry key prefix under LocalMachine; an executable's file name is appended to it, and
// QueryAppPath reads that key's default value.
const char kAppPaths[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

// Where one installation form of a Chromium-family browser keeps its
// profiles (config root) and their caches (cache root).
struct CHROMIUM_INSTALL {
    // Holds the profile folders, each recognised by a Preferences file, and each profile's Cached
    // Theme Images.
    std::string configRoot;
    // Holds the per-profile Cache, Media Cache and Application Cache folders.
    std::string cacheRoot;
};

// Default first, then "Profile <n>" folders in name order: those of the
// config root that hold a Preferences file.
std::vector<std::string> ProfileNames(const std::string& configRoot)
{
    std::vector<std::string> others;
    bool hasDefault = false;
    // A missing or unreadable config root gives an empty list.
    if (DIR* dir = opendir(configRoot.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            // Entries without a Preferences file, including "." and "..", are skipped, so a
            // folder's name alone does not make it a profile.
            if (!PathExists(configRoot + "/" + name + "/Preferences"))
                continue;
            // Other folders holding Preferences, such as "System Profile", are ignored.
            if (name == "Default")
                hasDefault = true;
            else if (name.rfind("Profile ", 0) == 0)
                others.push_back(name);
        }
        closedir(dir);
    }
    // Byte order, so "Profile 10" sorts before "Profile 2".
    std::sort(others.begin(), others.end());
    // Default goes first after sorting: finding Profile 2, Default and Profile 1 gives Default,
    // Profile 1, Profile 2.
    if (hasDefault)
        others.insert(others.begin(), "Default");
    return others;
}

// The executable, and the cache folders of every profile of every
// installation form that is on this machine (the native form's Default
// profile when none is).
void FindChromiumFamily(CCacheApp& app, const CLinuxHost& host, const std::vector<std::string>& names,
                        const std::vector<std::string>& fixedPaths, const std::string& folder,
                        const char* flatpakId, bool cacheOnly)
{
    // An empty result is allowed; PresentOnLinux then decides on the folders alone.
    app.m_strExePath = host.FindExecutable(names, fixedPaths);
    std::vector<std::string>& folders = app.m_cacheFolders;
    // The native install must stay first: the fallback below uses installs.front().
    std::vector<CHROMIUM_INSTALL> installs = {
        {host.m_strConfigHome + "/" + folder, host.m_strCacheHome + "/" + folder}};
    // A non-null Flatpak id adds that sandbox's config and cache roots under ~/.var/app.
    if (flatpakId) {
        std::string app = host.m_strHome + "/.var/app/" + flatpakId;
        installs.push_back({app + "/config/" + folder, app + "/cache/" + folder});
    }
    // Only the folder name "chromium" adds the Snap install.
    if (folder == "chromium") {
        std::string snap = host.m_strHome + "/snap/chromium/common";
        installs.push_back({snap + "/chromium", snap + "/.cache/chromium"});
    }
    // With cacheOnly only Cache is added; otherwise three folders from the cache root and one from
    // the config root.
    auto addProfile = [&](const CHROMIUM_INSTALL& install, const std::string& profile) {
        std::string cache = install.cacheRoot + "/" + profile;
        folders.push_back(cache + "/Cache");
        if (cacheOnly)
            return;
        folders.push_back(cache + "/Media Cache");
        folders.push_back(cache + "/Application Cache/Cache");
        folders.push_back(install.configRoot + "/" + profile + "/Cached Theme Images");
    };
    // Folders may already hold entries, so only the growth from here shows whether any install was
    // found.
    size_t before = folders.size();
    for (const CHROMIUM_INSTALL& install : installs) {
        // An install is used when either root exists, so a cache left after its config was removed
        // still counts.
        if (!IsDirectory(install.configRoot) && !IsDirectory(install.cacheRoot))
            continue;
        // Profiles come from the config root; their caches are looked up under the cache root with
        // the same names.
        std::vector<std::string> profiles = ProfileNames(install.configRoot);
        // A cache left behind without its profiles still has the default one.
        if (profiles.empty())
            profiles.push_back("Default");
        for (const std::string& profile : profiles)
            addProfile(install, profile);
    }
    // With no install present the native Default folders are still listed; PresentOnLinux keeps
    // the entry only if one of them is a directory or an executable was found.
    if (folders.size() == before)
        addProfile(installs.front(), "Default");
}

}  // namespace

CEdgeApp::CEdgeApp() : CCacheApp("Microsoft Edge", 187, 188) {}

// Each step that fails returns -1 before any member is set, so a partial find leaves the entry
// untouched.
int CEdgeApp::LocateWindows(const CWindowsEnvironment& windows)
{
    std::string folder;
    if (!windows.SpecialFolder(CSIDL_WINDOWS, folder))
        return -1;
    std::string exe = folder + "\\SystemApps\\Microsoft.MicrosoftEdge_8wekyb3d8bbwe\\MicrosoftEdge.exe";
    if (!windows.Exists(exe) || !windows.SpecialFolder(CSIDL_LOCAL_APPDATA, folder))
        return -1;
    std::string cache = folder + "\\Packages\\Microsoft.MicrosoftEdge_8wekyb3d8bbwe\\AC";
    if (!windows.Exists(cache))
        return -1;
    m_strExePath = windows.ToHostPath(exe);
    AddWindowsFolder(windows, cache);
    // Web documents are skipped in this cache, as in the Internet cache.
    m_skippedExtensions = WebDocumentExtensions();
    return 0;
}

int CEdgeApp::LocateLinux(const CLinuxHost& host)
{
    FindChromiumFamily(*this, host, {"microsoft-edge", "microsoft-edge-stable"},
                       {"/opt/microsoft/msedge/msedge"}, "microsoft-edge", "com.microsoft.Edge", true);
    return PresentOnLinux();
}

CChromeApp::CChromeApp() : CCacheApp("Google Chrome", 167, 168) {}

int CChromeApp::LocateWindows(const CWindowsEnvironment& windows)
{
    std::string exe;
    // When App Paths has no usable entry, the path is taken from the ChromeHTML DefaultIcon value,
    // cut before its comma, and must exist.
    if (QueryAppPath(windows, exe, RegistryRoot::LocalMachine, std::string(kAppPaths) + "chrome.exe") != 0) {
        std::string icon;
        if (!windows.ReadRegistryValue(RegistryRoot::ClassesRoot, "ChromeHTML\\DefaultIcon", "", icon))
            return -1;
        exe = CutBeforeComma(icon);
        if (!windows.Exists(exe))
            return -1;
    }
    std::string local;
    if (!windows.SpecialFolder(CSIDL_LOCAL_APPDATA, local))
        return -1;
    m_strExePath = windows.ToHostPath(exe);
    // On Windows only the Default profile is listed, and its folders are added whether or not they
    // exist.
    std::string base = local + "\\Google\\Chrome\\User Data\\Default";
    for (const char* sub : {"\\Cache", "\\Application Cache\\Cache", "\\Cached Theme Images", "\\Media Cache"})
        AddWindowsFolder(windows, base + sub);
    return 0;
}

int CChromeApp::LocateLinux(const CLinuxHost& host)
{
    FindChromiumFamily(*this, host, {"google-chrome", "google-chrome-stable"},
                       {"/opt/google/chrome/chrome"}, "google-chrome", "com.google.Chrome", false);
    return PresentOnLinux();
}

COperaApp::COperaApp() : CCacheApp("Opera", 182, 173) {}

int COperaApp::LocateWindows(const CWindowsEnvironment& windows)
{
    std::string folder;
    if (!windows.ReadRegistryValue(RegistryRoot::CurrentUser, "Software\\Opera Software",
                                   "Last Install Path", folder))
        return -1;
    // Joined without a separator, so the registry value is expected to end with a backslash.
    std::string exe = folder + "opera.exe";
    std::string local;
    if (!windows.Exists(exe) || !windows.SpecialFolder(CSIDL_LOCAL_APPDATA, local))
        return -1;
    m_strExePath = windows.ToHostPath(exe);
    std::string base = local + "\\Opera\\Opera";
    for (const char* sub : {"\\cache", "\\application cache", "\\opcache", "\\temporary_downloads"})
        AddWindowsFolder(windows, base + sub);
    return 0;
}

int COperaApp::LocateLinux(const CLinuxHost& host)
{
    m_strExePath = host.FindExecutable({"opera"}, {"/usr/lib/x86_64-linux-gnu/opera/opera"});
    // One fixed cache folder, not checked here; PresentOnLinux checks it when no executable is
    // found.
    m_cacheFolders.push_back(host.m_strCacheHome + "/opera/Cache");
    return PresentOnLinux();
}

CMaxthonApp::CMaxthonApp() : CCacheApp("Maxthon", 178, 179) {}

int CMaxthonApp::LocateWindows(const CWindowsEnvironment& windows)
{
    std::string folder;
    if (!windows.ReadRegistryValue(RegistryRoot::CurrentUser, "Software\\Maxthon3", "Folder", folder))
        return -1;
    // As with Opera, the Folder value must end with a backslash for this path to form.
    std::string exe = folder + "Bin\\Maxthon.exe";
    if (!windows.Exists(exe))
        return -1;
    m_strExePath = windows.ToHostPath(exe);
    AddWindowsFolder(windows, windows.TempPath() + "Maxthon3Cache\\Temp\\Webkit\\Cache");
    return 0;
}

CRockMeltApp::CRockMeltApp() : CCacheApp("RockMelt", 183, 184) {}

int CRockMeltApp::LocateWindows(const CWindowsEnvironment& windows)
{
    std::string exe;
    std::string local;
    // Both the App Paths entry and the local application data folder are required.
    if (QueryAppPath(windows, exe, RegistryRoot::LocalMachine, std::string(kAppPaths) + "rockmelt.exe") != 0 ||
        !windows.SpecialFolder(CSIDL_LOCAL_APPDATA, local))
        return -1;
    m_strExePath = windows.ToHostPath(exe);
    AddWindowsFolder(windows, local + "\\RockMelt\\User Data\\Default" + "\\Cache");
    return 0;
}

CChromiumApp::CChromiumApp() : CCacheApp("Chromium", 191, 192) {}

int CChromiumApp::LocateLinux(const CLinuxHost& host)
{
    // No fixed paths: only the names are searched; the folder name "chromium" also brings in the
    // Snap install.
    FindChromiumFamily(*this, host, {"chromium", "chromium-browser"}, {}, "chromium",
                       "org.chromium.Chromium", false);
    return PresentOnLinux();
}

CBraveApp::CBraveApp() : CCacheApp("Brave", 193, 194) {}

int CBraveApp::LocateLinux(const CLinuxHost& host)
{
    // The config and cache folder is nested two levels deep under the XDG roots.
    FindChromiumFamily(*this, host, {"brave-browser"}, {}, "BraveSoftware/Brave-Browser",
                       "com.brave.Browser", false);
    return PresentOnLinux();
}

CVivaldiApp::CVivaldiApp() : CCacheApp("Vivaldi", 195, 196) {}

int CVivaldiApp::LocateLinux(const CLinuxHost& host)
{
    FindChromiumFamily(*this, host, {"vivaldi", "vivaldi-stable"}, {}, "vivaldi",
                       "com.vivaldi.Vivaldi", false);
    return PresentOnLinux();
}

}  // namespace vorlix
