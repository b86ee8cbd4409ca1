// Save All: several found files into one folder as title.format, where no
// file of the batch overwrites another and existing files are replaced only
// when the user agreed. The batch runs on a worker (save_all_dialog) over
// copies of the records, so the list may change meanwhile.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/found_file.h"

namespace vorlix {

// What Save needs of a record (no thumbnail, no details), for a worker to
// read while the list goes on changing the record itself.
std::unique_ptr<CFoundFile> SaveCopy(const CFoundFile& file);

// How many of the files' names already exist in the folder.
int CountExistingNames(const std::vector<const CFoundFile*>& files, const std::string& folder);

// Saves every file; with `replaceExisting` a name that existed before the
// batch is replaced, otherwise (and always for a name the batch already
// used) the copy is numbered "name (2).ext". Returns how many were saved;
// `failures` receives "SOURCE to TARGET: REASON" for each one that was not.
// A stop ends the batch after the file being written, whose partial copy
// goes; `progress` hears how many files are done after each one. With
// `bySite` each file goes to folder/host/path/name after its URL
// (SaveBySite), every name in use numbered.
int SaveFilesIntoFolder(const std::vector<const CFoundFile*>& files, const std::string& folder,
                        bool replaceExisting, std::vector<std::string>* savedPaths = nullptr,
                        std::vector<std::string>* failures = nullptr, const StopFlag* stopFlag = nullptr,
                        const std::function<void(size_t done)>& progress = {}, bool bySite = false);

}  // namespace vorlix
