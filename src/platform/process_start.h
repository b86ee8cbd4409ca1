// Starting programs that outlive us: an application the user asked to run,
// the desktop's file manager for a folder.
#pragma once

#include <string>
#include <vector>

namespace vorlix {

// Starts argv[0] (searched on PATH when it has no slash) with the arguments,
// detached: in its own session, standard streams on /dev/null, never waited
// for. `environment` entries ("NAME=value") are added to ours, replacing a
// variable of the same name. 0 when the program was started, -1 otherwise
// with errno saying why (ENOENT: no such program; an exec failure of the
// program itself is reported too).
int StartDetached(const std::vector<std::string>& argv,
                  const std::vector<std::string>& environment = {});

// Shows the folder in the desktop's file manager (xdg-open). 0 when started.
int OpenFolder(const std::string& folder);

}  // namespace vorlix
