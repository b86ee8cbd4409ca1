// Fuzz entry points for the browser-cache container parsers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorlix::fuzz {

void ParseSimpleCacheBytes(const uint8_t* data, size_t size);
void ParseSimpleSparseBytes(const uint8_t* data, size_t size);
void ParseFirefoxCacheBytes(const uint8_t* data, size_t size);
void ParseBlockFileBytes(const uint8_t* data, size_t size);

}  // namespace vorlix::fuzz
