// The text of a message listing what failed: a heading that carries the
// count, then the first lines and how many more there are, so that a long
// batch still gives a box that fits the screen and a count that adds up.
#pragma once

#include <string>
#include <vector>

namespace vorlix {

constexpr size_t LISTED_FAILURES = 20;

std::string FailureText(const std::string& heading, const std::vector<std::string>& failures);

}  // namespace vorlix
