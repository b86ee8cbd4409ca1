// Fuzz entry points for the readers of other programs' settings files (Wine
// registry files, profiles.ini and friends), which may come from any disk.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorlix::fuzz {

void ParseRegistryBytes(const uint8_t* data, size_t size);
void ParseIniBytes(const uint8_t* data, size_t size);

}  // namespace vorlix::fuzz
