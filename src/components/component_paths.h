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
// Resolved once from the running executable's folder.
const COMPONENT_PATHS& ComponentPaths();

}  // namespace vorlix
