// The response headers a cache keeps beside a body: content type, encoding and
// the whole body's length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/containers/container_entry.h"

namespace vorlix {

// Value of the first line "name: value" (name compared case-insensitively) in a
// block of header lines ended by NUL, CR or LF; empty when there is none.
std::string FindHeaderValue(const uint8_t* data, size_t size, const char* name);

// The content encoding named by a Content-Encoding value.
BodyEncoding EncodingOf(const std::string& contentEncoding);

// The length of the whole body a response names, in bytes as sent: the total
// of "Content-Range: bytes a-b/N" when there is one (the Content-Length of a
// range response counts only its part), else Content-Length; -1 unknown.
int64_t FullBodySize(const uint8_t* data, size_t size);

// Takes content type (lower case, without parameters), encoding and full size
// from headers.
void ApplyResponseHeaders(const uint8_t* data, size_t size, CONTAINER_ENTRY& entry);

}  // namespace vorlix
