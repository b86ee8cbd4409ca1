// Chromium's simple cache: one file per entry. `<hash>_0` holds the key, the
// response body (stream 1) and the response headers (stream 0); `<hash>_s`
// holds ranges of a body that was fetched piecewise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/containers/container_entry.h"

namespace vorlix {

constexpr int SIMPLE_HEADER_SIZE = 24;

// True for `.../<16 hex digits>_0`, the name of an entry's main file.
bool IsSimpleCacheEntryName(const std::string& path);

// True when the first bytes carry the simple cache's file magic.
bool HasSimpleCacheMagic(const uint8_t* head, size_t count);

// Reads the key that follows the file header (from head when it holds it).
// Returns the offset just past the key, or -1 when the header is not valid.
int64_t ReadSimpleKey(int fd, int64_t fileSize, const uint8_t* head, size_t count, std::string& key);

// The address inside a key: current keys are "1/0/_dk_<site> <site> <URL>".
std::string UrlFromSimpleKey(const std::string& key);

// Parses a `_0` file. 0: an entry (its body may be empty); -1: not an entry.
int ReadSimpleCacheEntry(int fd, int64_t fileSize, const uint8_t* head, size_t count,
                         CONTAINER_ENTRY& entry);

}  // namespace vorlix
