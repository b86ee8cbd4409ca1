/*
 * Helpers shared by the locate rules that find cache applications on a Windows environment or a
 * Linux host. The rules call QueryAppPath and CutBeforeComma to find an executable,
 * AddWindowsFolder to map a Windows path to a host path and list it, and WebDocumentExtensions to
 * set the extensions a scan skips. Each Linux rule ends with PresentOnLinux, which decides from
 * the executable and the folders it collected whether the entry is present.
 */
#include "core/sources/locate_rules.h"

#include "core/sources/cache_app.h"
#include "platform/linux_host.h"
#include "platform/windows_environment.h"

namespace vorlix {

const std::vector<std::string>& WebDocumentExtensions()
{
    // Built once on first call and returned by reference, so every entry that assigns it gets the
    // same list.
    static const std::vector<std::string> kList = {
        ".html", ".htm",  ".xml",  ".css",   ".js",    ".php",   ".json", ".jsp",  ".vbs",
        ".txt",  ".shtml", ".shtm", ".dhtml", ".dhtm",  ".asp",   ".aspx", ".dwt",  ".htt",
        ".inc",  ".hta",  ".htc",  ".cfm",   ".phtml", ".php2",  ".php3", ".php4", ".ascx",
        ".asmx", ".dtd",  ".xsd",  ".xsl",   ".xslt",  ".pdf",   ".doc",  ".tmp"};
    return kList;
}

std::vector<std::string> ReadWindowsProfilePaths(const CWindowsEnvironment& windows,
                                                 const std::string& iniPath)
{
    std::vector<std::string> paths;
    // The loop stops at the first section whose Path is empty or absent: with Profile0 and
    // Profile2 only Profile0 is returned.
    for (int n = 0;; ++n) {
        std::string path = windows.ReadProfileString(iniPath, "Profile" + std::to_string(n), "Path");
        if (path.empty())
            break;
        for (char& c : path)
            if (c == '/')
                c = '\\';
        paths.push_back(path);
    }
    return paths;
}

std::string CutBeforeComma(const std::string& text)
{
    // With no comma, find gives npos and substr keeps the whole text: "\"C:\\a.exe\",0" becomes
    // "\"C:\\a.exe\"", then the quotes below are cut.
    std::string path = text.substr(0, text.find(','));
    // Icon locations are often written quoted; the quotes are not part of the path.
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
        path = path.substr(1, path.size() - 2);
    return path;
}

// On failure the output path is left untouched; the key's default value must name a file that
// exists.
int CCacheApp::QueryAppPath(const CWindowsEnvironment& windows, std::string& path,
                            RegistryRoot root, const std::string& subKey) const
{
    std::string value;
    if (!windows.ReadRegistryValue(root, subKey, "", value) || !windows.Exists(value))
        return -1;
    path = value;
    return 0;
}

void CCacheApp::AddWindowsFolder(const CWindowsEnvironment& windows, const std::string& windowsPath)
{
    // A Windows path with no host equivalent maps to an empty string and is dropped without a
    // trace.
    std::string host = windows.ToHostPath(windowsPath);
    if (!host.empty())
        m_cacheFolders.push_back(host);
}

// With an executable the entry is present even without folders; without one it is present only if
// some cache folder is a directory, and APP_NO_EXECUTABLE then makes RunApplication refuse.
int CCacheApp::PresentOnLinux()
{
    if (m_strExePath.empty()) {
        bool anyFolder = false;
        for (const std::string& folder : m_cacheFolders)
            anyFolder = anyFolder || IsDirectory(folder);
        if (!anyFolder)
            return -1;
        m_dwFlags |= APP_NO_EXECUTABLE;
    }
    return 0;
}

}  // namespace vorlix
