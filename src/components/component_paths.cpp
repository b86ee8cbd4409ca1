/*
 * Locates each tool by checking a fixed list of folders for a regular file of that name, and keeps
 * the resolved probe, encoder and player paths in one static record. The record is filled from the
 * executable's folder on first use, and SetComponentFolder overwrites it, so readers should call
 * ComponentPaths after start-up has set it.
 */
#include "components/component_paths.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlix {

namespace {

bool IsRegularFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FirstFound(const std::vector<std::string>& folders, const char* name)
{
    for (const std::string& folder : folders)
        if (IsRegularFile(folder + "/" + name))
            return folder + "/" + name;
    // The bare name marks "not found", and FindComponent compares against it to return an empty
    // string.
    return name;
}

COMPONENT_PATHS& Paths()
{
    // Resolved once, on the first call, from the executable's folder with no app folder.
    static COMPONENT_PATHS paths = ResolveComponentPaths(RunningProgramFolder());
    return paths;
}

}  // namespace

std::vector<std::string> ComponentFolders(const std::string& programFolder, const std::string& appFolder)
{
    // VORLIX_LIBEXEC_FROM_BIN: the install's libexec/vorlix seen from its bin/.
    std::vector<std::string> folders = {programFolder + "/Components", programFolder + "/" VORLIX_LIBEXEC_FROM_BIN};
    if (!appFolder.empty())
        folders.push_back(appFolder + "/Components");
    folders.push_back(programFolder);
    return folders;
}

COMPONENT_PATHS ResolveComponentPaths(const std::string& programFolder, const std::string& appFolder)
{
    const std::vector<std::string> folders = ComponentFolders(programFolder, appFolder);
    return {FirstFound(folders, "sondrix"), FirstFound(folders, "codrix"), FirstFound(folders, "plavrix")};
}

std::string FindComponent(const std::string& programFolder, const char* name)
{
    const std::string path = FirstFound(ComponentFolders(programFolder, {}), name);
    return path == name ? std::string() : path;
}

std::string RunningProgramFolder()
{
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    // If the link cannot be read, the current folder is used.
    if (n <= 0)
        return ".";
    // readlink does not add a terminator, so the string is built from the returned length.
    std::string path(buffer, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    // "/opt/v/bin/vorlix" gives "/opt/v/bin", while a slash at position 0, or no slash, gives "/".
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

const COMPONENT_PATHS& ComponentPaths()
{
    return Paths();
}

void SetComponentFolder(const std::string& programFolder, const std::string& appFolder)
{
    // This assigns into the same static record that ComponentPaths returns, so later tool runs see
    // the new paths.
    Paths() = ResolveComponentPaths(programFolder, appFolder);
}

}  // namespace vorlix
