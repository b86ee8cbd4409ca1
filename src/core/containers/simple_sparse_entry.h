// The `_s` file of a simple-cache entry: ranges of a body that the browser
// fetched piecewise (media played with HTTP range requests).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/containers/container_entry.h"

namespace vorlix {

// Parses a `_s` file. The body is the contiguous run of ranges that starts at
// offset 0 of the response; storedTotal counts every range. 0: an entry (its
// body may be empty); -1: not a sparse file.
int ReadSimpleSparseEntry(int fd, int64_t fileSize, const uint8_t* head, size_t count,
                          CONTAINER_ENTRY& entry);

}  // namespace vorlix
