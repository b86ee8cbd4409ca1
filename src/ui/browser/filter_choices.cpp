#include "ui/browser/filter_choices.h"

#include <ctime>

namespace vorlix {

const char* const kSizeChoices[SIZE_CHOICES] = {
    "Scan all files", "1 KB", "5 KB", "10 KB", "50 KB", "100 KB", "500 KB",
    "1 MB", "2 MB", "5 MB", "10 MB", "20 MB", "50 MB", "100 MB",
};

const char* const kTimeChoices[TIME_CHOICES] = {
    "Last hour", "Last 2 hours", "Last 4 hours", "Last 8 hours", "Today",
    "Yesterday", "This week", "This month", "All time",
};

namespace {

const int64_t kMinSizes[SIZE_CHOICES] = {
    0, 1024, 5120, 10240, 51200, 102400, 512000,
    1048576, 2097152, 5242880, 10485760, 20971520, 52428800, 104857600,
};

// Local midnight `daysBack` calendar days before the day of `now`, or of the
// 1st of its month. Whole calendar days, not multiples of 86400 s, so a
// daylight-saving change in between does not move the midnight by an hour.
int64_t LocalMidnight(int64_t now, int daysBack, bool firstOfMonth)
{
    const time_t seconds = static_cast<time_t>(now);
    tm local{};
    localtime_r(&seconds, &local);
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    local.tm_mday = firstOfMonth ? 1 : local.tm_mday - daysBack;  // mktime normalises
    local.tm_isdst = -1;  // the system decides daylight saving for that date
    return static_cast<int64_t>(mktime(&local));
}

int DayOfWeek(int64_t now)
{
    const time_t seconds = static_cast<time_t>(now);
    tm local{};
    localtime_r(&seconds, &local);
    return local.tm_wday;  // Sunday = 0
}

}  // namespace

int64_t MinSizeOfChoice(int index)
{
    return index >= 0 && index < SIZE_CHOICES ? kMinSizes[index] : 1024;
}

bool TimeFromOfChoice(int index, int64_t now, int64_t& timeFrom)
{
    static const int64_t kHours[] = {3600, 7200, 14400, 28800};
    switch (index) {
    case 0: case 1: case 2: case 3:
        timeFrom = now - kHours[index];
        return true;
    case 4:
        timeFrom = LocalMidnight(now, 0, false);
        return true;
    case 5:
        timeFrom = LocalMidnight(now, 1, false);
        return true;
    case 6:
        timeFrom = LocalMidnight(now, DayOfWeek(now), false);
        return true;
    case 7:
        timeFrom = LocalMidnight(now, 0, true);
        return true;
    case 8:
        timeFrom = 0;
        return true;
    }
    return false;
}

}  // namespace vorlix
