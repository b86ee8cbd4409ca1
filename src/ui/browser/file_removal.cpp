/*
 * Lists the files to remove when a found file is deleted, or returns false with an empty list for
 * a record whose name starts with "data_" in a Chromium block container.
 */
#include "ui/browser/file_removal.h"

namespace vorlix {

bool DeletablePaths(const CFoundFile& file, std::vector<std::string>& paths)
{
    paths.clear();
    const std::string name = file.FileName();
    if (file.m_container == ContainerKind::ChromiumBlock && name.rfind("data_", 0) == 0)
        return false;
    paths.push_back(file.m_strPath);
    // A simple-cache name ending in "_s", longer than the suffix alone, also gets its sibling: the
    // path with its last two characters replaced by "_0", so "abc_s" adds "abc_0".
    if (file.m_container == ContainerKind::ChromiumSimple && name.size() > 2 &&
        name.compare(name.size() - 2, 2, "_s") == 0)
        paths.push_back(file.m_strPath.substr(0, file.m_strPath.size() - 2) + "_0");
    return true;
}

}  // namespace vorlix
