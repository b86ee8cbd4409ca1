// The part of a scan that reads a block-file cache folder as a whole: its
// entries become records (several may live in one data_N file), filtered as
// the walk filters plain files.
#pragma once

#include <set>
#include <string>

#include "core/scan/found_file_sink.h"
#include "core/scan/scan_filter.h"

namespace vorlix {

// The files of a folder that its block-file cache scan has taken care of.
struct BLOCK_FILE_FOLDER {
    bool isCache = false;
    std::set<std::string> bodyFiles;  // f_ files read as bodies of entries

    // True for names the walk must not examine again: index, data_N, and the
    // f_ files of entries (an f_ file no entry names is sniffed as usual).
    bool Handled(const std::string& name) const;
};

// When folder (open as dirFd) holds a block-file cache, hands the sink a record
// for each entry whose body passes the filter and is recognised.
BLOCK_FILE_FOLDER ScanBlockFileFolder(int dirFd, const std::string& folder, const CScanFilter& filter,
                                      IFoundFileSink& sink, const StopFlag* stopFlag);

}  // namespace vorlix
