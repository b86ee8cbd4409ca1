// How many bytes a stored body gives once its content encoding is undone:
// what Save writes, which the list shows as the body's size.
#pragma once

#include <cstdint>

#include "platform/file_body.h"

namespace vorlix {

// The size a gzip body names in its trailer (ISIZE), or -1 when the body is
// not gzip, its end is not stored, or the trailer cannot be true for a
// stream of this length (past deflate's best ratio, or large enough that
// the 32-bit field may have wrapped). A plausible trailer is taken on trust.
int64_t GzipTrailerSize(int fd, const FILE_BODY& body, int64_t fileSize);

// Decodes the whole body once and counts its bytes; -1 when it cannot be
// decoded or its stream ends early (Save writes nothing then).
int64_t DecodedBodySize(int fd, const FILE_BODY& body);

}  // namespace vorlix
