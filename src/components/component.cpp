#include "components/component.h"

#include <sys/stat.h>

#include "platform/process_runner.h"

namespace vorlix {

int CComponent::SetPath(const std::string& path)
{
    m_strPath = path;
    return 0;
}

int CComponent::Execute(const std::vector<std::string>& args, const StopFlag* stopFlag)
{
    // A bare name means the tool was not found: never run whatever file of
    // that name the current folder happens to hold.
    struct stat st;
    if (m_strPath.find('/') == std::string::npos || stat(m_strPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    const int code = m_pRunner ? m_pRunner->RunTool(args, stopFlag) : RunProcess(m_strPath, args, stopFlag);
    return code == 0 ? 0 : -1;
}

}  // namespace vorlix
