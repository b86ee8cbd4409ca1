/*
 * Answers a Windows program's questions from a Wine prefix. Open must come first: it sets the root
 * and loads system.reg into m_machine and user.reg into m_user, which every registry, folder, temp
 * and version query reads. Expand replaces %NAME% variables in registry values from those
 * registries or from fixed drive C defaults. ToHostPath maps a drive letter through dosdevices, or
 * drive_c for C:, then matches each component case-insensitively with FindEntry. Exists and
 * ReadProfileString both build on ToHostPath.
 */
#include "platform/windows_environment.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <vector>

#include "platform/ini_file.h"

namespace vorlix {

namespace {

const char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char kUserShellFolders[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// stat follows symlinks, so a dosdevices link whose target is missing counts as absent.
bool HostExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The entry of `folder` whose name equals `name` without regard to case.
std::string FindEntry(const std::string& folder, const std::string& name)
{
    // The exact name is tried first to avoid reading the folder. With several entries differing
    // only in case, the first one readdir returns wins. With no match the name comes back
    // unchanged, so the path is still built.
    if (HostExists(folder + "/" + name))
        return name;
    std::string want = AsciiLower(name);
    std::string match;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (AsciiLower(entry->d_name) == want) {
                match = entry->d_name;
                break;
            }
        }
        closedir(dir);
    }
    return match.empty() ? name : match;
}

}  // namespace

int CWindowsEnvironment::Open(const std::string& prefix)
{
    m_strRoot = prefix;
    // Trailing slashes are dropped, but "/" stays as it is.
    while (m_strRoot.size() > 1 && m_strRoot.back() == '/')
        m_strRoot.pop_back();
    if (!HostExists(m_strRoot + "/drive_c"))
        return -1;
    bool machine = m_machine.Load(m_strRoot + "/system.reg");
    bool user = m_user.Load(m_strRoot + "/user.reg");
    // Both registry files must load. m_strRoot stays set even when they do not.
    return machine && user ? 0 : -1;
}

bool CWindowsEnvironment::ReadRegistryValue(RegistryRoot root, const std::string& key,
                                            const std::string& name, std::string& value) const
{
    switch (root) {
    case RegistryRoot::LocalMachine:
        return m_machine.Query(key, name, value);
    case RegistryRoot::CurrentUser:
        return m_user.Query(key, name, value);
    // HasKey rather than Query decides: when the user has the key but not the value, the answer is
    // false instead of the machine's value.
    case RegistryRoot::ClassesRoot:
        // The user's classes override the machine's.
        if (m_user.HasKey("Software\\Classes\\" + key))
            return m_user.Query("Software\\Classes\\" + key, name, value);
        return m_machine.Query("Software\\Classes\\" + key, name, value);
    }
    return false;
}

bool CWindowsEnvironment::SpecialFolder(int csidl, std::string& path) const
{
    const char* name = nullptr;
    switch (csidl) {
    case CSIDL_WINDOWS:
        path = "C:\\windows";
        return true;
    case CSIDL_INTERNET_CACHE: name = "Cache"; break;
    case CSIDL_APPDATA: name = "AppData"; break;
    case CSIDL_LOCAL_APPDATA: name = "Local AppData"; break;
    default: return false;
    }
    std::string value;
    // Shell Folders is asked first. Either value goes through Expand, so a
    // "%USERPROFILE%\\AppData" form becomes a full path when the variable is known.
    if (m_user.Query(kShellFolders, name, value) || m_user.Query(kUserShellFolders, name, value)) {
        path = Expand(value);
        return !path.empty();
    }
    return false;
}

std::string CWindowsEnvironment::TempPath() const
{
    std::string temp;
    if (!m_user.Query("Environment", "TEMP", temp) && !m_user.Query("Environment", "TMP", temp))
        return {};
    temp = Expand(temp);
    // "C:\\temp" becomes "C:\\temp\\"; an empty result stays empty.
    if (!temp.empty() && temp.back() != '\\')
        temp += '\\';
    return temp;
}

