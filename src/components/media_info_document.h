// Reading the probe tool's "MediaInfo" document into a CMediaInfo.
#pragma once

#include <string>

#include "components/component.h"
#include "core/model/found_file.h"
#include "core/model/media_info.h"

namespace vorlix {

// Fills `info` from the document; fields the document leaves out keep their
// current values. 0, or -1 when the file is missing, malformed or lacks the
// "MediaInfo"/"File" elements.
int Parse(CMediaInfo& info, const std::string& documentPath);

// Resets `info` and probes `path` with the probe tool (run by `runner` when
// given). 0 or -1.
int Load(CMediaInfo& info, const std::string& path, const StopFlag* stopFlag, const std::vector<std::string>& extra = {},
         IToolRunner* runner = nullptr);

}  // namespace vorlix
