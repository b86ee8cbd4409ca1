#include "ui/browser/file_saver.h"

#include <filesystem>
#include <set>

#include "core/save/save_body.h"
#include "core/save/save_name.h"

namespace vorlix {

int CountExistingNames(const std::vector<const CFoundFile*>& files, const std::string& folder)
{
    int existing = 0;
    for (const CFoundFile* file : files) {
        std::error_code error;  // a dangling link counts as taken
        const std::string path = folder + "/" + SaveFileName(*file);
        existing += std::filesystem::exists(std::filesystem::symlink_status(path, error)) ? 1 : 0;
    }
    return existing;
}

int SaveFilesIntoFolder(const std::vector<const CFoundFile*>& files, const std::string& folder,
                        bool replaceExisting, std::vector<std::string>* savedPaths,
                        std::vector<std::string>* failures)
{
    std::set<std::string> used;  // names this batch has written
    int saved = 0;
    for (const CFoundFile* file : files) {
        const std::string name = SaveFileName(*file);
        const bool overwrite = replaceExisting && used.count(name) == 0;
        std::string path;
        std::string error;
        if (SaveIntoFolder(*file, folder, overwrite, path, nullptr, &error) != SAVE_OK) {
            if (failures)
                failures->push_back(file->m_strPath + " to " + path + ": " + error);
            continue;
        }
        used.insert(name);
        used.insert(path.substr(path.rfind('/') + 1));
        ++saved;
        if (savedPaths)
            savedPaths->push_back(path);
    }
    return saved;
}

}  // namespace vorlix
