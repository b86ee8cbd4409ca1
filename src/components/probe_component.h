// The probe tool: writes a media information document for one file.
#pragma once

#include <string>

#include "components/component.h"
#include "core/model/media_info.h"

namespace vorlix {

struct PROBE_REQUEST {
    std::string input;
    std::string output;
    std::vector<std::string> extra;  // e.g. "-range" "OFF:LEN,..." for media inside a cache container
};

class CProbeComponent : public CComponent {
public:
    // The line: quoted probe path, quoted input, "-o" and the quoted output,
    // then the extra arguments.
    std::vector<std::string> BuildCommandLine(const PROBE_REQUEST& request) const;
    virtual int BuildAndRun(const PROBE_REQUEST& request, const StopFlag* stopFlag);
    // Probes `path` into `info` (already reset by the caller). 0 or -1; a stop
    // also gives -1.
    virtual int Probe(const std::string& path, CMediaInfo& info, const StopFlag* stopFlag,
                      const std::vector<std::string>& extra = {});
};

}  // namespace vorlix
