// Bounds-checked little-endian reads for the BMP and ICO parsers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorlix {

// False when the value does not lie wholly inside data.
inline bool ReadLe16(std::span<const uint8_t> data, size_t offset, uint32_t& value)
{
    if (offset > data.size() || data.size() - offset < 2)
        return false;
    value = data[offset] | (uint32_t(data[offset + 1]) << 8);
    return true;
}

inline bool ReadLe32(std::span<const uint8_t> data, size_t offset, uint32_t& value)
{
    if (offset > data.size() || data.size() - offset < 4)
        return false;
    value = data[offset] | (uint32_t(data[offset + 1]) << 8) | (uint32_t(data[offset + 2]) << 16) |
            (uint32_t(data[offset + 3]) << 24);
    return true;
}

}  // namespace vorlix
