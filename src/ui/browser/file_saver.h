// Save All: several found files into one folder as title.format, where no
// file of the batch overwrites another and existing files are replaced only
// when the user agreed.
#pragma once

#include <string>
#include <vector>

#include "core/model/found_file.h"

namespace vorlix {

// How many of the files' names already exist in the folder.
int CountExistingNames(const std::vector<const CFoundFile*>& files, const std::string& folder);

// Saves every file; with `replaceExisting` a name that existed before the
// batch is replaced, otherwise (and always for a name the batch already
// used) the copy is numbered "name (2).ext". Returns how many were saved;
// `failures` receives "SOURCE to TARGET: REASON" for each one that was not.
int SaveFilesIntoFolder(const std::vector<const CFoundFile*>& files, const std::string& folder,
                        bool replaceExisting, std::vector<std::string>* savedPaths = nullptr,
                        std::vector<std::string>* failures = nullptr);

}  // namespace vorlix
