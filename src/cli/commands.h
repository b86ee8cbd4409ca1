// The sub-commands. Each returns the exit code: 0 ok, 1 failure, 2 bad usage.
#pragma once

#include <string>
#include <vector>

#include "core/model/found_file.h"

namespace vorlix {

class CHostEnvironment;

int RunAppsCommand(const CHostEnvironment& environment, const std::vector<std::string>& words);
// `quiet`: no progress on the terminal, and save lists nothing.
int RunScanCommand(const CHostEnvironment& environment, const std::vector<std::string>& words, bool quiet,
                   const StopFlag* stopFlag);
// vorlix save: the files scan would list, written into --to DEST.
int RunSaveCommand(const CHostEnvironment& environment, const std::vector<std::string>& words, bool quiet,
                   const StopFlag* stopFlag);
// vorlix thumbnails: the thumbnail of every file scan would list, written into --to DEST.
int RunThumbnailsCommand(const CHostEnvironment& environment, const std::vector<std::string>& words,
                         const StopFlag* stopFlag);
int RunClearCommand(const CHostEnvironment& environment, const std::vector<std::string>& words,
                    const StopFlag* stopFlag);

// Writes "vorlix: MESSAGE (see vorlix --help)" to stderr; returns 2.
int UsageError(const std::string& message);
// Writes "vorlix: MESSAGE" to stderr; returns 1.
int Failure(const std::string& message);

}  // namespace vorlix