void CWindowsEnvironment::OsVersion(int& platform, int& major) const
{
    const char kNt[] = "Software\\Microsoft\\Windows NT\\CurrentVersion";
    std::string value;
    // Either value is read as text and atoi takes its leading digits: "10" gives 10, "6.1" gives
    // 6. Without either value the platform is reported as OS_PLATFORM_WINDOWS with major version
    // 4.
    if (m_machine.Query(kNt, "CurrentMajorVersionNumber", value) ||
        m_machine.Query(kNt, "CurrentVersion", value)) {
        platform = OS_PLATFORM_NT;
        major = std::atoi(value.c_str());
        return;
    }
    platform = OS_PLATFORM_WINDOWS;
    major = 4;
}

// %NAME% from the user's variables, then the machine's, then the fixed ones
// of a Windows system on drive C.
std::string CWindowsEnvironment::Expand(const std::string& text) const
{
    // User volatile variables win over user variables, which win over machine ones. Only then do
    // the fixed names apply, matched in any case.
    auto lookup = [this](const std::string& name, std::string& value) {
        if (m_user.Query("Volatile Environment", name, value) ||
            m_user.Query("Environment", name, value) ||
            m_machine.Query("System\\CurrentControlSet\\Control\\Session Manager\\Environment",
                            name, value))
            return true;
        std::string lower = AsciiLower(name);
        if (lower == "systemdrive")
            value = "C:";
        else if (lower == "systemroot" || lower == "windir")
            value = "C:\\windows";
        else
            return false;
        return true;
    };
    std::string out = text;
    // Values may refer to other variables; a few rounds settle every real case
    // and stop a variable that names itself.
    for (int round = 0; round < 4 && out.find('%') != std::string::npos; ++round) {
        std::string next;
        size_t pos = 0;
        while (pos < out.size()) {
            size_t open = out.find('%', pos);
            size_t close = open == std::string::npos ? open : out.find('%', open + 1);
            std::string value;
            // A '%' with no closing partner, or no '%' at all, copies the rest literally.
            if (close == std::string::npos) {
                next += out.substr(pos);
                break;
            }
            next += out.substr(pos, open - pos);
            if (lookup(out.substr(open + 1, close - open - 1), value)) {
                next += value;
                pos = close + 1;
            } else {
                next += '%';
                pos = open + 1;
            }
        }
        out = next;
    }
    return out;
}

std::string CWindowsEnvironment::ToHostPath(const std::string& windowsPath) const
{
    // Only "X:" forms are mapped; a UNC path like "\\\\server\\share" or a bare relative path
    // gives an empty result.
    if (windowsPath.size() < 2 || windowsPath[1] != ':' || !std::isalpha(static_cast<unsigned char>(windowsPath[0])))
        return {};
    // "D:\\x" looks for "<root>/dosdevices/d:". Only drive C falls back to drive_c when that entry
    // is absent.
    std::string drive = m_strRoot + "/dosdevices/" + AsciiLower(windowsPath.substr(0, 2));
    if (!HostExists(drive)) {
        if (AsciiLower(windowsPath.substr(0, 1)) != "c")
            return {};
        drive = m_strRoot + "/drive_c";
    }
    std::vector<std::string> parts;
    size_t pos = 2;
    // The "<=" lets the component after the last separator be taken; pos becomes size+1 and ends
    // the loop. "C:\\a\\..\\..\\b" leaves parts ["b"], because ".." at the drive root is dropped.
    while (pos <= windowsPath.size()) {
        size_t next = windowsPath.find_first_of("\\/", pos);
        if (next == std::string::npos)
            next = windowsPath.size();
        std::string part = windowsPath.substr(pos, next - pos);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = next + 1;
    }
    std::string host = drive;
    // Each component is matched inside the folder built so far, so later lookups search the
    // real-cased parent.
    for (const std::string& part : parts) {
        std::string entry = FindEntry(host, part);
        host += '/';
        host += entry;
    }
    return host;
}

bool CWindowsEnvironment::Exists(const std::string& windowsPath) const
{
    std::string host = ToHostPath(windowsPath);
    return !host.empty() && HostExists(host);
}

std::string CWindowsEnvironment::ReadProfileString(const std::string& windowsFile,
                                                   const std::string& section,
                                                   const std::string& key) const
{
    std::string host = ToHostPath(windowsFile);
    CIniFile ini;
    // Empty for a path outside the prefix's drives or an .ini file that cannot be loaded.
    if (host.empty() || !ini.Load(host))
        return {};
    return ini.Value(section, key);
}

}  // namespace vorlix
