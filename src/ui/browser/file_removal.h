// Which files deleting a found file from the cache removes.
#pragma once

#include <string>
#include <vector>

#include "core/found_file.h"

namespace vorlix {

// The files that hold the record: its own path, and the stream-0 sibling of
// a Chromium sparse `_s` file. False when the record shares its file with
// other entries (a Chromium block file): it cannot be deleted on its own.
bool DeletablePaths(const CFoundFile& file, std::vector<std::string>& paths);

}  // namespace vorlix
