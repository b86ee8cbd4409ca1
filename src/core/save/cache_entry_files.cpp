#include "core/save/cache_entry_files.h"

#include <sys/stat.h>

#include "platform/linux_host.h"

namespace vorlix {

namespace {

bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> EntryFiles(const CFoundFile& file)
{
    const std::string& path = file.m_strPath;
    switch (file.m_container) {
    case ContainerKind::ChromiumBlock:
        // Bodies over 16 KiB have an f_ file of their own; smaller ones share data_N.
        return file.FileName().rfind("f_", 0) == 0 ? std::vector<std::string>{path}
                                                   : std::vector<std::string>{};
    case ContainerKind::ChromiumSimple: {
        // <16 hex digits>_0, _1 (stream 2) and _s (sparse data) are one entry.
        size_t underscore = path.find_last_of('_');
        if (underscore == std::string::npos || underscore + 2 != path.size())
            return {path};
        std::vector<std::string> files;
        for (const char* suffix : {"0", "1", "s"}) {
            std::string sibling = path.substr(0, underscore + 1) + suffix;
            if (sibling == path || Exists(sibling))
                files.push_back(sibling);
        }
        return files;
    }
    case ContainerKind::Plain:
    case ContainerKind::FirefoxCache2:
        break;
    }
    return {path};
}

}  // namespace

std::vector<std::string> FilesOfCacheEntry(const CFoundFile& file)
{
    // A link in the cache may lead anywhere: only what really lies inside the
    // scanned folder is the cache's to lose.
    const std::string folder = RealPath(file.m_strScanFolder);
    std::vector<std::string> inside;
    for (const std::string& path : EntryFiles(file)) {
        std::string real = RealPath(path);
        if (IsBelow(real, folder))
            inside.push_back(real);
    }
    return inside;
}

}  // namespace vorlix
