/*
 * Collects the user's home, XDG folders, temporary folder and search path from the environment,
 * and offers small stat-based path checks. FromEnvironment strips trailing slashes so that later
 * code can append "/name" without doubling them. FindExecutable probes the absolute search-path
 * folders in PATH order before any fixed fallback.
 */
#include "platform/linux_host.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace vorlix {

namespace {

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string WithoutTrailingSlashes(std::string path)
{
    // A lone "/" is kept because size() > 1 stops the loop there, so "///" becomes "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// XDG says a relative value is invalid and must be ignored.
std::string XdgFolder(const char* name, const std::string& fallback)
{
    std::string value = Variable(name);
    // An unset or empty variable also takes the fallback, which is built from HOME; with HOME
    // unset the fallback becomes "/.config" or "/.cache".
    return value.empty() || value[0] != '/' ? fallback : WithoutTrailingSlashes(value);
}

}  // namespace

bool IsExecutableFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool IsDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string RealPath(const std::string& path)
{
    char* real = realpath(path.c_str(), nullptr);
    if (!real)
        return {};
    std::string result = real;
    std::free(real);
    return result;
}

bool IsBelow(const std::string& path, const std::string& folder)
{
    // Needs a strict prefix ending on a name boundary: "/a/bc" is not below "/a/b", but "/a/b/c"
    // is. A folder of "/" matches through its own trailing slash.
    if (folder.empty() || path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0)
        return false;
    return folder.back() == '/' || path[folder.size()] == '/';
}

CLinuxHost CLinuxHost::FromEnvironment()
{
    CLinuxHost host;
    host.m_strHome = WithoutTrailingSlashes(Variable("HOME"));
    host.m_strConfigHome = XdgFolder("XDG_CONFIG_HOME", host.m_strHome + "/.config");
    host.m_strCacheHome = XdgFolder("XDG_CACHE_HOME", host.m_strHome + "/.cache");
    std::string temp = Variable("TMPDIR");
    host.m_strTempDir = temp.empty() ? "/tmp" : WithoutTrailingSlashes(temp);
    std::string path = Variable("PATH");
    size_t pos = 0;
    // Using <= visits an empty last element after a trailing colon. Relative elements such as
    // "bin" are skipped as well as empty ones.
    while (pos <= path.size()) {
        size_t colon = path.find(':', pos);
        if (colon == std::string::npos)
            colon = path.size();
        // An empty element means the current folder; we never look there.
        if (colon > pos && path[pos] == '/')
            host.m_searchPath.push_back(path.substr(pos, colon - pos));
        pos = colon + 1;
    }
    return host;
}

std::string CLinuxHost::FindExecutable(const std::vector<std::string>& names,
                                       const std::vector<std::string>& fixedPaths) const
{
    // Every name is tried in every folder before any fixed path, so a later name found on PATH
    // wins over an earlier name's fixed path.
    for (const std::string& name : names)
        for (const std::string& folder : m_searchPath)
            if (IsExecutableFile(folder + "/" + name))
                return folder + "/" + name;
    for (const std::string& path : fixedPaths)
        if (IsExecutableFile(path))
            return path;
    return {};
}

}  // namespace vorlix
