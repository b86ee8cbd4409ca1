// This Linux system as the applications' locators see it: the user's home,
// the XDG folders, the temporary folder and the executable search path.
#pragma once

#include <string>
#include <vector>

namespace vorlix {

class CLinuxHost {
public:
    // From HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME, TMPDIR and PATH.
    static CLinuxHost FromEnvironment();

    // The first of `names` found on the search path, else the first of
    // `fixedPaths` that exists as an executable file; empty when none.
    std::string FindExecutable(const std::vector<std::string>& names,
                               const std::vector<std::string>& fixedPaths = {}) const;

    std::string m_strHome;
    std::string m_strConfigHome;  // XDG_CONFIG_HOME or ~/.config
    std::string m_strCacheHome;   // XDG_CACHE_HOME or ~/.cache
    std::string m_strTempDir;     // TMPDIR or /tmp, no trailing slash
    std::vector<std::string> m_searchPath;
};

bool IsExecutableFile(const std::string& path);
bool IsDirectory(const std::string& path);
bool PathExists(const std::string& path);
// The path with every link, "." and ".." resolved; empty when it does not exist.
std::string RealPath(const std::string& path);
// True when path lies below folder, both as given (resolve them first).
bool IsBelow(const std::string& path, const std::string& folder);

}  // namespace vorlix
