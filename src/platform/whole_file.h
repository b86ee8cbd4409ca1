// Files that appear whole or not at all: written to a temporary file (mode
// 0600) beside the target, which is renamed onto it only once complete. An
// existing target is replaced only when asked, and then atomically.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace vorlix {

// The process's umask, read without changing it (umask() would race other
// threads); 022 when /proc does not tell.
mode_t CurrentUmask();

// Renames `from` onto `to`. Without `overwrite` an existing `to` is never
// replaced (no check-then-rename race). 0, or the errno (EEXIST: `to` exists).
int PlaceFile(const std::string& from, const std::string& to, bool overwrite);

// Writes bytes as target, synced, with the mode a new file of the user gets.
// 0, or the errno (EEXIST: the target exists and was left alone); nothing is
// left behind on failure, nor when a signal ends the process meanwhile.
int WriteWholeFile(const std::string& target, std::string_view bytes, bool overwrite);

}  // namespace vorlix
