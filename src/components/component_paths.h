// Where the three tools are: Components/ beside the running program, else
// their bare names (which then fail when started).
#pragma once

#include <string>

namespace vorlix {

struct COMPONENT_PATHS {
    std::string probe;
    std::string encoder;
    std::string player;
};

COMPONENT_PATHS ResolveComponentPaths(const std::string& programFolder);
// The paths `Load` and `ExtractFrame` use: from the running executable's
// folder, unless start-up names another program folder (the "AppFolder"
// setting) before any tool runs.
const COMPONENT_PATHS& ComponentPaths();
void SetComponentFolder(const std::string& programFolder);

}  // namespace vorlix
