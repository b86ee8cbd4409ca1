// What a cache kept of a body: how many bytes it stored, and whether they
// make the whole body (no bytes past a gap, no fewer than the response named,
// every range inside its file, a compressed stream that reaches its end).
#pragma once

#include <cstdint>

#include "core/model/found_file.h"

namespace vorlix {

struct STORED_BODY {
    int64_t stored = 0;  // every stored byte, also those past a gap
    bool complete = false;
};

// For a body inside a cache entry; a plain file is its own whole body.
STORED_BODY CheckStoredBody(const CFoundFile& file);

}  // namespace vorlix
