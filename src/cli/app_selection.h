// Turning the application names of a command line into catalog entries.
#pragma once

#include <string>
#include <vector>

#include "core/sources/cache_app_list.h"

namespace vorlix {

// The present entries named (case-insensitive), in the order named. Returns
// the exit code: 0, 2 for a name no entry has, 1 for an entry that is known
// but not present here; the message has been written.
int SelectApps(const CCacheAppList& catalog, const std::vector<std::string>& names,
               std::vector<CCacheApp*>& selected);

}  // namespace vorlix
