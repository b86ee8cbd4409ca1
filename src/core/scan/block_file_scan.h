// The part of a scan that reads a block-file cache folder as a whole: its
// entries become records (several may live in one data_N file), filtered as
// the walk filters plain files.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/containers/container_entry.h"
#include "core/scan/found_file_sink.h"
#include "core/scan/scan_filter.h"
#include "platform/folder_walk.h"

namespace vorlix {

// The files of a folder that its block-file cache scan takes care of.
struct BLOCK_FILE_FOLDER {
    bool isCache = false;
    std::set<std::string> bodyFiles;  // f_ files read as bodies of entries
    std::vector<CONTAINER_ENTRY> entries;  // with a body; identified later

    // True for names the walk must not examine again: index, data_N, and the
    // f_ files of entries (an f_ file no entry names is sniffed as usual).
    bool Handled(const std::string& name) const;
};

// When the listing of folder (open as dirFd) names the `index` of a
// block-file cache, reads the cache's entries.
BLOCK_FILE_FOLDER ReadBlockFileFolder(int dirFd, const std::string& folder, const FOLDER_LISTING& listing,
                                      const StopFlag* stopFlag);

// Hands the sink a record for each entry whose body passes the filter and is
// recognised. dirFd holds the cache folder; -1 has the files found by path.
void AddBlockFileEntries(int dirFd, std::vector<CONTAINER_ENTRY>& entries, const CScanFilter& filter,
                         IFoundFileSink& sink, const StopFlag* stopFlag);

}  // namespace vorlix
