// eMule on Windows, and aMule, its Linux counterpart: the cache is the
// temporary download folder named in the client's configuration.
#include "core/sources/cache_apps.h"
#include "core/sources/locate_rules.h"
#include "platform/ini_file.h"
#include "platform/linux_host.h"
#include "platform/windows_environment.h"

namespace vorlix {

namespace {

// Part files and their backups are eMule's bookkeeping, never media.
const std::vector<std::string> kEMuleExtensions = {".met", ".bak"};

}  // namespace

CEMuleApp::CEMuleApp() : CCacheApp("eMule", 171, 172) {}

int CEMuleApp::LocateWindows(const CWindowsEnvironment& windows)
{
    std::string icon;
    if (!windows.ReadRegistryValue(RegistryRoot::ClassesRoot, "ed2k\\DefaultIcon", "", icon))
        return -1;
    // The whole value is lowercased, so the executable path kept below is lowercase too.
    icon = AsciiLower(icon);
    if (icon.find("emule.exe") == std::string::npos)
        return -1;
    std::string exe = CutBeforeComma(icon);
    if (!windows.Exists(exe))
        return -1;
    std::string config;
    int platform = 0;
    int major = 0;
    windows.OsVersion(platform, major);
    // On NT with major version above 5 the configuration sits in local application data; otherwise
    // beside the executable, e.g. "c:\\emule\\emule.exe" gives "c:\\emule\\config".
    if (platform == OS_PLATFORM_NT && major > 5) {
        if (!windows.SpecialFolder(CSIDL_LOCAL_APPDATA, config))
            return -1;
        config += "\\eMule\\config";
    } else {
        config = exe.substr(0, exe.find_last_of('\\')) + "\\config";
    }
    std::string preferences = config + "\\preferences.ini";
    if (!windows.Exists(preferences))
        return -1;
    std::string temp = windows.ReadProfileString(preferences, "eMule", "TempDir");
    // An empty TempDir means no cache folder, so the entry is absent.
    if (temp.empty())
        return -1;
    m_strExePath = windows.ToHostPath(exe);
    AddWindowsFolder(windows, temp);
    m_skippedExtensions = kEMuleExtensions;
    return 0;
}

int CEMuleApp::LocateLinux(const CLinuxHost& host)
{
    m_strExePath = host.FindExecutable({"amule"});
    CIniFile config;
    // A missing or unreadable file is not an error: TempDir then comes back empty and presence
    // rests on the executable.
    config.Load(host.m_strHome + "/.aMule/amule.conf");
    std::string temp = config.Value("eMule", "TempDir");
    if (!temp.empty())
        m_cacheFolders.push_back(temp);
    m_skippedExtensions = kEMuleExtensions;
    return PresentOnLinux();
}

}  // namespace vorlix
