// Where the three tools are. One rule, tool by tool: Components/ beside the
// running program (a build folder), else the libexec folder of an installed
// program (libexec/vorlix beside its bin/), else Components/ in the folder the
// "AppFolder" setting names; when none holds the tool, its bare name (which
// then fails when started).
#pragma once

#include <string>
#include <vector>

namespace vorlix {

struct COMPONENT_PATHS {
    std::string probe;
    std::string encoder;
    std::string player;
};

// The folders searched, in order; an empty appFolder adds none.
std::vector<std::string> ComponentFolders(const std::string& programFolder, const std::string& appFolder);
COMPONENT_PATHS ResolveComponentPaths(const std::string& programFolder, const std::string& appFolder = {});
// The folder of the running executable.
std::string RunningProgramFolder();
// The paths `Load` and `ExtractFrame` use: from the running program's folder
// alone, until start-up sets the folders (with the "AppFolder" setting)
// before any tool runs.
const COMPONENT_PATHS& ComponentPaths();
void SetComponentFolder(const std::string& programFolder, const std::string& appFolder = {});

}  // namespace vorlix
