// The response headers a cache keeps beside a body: content type and encoding.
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

// Takes content type (lower case, without parameters) and encoding from headers.
void ApplyResponseHeaders(const uint8_t* data, size_t size, CONTAINER_ENTRY& entry);

}  // namespace vorlix
