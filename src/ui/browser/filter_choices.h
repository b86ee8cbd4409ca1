// The choices of the filter panel's two lists and what each one means.
#pragma once

#include <cstdint>

namespace vorlix {

constexpr int SIZE_CHOICES = 14;
constexpr int TIME_CHOICES = 9;

// "Scan files larger than:" and "Scan cache in time range:", index = stored value.
extern const char* const kSizeChoices[SIZE_CHOICES];
extern const char* const kTimeChoices[TIME_CHOICES];

// Smallest size of a size index; 1024 for an index out of range.
int64_t MinSizeOfChoice(int index);
// Oldest modification time of a time index at `now` (local calendar);
// false for an index out of range, which leaves the time unset.
bool TimeFromOfChoice(int index, int64_t now, int64_t& timeFrom);

}  // namespace vorlix
