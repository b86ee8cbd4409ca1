// Our own art and tables, embedded in the program by the build
// (cmake/EmbedResources.cmake).
#pragma once

#include <span>
#include <string_view>

namespace vorlix {

// The bytes of the embedded file with that name; empty when there is none.
std::span<const unsigned char> FindResource(std::string_view name);

}  // namespace vorlix
