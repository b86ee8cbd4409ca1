#include "components/component_paths.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlix {

namespace {

std::string PathOrBareName(const std::string& programFolder, const char* name)
{
    std::string path = programFolder + "/Components/" + name;
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? path : std::string(name);
}

std::string ProgramFolder()
{
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0)
        return ".";
    std::string path(buffer, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

COMPONENT_PATHS ResolveComponentPaths(const std::string& programFolder)
{
    return {PathOrBareName(programFolder, "sondrix"), PathOrBareName(programFolder, "codrix"),
            PathOrBareName(programFolder, "plavrix")};
}

namespace {

COMPONENT_PATHS& Paths()
{
    static COMPONENT_PATHS paths = ResolveComponentPaths(ProgramFolder());
    return paths;
}

}  // namespace

const COMPONENT_PATHS& ComponentPaths()
{
    return Paths();
}

void SetComponentFolder(const std::string& programFolder)
{
    Paths() = ResolveComponentPaths(programFolder);
}

}  // namespace vorlix
