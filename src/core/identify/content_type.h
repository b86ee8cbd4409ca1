// Classification of a body by the content type its cache kept, for bodies
// that no sniffer recognises (modern formats only).
#pragma once

#include <cstdint>
#include <string>

namespace vorlix {

// Category and format name for a media content type ("image/avif" -> image,
// "avif"); 0 when it names a media type in `mask`, -1 otherwise.
int ClassifyContentType(const std::string& contentType, uint32_t mask, int32_t& category,
                        std::string& format);

}  // namespace vorlix
