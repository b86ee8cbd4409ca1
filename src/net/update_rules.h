// When an automatic update check is due, and which of two versions is newer.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace vorlix {

// Times in seconds since 1970. every 0: always; 1: once per local calendar
// day; 2 or more: after that many whole days; below 0: never.
bool IsCheckDue(time_t now, time_t last, int32_t every);

// 1 when a is newer, -1 when b is, 0 when equal. Blanks are ignored, "x"
// reads as -1, and a version of fewer than three fields reads as 0.0.0.
int CompareVersions(const std::string& a, const std::string& b);

}  // namespace vorlix
