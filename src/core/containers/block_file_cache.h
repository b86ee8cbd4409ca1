// Chromium's block-file cache (older Chrome, Windows disks): `index` is a hash
// table of entry addresses; entries, headers and small bodies live in blocks
// of `data_1`..`data_3`, bodies above 16 KiB in plain `f_xxxxxx` files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/containers/container_entry.h"

namespace vorlix {

// True when the first bytes are those of a block-file cache's `index`.
bool IsBlockFileIndex(const uint8_t* head, size_t count);

// True for the names the cache's own bookkeeping uses (index, data_N).
bool IsBlockFileBookkeeping(const std::string& name);

// Reads every entry of the cache in folder that has a body: its file, byte
// range, URL and response headers. Entries that do not check out are left
// out. Returns 0, or -1 when folder holds no readable block-file index.
int ReadBlockFileCache(const std::string& folder, std::vector<CONTAINER_ENTRY>& entries,
                       const StopFlag* stopFlag);

}  // namespace vorlix
