// core/containers: readers of the browsers' cache containers (Chromium
// simple and block-file caches, Firefox cache2). Bytes in, body ranges and
// headers out; uses nothing else of the core.
//
// Tells a cache entry from a plain file and reads where the entry's body is.
// Costs nothing beyond the first bytes for a plain file; a simple-cache or
// cache2 entry adds one read of its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/containers/container_entry.h"

namespace vorlix {

// How many first bytes a caller should read and hand over, at least.
constexpr size_t CONTAINER_HEAD_BYTES = 512;
// A cache entry keeps what the server said at its end: one no longer than
// the head and the usual read of its end together is read whole, in one
// read that also brings its body's first bytes (never more bytes than the
// two reads would bring: a larger threshold cost more copying than it saved).
constexpr size_t WHOLE_ENTRY_BYTES = CONTAINER_HEAD_BYTES + 4096;

// The first bytes to read of the file at path: CONTAINER_HEAD_BYTES, the
// whole file when it is shorter, or when its name is that of a small cache
// entry (the name only saves reads; the bytes decide what the file is).
size_t ContainerHeadBytes(const std::string& path, int64_t fileSize);

// Decides from the first bytes (head, count of them read) and, for cache2,
// the path whether fd is a cache entry, and reads it into entry (path set).
// A `_s` file takes content type from its `_0` sibling. 0: an entry (its
// body may be empty); -1: not a container entry, sniff it as a plain file.
int ReadContainerEntry(const std::string& path, int fd, int64_t fileSize, const uint8_t* head,
                       size_t count, CONTAINER_ENTRY& entry);

}  // namespace vorlix
