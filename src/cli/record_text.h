// The details extraction read, as columns of the text listings of scan
// --details and thumbnails.
#pragma once

#include <string>

#include "core/model/found_file.h"

namespace vorlix {

// Resolution, duration and thumbnail size, each followed by blanks.
std::string DetailsColumns(const CFoundFile& record);

}  // namespace vorlix
