#include "components/component_media_tools.h"

#include "components/encode_component.h"
#include "components/media_info_document.h"

namespace vorlix {

int CComponentMediaTools::Probe(const std::string& path, const std::vector<std::string>& extra, CMediaInfo& info,
                                const StopFlag* stopFlag)
{
    return Load(info, path, stopFlag, extra);
}

int CComponentMediaTools::ExtractFrame(const std::string& path, const std::vector<std::string>& extra, const std::string& output,
                                       int32_t timeMs, const StopFlag* stopFlag)
{
    // No format: the encoder writes "image2", which is JPEG data.
    return vorlix::ExtractFrame(path, output, timeMs, 0, 0, {}, stopFlag, extra) == 0 ? 0 : -1;
}

}  // namespace vorlix
