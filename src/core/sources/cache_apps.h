// The catalog's entries: one class per known application, differing only in
// name, images, flags and how they locate the application.
#pragma once

#include <string>
#include <vector>

#include "core/sources/cache_app.h"

namespace vorlix {

// Each entry has its constructor and the rules of the hosts it can be found
// on; on any other host it is absent.
#define VORLIX_CACHE_APP(Class, ...)  \
    class Class : public CCacheApp {  \
    public:                           \
        Class();                      \
                                      \
    protected:                        \
        __VA_ARGS__                   \
    }
#define VORLIX_WINDOWS_RULES int LocateWindows(const CWindowsEnvironment& windows) override;
#define VORLIX_LINUX_RULES int LocateLinux(const CLinuxHost& host) override;

VORLIX_CACHE_APP(CInternetExplorerApp, VORLIX_WINDOWS_RULES);
VORLIX_CACHE_APP(CEdgeApp, VORLIX_WINDOWS_RULES VORLIX_LINUX_RULES);
VORLIX_CACHE_APP(CChromeApp, VORLIX_WINDOWS_RULES VORLIX_LINUX_RULES);
VORLIX_CACHE_APP(CFirefoxApp, VORLIX_WINDOWS_RULES VORLIX_LINUX_RULES);
VORLIX_CACHE_APP(COperaApp, VORLIX_WINDOWS_RULES VORLIX_LINUX_RULES);
VORLIX_CACHE_APP(CNetscapeApp, VORLIX_WINDOWS_RULES);
VORLIX_CACHE_APP(CAvantApp, VORLIX_WINDOWS_RULES);
VORLIX_CACHE_APP(CMaxthonApp, VORLIX_WINDOWS_RULES);
VORLIX_CACHE_APP(CRockMeltApp, VORLIX_WINDOWS_RULES);
VORLIX_CACHE_APP(CFlockApp, VORLIX_WINDOWS_RULES);
VORLIX_CACHE_APP(CDeepnetApp, VORLIX_WINDOWS_RULES);
VORLIX_CACHE_APP(CEMuleApp, VORLIX_WINDOWS_RULES VORLIX_LINUX_RULES);
VORLIX_CACHE_APP(CTempFolderApp, VORLIX_WINDOWS_RULES VORLIX_LINUX_RULES);
// Found on Linux only, after the thirteen.
VORLIX_CACHE_APP(CChromiumApp, VORLIX_LINUX_RULES);
VORLIX_CACHE_APP(CBraveApp, VORLIX_LINUX_RULES);
VORLIX_CACHE_APP(CVivaldiApp, VORLIX_LINUX_RULES);

#undef VORLIX_CACHE_APP
#undef VORLIX_WINDOWS_RULES
#undef VORLIX_LINUX_RULES

// Folders the user names, scanned like the temporary folder.
class CFolderApp : public CCacheApp {
public:
    explicit CFolderApp(std::vector<std::string> folders);
};

// A folder the user added to the window's list, named after it. Its files
// are the user's own, so it is never cleared.
class CCustomFolderApp : public CCacheApp {
public:
    explicit CCustomFolderApp(const std::string& folder);
};

}  // namespace vorlix
