#include "ui/browser/file_saver.h"

#include <set>
#include <sys/stat.h>

#include "core/save_body.h"
#include "core/save_name.h"

namespace vorlix {

namespace {

bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

}  // namespace

int CountExistingNames(const std::vector<const CFoundFile*>& files, const std::string& folder)
{
    int existing = 0;
    for (const CFoundFile* file : files)
        existing += Exists(folder + "/" + SaveFileName(*file)) ? 1 : 0;
    return existing;
}

int SaveFilesIntoFolder(const std::vector<const CFoundFile*>& files, const std::string& folder,
                        bool replaceExisting, std::vector<std::string>* savedPaths)
{
    std::set<std::string> used;  // names this batch has written
    int saved = 0;
    for (const CFoundFile* file : files) {
        const std::string name = SaveFileName(*file);
        const bool overwrite = replaceExisting && used.count(name) == 0;
        std::string path;
        if (SaveIntoFolder(*file, folder, overwrite, path) != SAVE_OK)
            continue;
        used.insert(name);
        used.insert(path.substr(path.rfind('/') + 1));
        ++saved;
        if (savedPaths)
            savedPaths->push_back(path);
    }
    return saved;
}

}  // namespace vorlix
