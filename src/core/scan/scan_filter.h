// What a scan looks for: categories, the oldest modification time, the smallest size.
#pragma once

#include <cstdint>

#include "core/model/found_file.h"

namespace vorlix {

struct CScanFilter {
    uint32_t m_dwCategories = FIND_ALL;
    int64_t m_timeFrom = 0;  // a file is taken only if modified strictly later
    int64_t m_nMinSize = 0;  // a file is taken only if at least this big
    bool m_bModernFormats = true;  // the extra sniffers and the content-type classification
    // A folder the walk never enters, even through a link: where a save
    // writes its copies. Inode 0 names none.
    uint64_t m_skippedFolderDevice = 0;
    uint64_t m_skippedFolderInode = 0;
};

}  // namespace vorlix
