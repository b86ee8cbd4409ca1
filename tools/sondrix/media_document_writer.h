// Describes an opened media file as a "MediaInfo" document.
#pragma once

#include <cstdint>
#include <pugixml.hpp>

struct AVFormatContext;

namespace vorlix {

// Fills `document` from the opened file; `size` is the size of what was read.
void WriteMediaDocument(const AVFormatContext* format, int64_t size, pugi::xml_document& document);

}  // namespace vorlix
