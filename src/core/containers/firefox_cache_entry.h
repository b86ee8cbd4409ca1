// Firefox's cache2: `cache2/entries/<40 hex digits>` holds the body as
// received, then the entry's metadata, then the metadata's offset.
#pragma once

#include <cstdint>
#include <string>

#include "core/containers/container_entry.h"

namespace vorlix {

// True for `.../cache2/entries/<40 hex digits>`.
bool IsFirefoxEntryPath(const std::string& path);

// True for the folders whose entries are being removed (cache2/doomed, cache2/trash*).
bool IsFirefoxRemovedFolder(const std::string& path);

// The address inside a key: what follows the first ",:" or a leading ':'.
std::string UrlFromFirefoxKey(const std::string& key);

// Parses an entry file; head (count bytes) is its start as read already, and
// spares a read when it is the whole file. 0: an entry (its body may be
// empty); -1: not an entry.
int ReadFirefoxCacheEntry(int fd, int64_t fileSize, const uint8_t* head, size_t count, CONTAINER_ENTRY& entry);

}  // namespace vorlix
