// The probe and encoder tools of the Components folder, as extraction uses them.
#pragma once

#include "core/extract/file_extraction.h"

namespace vorlix {

class CComponentMediaTools : public IMediaTools {
public:
    int Probe(const std::string& path, const std::vector<std::string>& extra, CMediaInfo& info,
              const StopFlag* stopFlag) override;
    int ExtractFrame(const std::string& path, const std::vector<std::string>& extra, const std::string& output, int32_t timeMs,
                     const StopFlag* stopFlag) override;
};

}  // namespace vorlix
