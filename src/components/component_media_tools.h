// The probe and encoder tools of the Components folder, as extraction uses
// them: their command lines run in the shared workers of tool_server.h
// (SharedToolServers), or by the given runner, or (nullptr) each in a
// process of its own.
#pragma once

#include "components/component.h"
#include "core/extract/file_extraction.h"

namespace vorlix {

class CComponentMediaTools : public IMediaTools {
public:
    CComponentMediaTools();
    explicit CComponentMediaTools(IToolRunner* runner) : m_pRunner(runner) {}

    int Probe(const std::string& path, const std::vector<std::string>& extra, CMediaInfo& info,
              const StopFlag* stopFlag) override;
    int ExtractFrame(const std::string& path, const std::vector<std::string>& extra, const std::string& output, int32_t timeMs,
                     int32_t width, int32_t height, const StopFlag* stopFlag) override;

private:
    IToolRunner* m_pRunner;
};

}  // namespace vorlix
