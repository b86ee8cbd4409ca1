// Where the applications' locators look: this Linux system, or a Windows
// environment (a Wine prefix) chosen by the user.
#pragma once

#include <memory>
#include <string>

#include "platform/linux_host.h"
#include "platform/windows_environment.h"

namespace vorlix {

class CHostEnvironment {
public:
    // This system, from the process environment.
    CHostEnvironment() : m_linuxHost(CLinuxHost::FromEnvironment()) {}

    // 0 when windowsRoot is a Wine prefix, which is then used; -1 otherwise.
    int UseWindowsRoot(const std::string& windowsRoot)
    {
        auto windows = std::make_unique<CWindowsEnvironment>();
        if (windows->Open(windowsRoot) != 0)
            return -1;
        m_pWindows = std::move(windows);
        return 0;
    }

    const CWindowsEnvironment* Windows() const { return m_pWindows.get(); }

    CLinuxHost m_linuxHost;

private:
    std::unique_ptr<CWindowsEnvironment> m_pWindows;
};

}  // namespace vorlix
