/*
 * Adapts the media-tools interface used by extraction to the Load and ExtractFrame functions,
 * passing each call the runner chosen at construction.
 */
#include "components/component_media_tools.h"

#include "components/encode_component.h"
#include "components/media_info_document.h"
#include "components/tool_server.h"

namespace vorlix {

// The default constructor points at the shared tool servers, so both calls run there, while the
// explicit one accepts nullptr for a process per call.
CComponentMediaTools::CComponentMediaTools() : m_pRunner(&SharedToolServers()) {}

int CComponentMediaTools::Probe(const std::string& path, const std::vector<std::string>& extra, CMediaInfo& info,
                                const StopFlag* stopFlag)
{
    return Load(info, path, stopFlag, extra, m_pRunner);
}

int CComponentMediaTools::ExtractFrame(const std::string& path, const std::vector<std::string>& extra, const std::string& output,
                                       int32_t timeMs, int32_t width, int32_t height, const StopFlag* stopFlag)
{
    // No format: the encoder writes "image2", which is JPEG data.
    return vorlix::ExtractFrame(path, output, timeMs, width, height, {}, stopFlag, extra, m_pRunner) == 0 ? 0 : -1;
}

}  // namespace vorlix
