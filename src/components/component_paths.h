// Where the three tools and the window are. One rule, file by file:
// Components/ beside the running program (a build folder), else the libexec
// folder of an installed program (libexec/vorlix beside its bin/), else
// Components/ in the folder the "AppFolder" setting names, else the running
// program's own folder (the window runs from among the tools); when none
// holds a tool, its bare name (which then fails when started).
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
// One component by the same rule; empty when no folder holds it.
std::string FindComponent(const std::string& programFolder, const char* name);
// The folder of the running executable.
std::string RunningProgramFolder();
// The paths `Load` and `ExtractFrame` use: from the running program's folder
// alone, until start-up sets the folders (with the "AppFolder" setting)
// before any tool runs.
const COMPONENT_PATHS& ComponentPaths();
void SetComponentFolder(const std::string& programFolder, const std::string& appFolder = {});

}  // namespace vorlix
