// A copy of a body the cache kept only in part. Bytes stored past the first
// gap go to their own offsets and the gaps stay zero (holes where the file
// system has them), so a video whose index sits in a stored tail plays its
// stored part.
#pragma once

#include "core/model/found_file.h"

namespace vorlix {

// Whether a copy places bytes past the gap: an identity body that has such
// bytes, all of them at offsets a real media file can have.
bool KeepsBytesPastGap(const CFoundFile& file);

// Writes the bytes past the gap from source into out at their offsets and
// extends out to the full size when that is larger. False on a short read,
// a stop, or a failed write (writeError holds errno then).
bool WriteBytesPastGap(const CFoundFile& file, int source, int out, const StopFlag* stopFlag, int& writeError);

}  // namespace vorlix
