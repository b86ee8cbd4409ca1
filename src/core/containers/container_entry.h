// What a browser cache kept about one response: where its body lies and what
// the server said about it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/found_file.h"
#include "platform/file_body.h"

namespace vorlix {

// A cache key is a URL with a few prefixes; longer is not a real entry, and
// trusting a larger length would let a small file ask for gigabytes.
constexpr uint32_t MAX_CACHE_KEY_LENGTH = 64 * 1024;

struct CONTAINER_ENTRY {
    ContainerKind kind = ContainerKind::Plain;
    std::string path;  // the file that holds the body
    std::string url;
    std::string contentType;  // media type without parameters, lower case
    FILE_BODY body;
    int64_t storedTotal = 0;  // every stored body byte, also those past a gap
    int64_t fullSize = -1;    // the whole body as the response named it; -1 unknown
    std::vector<STORED_PART> pastGap;  // stored bytes after the first gap, in order
    int64_t timeCreated = 0;  // seconds since 1970 when the cache kept it; 0 unknown
};

}  // namespace vorlix
