// The per-file step of a scan in cache folders: tells a cache entry from a
// plain file, fills the record's container fields and identifies the body.
#pragma once

#include <cstdint>

#include "core/containers/container_entry.h"
#include "core/model/found_file.h"

namespace vorlix {

// For a record with m_strPath set. Reads the first bytes once (and the end
// of a cache entry); sets m_container, m_strUrl, m_strContentType, m_body
// and m_nSize (the body's stored size) for entries, then identifies the
// body. 0 recognised; -1 not (also for an entry without a body); 1 stopped.
// `at`, when given, names the same file relative to its open folder.
int IdentifyCacheFile(CFoundFile& file, uint32_t mask, const StopFlag* stopFlag, bool modernFormats,
                      const FILE_AT* at = nullptr);

// The same for an entry already read (the entries of a block-file cache).
int IdentifyContainerEntry(CFoundFile& file, CONTAINER_ENTRY entry, uint32_t mask,
                           const StopFlag* stopFlag, bool modernFormats);

}  // namespace vorlix
