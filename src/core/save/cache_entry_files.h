// Which files make up the cache entry of a found file: what Delete removes.
#pragma once

#include <string>
#include <vector>

#include "core/model/found_file.h"

namespace vorlix {

// The files to delete so that the found file, and nothing else, leaves the
// cache: a Chromium simple-cache entry is its `_0`, `_1` and `_s` files
// together. Empty when the body lives inside a file shared with other entries
// (a block-file cache's data_N), which cannot be deleted without destroying
// them too. Only files whose real path lies inside the folder the scan
// started from are named, by that real path.
std::vector<std::string> FilesOfCacheEntry(const CFoundFile& file);

}  // namespace vorlix
