// What the scan-like sub-commands (scan, save, thumbnails) walk: the filter
// of --type, --min-size, --since and --classic-formats, and the applications
// named or the --folder folders.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "core/scan/scan_filter.h"
#include "core/sources/cache_app_list.h"
#include "core/sources/cache_apps.h"

namespace vorlix {

class CHostEnvironment;

// The options the selection reads.
extern const std::set<std::string> SELECTION_VALUE_OPTIONS;  // --folder --type --min-size --since
extern const std::set<std::string> SELECTION_FLAG_OPTIONS;   // --classic-formats

struct SCAN_SELECTION {
    CScanFilter filter;
    CCacheAppList catalog;
    std::unique_ptr<CFolderApp> folderApp;
    std::vector<CCacheApp*> apps;
};

// Fills `selection` from the parsed words. Returns the exit code: 0, or 1/2
// with the message written.
int SelectScan(const CHostEnvironment& environment, const CArguments& arguments, const std::string& command,
               SCAN_SELECTION& selection);

// The one --to DEST of a sub-command that writes files: an existing folder we
// may write in. Returns the exit code like SelectScan.
int TargetFolder(const CArguments& arguments, const std::string& command, std::string& target);

// Refuses a target inside a folder the selection walks, and makes the walk
// skip the target (a link may lead there). Returns the exit code.
int KeepTargetOutOfWalk(const std::string& target, SCAN_SELECTION& selection);

}  // namespace vorlix
