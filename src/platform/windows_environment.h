// A Windows system seen from Linux: today a Wine prefix (system.reg, user.reg
// and drive_c/). Gives the applications' locators what Windows would: registry
// values, special folders, the temporary path, the OS version, .ini values,
// and the host path of a Windows path (each component matched without regard
// to case, as Windows would).
#pragma once

#include <string>

#include "platform/registry_file.h"

namespace vorlix {

enum class RegistryRoot { LocalMachine, CurrentUser, ClassesRoot };

// Special folder ids, as the shell numbers them.
enum : int {
    CSIDL_INTERNET_CACHE = 0x20,
    CSIDL_APPDATA = 0x1A,
    CSIDL_LOCAL_APPDATA = 0x1C,
    CSIDL_WINDOWS = 0x24,
};

enum : int { OS_PLATFORM_WINDOWS = 1, OS_PLATFORM_NT = 2 };

class CWindowsEnvironment {
public:
    // 0 when the folder is a Wine prefix, -1 otherwise.
    int Open(const std::string& prefix);
    const std::string& Root() const { return m_strRoot; }

    // Any type of value, as text; false when missing or empty. Name empty: the default value.
    bool ReadRegistryValue(RegistryRoot root, const std::string& key, const std::string& name,
                           std::string& value) const;
    // A Windows path ("C:\\users\\..."); false when the folder is not known.
    bool SpecialFolder(int csidl, std::string& path) const;
    // Ends with a backslash; empty when unknown.
    std::string TempPath() const;
    void OsVersion(int& platform, int& major) const;

    // Where a Windows path lives on this machine; empty for a path that names
    // no drive of the prefix. ".." never leaves the drive.
    std::string ToHostPath(const std::string& windowsPath) const;
    bool Exists(const std::string& windowsPath) const;
    // The private-profile reader: the value of key in section of a Windows .ini file.
    std::string ReadProfileString(const std::string& windowsFile, const std::string& section,
                                  const std::string& key) const;

private:
    std::string Expand(const std::string& text) const;

    std::string m_strRoot;
    CRegistryFile m_machine;
    CRegistryFile m_user;
};

}  // namespace vorlix
