// core/save: clean bodies written to a target, Save names, and the files
// that make up one cache entry (for Delete). Uses model and platform.
//
// Save: writes the clean body of a found file (only the body of a cache
// entry, decoded when it was stored gzip- or deflate-encoded) to a target.
// The bytes go to a temporary file (mode 0600) beside the target, which is
// renamed onto the target only once complete: a failure, or a signal that
// ends the process, leaves neither a half-written target nor the temporary
// file. A body the cache kept only in part is written as far as it was kept
// (partial_copy.h) under a name that says so.
#pragma once

#include <string>

#include "core/model/found_file.h"

namespace vorlix {

enum : int {
    SAVE_OK = 0,
    SAVE_FAILED = -1,
    SAVE_STOPPED = 1,
    SAVE_EXISTS = 2,  // the target exists and was left alone
};

// Writes the body to target. An existing target is replaced only when
// `overwrite` is set (and never when it is the found file itself). On
// failure `error` (when given) says why, with the system's message.
int SaveBody(const CFoundFile& file, const std::string& target, bool overwrite,
             const StopFlag* stopFlag = nullptr, std::string* error = nullptr);

// Writes the body into folder as SaveFileName(file); without `overwrite` an
// existing name is numbered "name (2).ext", "name (3).ext", ... instead.
// savedPath receives the path written (on failure the path it was for).
int SaveIntoFolder(const CFoundFile& file, const std::string& folder, bool overwrite,
                   std::string& savedPath, const StopFlag* stopFlag = nullptr,
                   std::string* error = nullptr);

// SaveIntoFolder under a name of the caller's, already a safe file name.
int SaveNamedIntoFolder(const CFoundFile& file, const std::string& folder, const std::string& name, bool overwrite,
                        std::string& savedPath, const StopFlag* stopFlag = nullptr, std::string* error = nullptr);

}  // namespace vorlix
