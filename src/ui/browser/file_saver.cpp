/*
 * Saves a batch of found records into one folder or into site-shaped subfolders, built on the
 * single-file savers SaveIntoFolder and SaveBySite and on SaveFileName. SaveCopy makes the
 * detached record a worker reads, CountExistingNames tells ahead of time how many target names are
 * already taken, and SaveFilesIntoFolder runs the batch in order, honouring a stop flag and
 * reporting progress. Within a batch it remembers every name written, so later files never replace
 * earlier ones.
 */
#include "ui/browser/file_saver.h"

#include <filesystem>
#include <set>

#include "core/save/save_body.h"
#include "core/save/save_name.h"
#include "core/save/site_path.h"

namespace vorlix {

// Copies only the fields listed here; thumbnails, dimensions and media details stay default in the
// copy.
std::unique_ptr<CFoundFile> SaveCopy(const CFoundFile& file)
{
    auto copy = std::make_unique<CFoundFile>();
    copy->m_strPath = file.m_strPath;
    copy->m_nCategory = file.m_nCategory;
    copy->m_strFormat = file.m_strFormat;
    copy->m_strTitle = file.m_strTitle;
    copy->m_nSize = file.m_nSize;
    copy->m_container = file.m_container;
    copy->m_strUrl = file.m_strUrl;
    copy->m_strContentType = file.m_strContentType;
    copy->m_body = file.m_body;
    copy->m_nStoredTotal = file.m_nStoredTotal;
    copy->m_bEncodedSize = file.m_bEncodedSize;
    return copy;
}

int CountExistingNames(const std::vector<const CFoundFile*>& files, const std::string& folder)
{
    int existing = 0;
    for (const CFoundFile* file : files) {
        std::error_code error;  // a dangling link counts as taken
        const std::string path = folder + "/" + SaveFileName(*file);
        // symlink_status does not follow links, so a link whose target is gone still counts as an
        // existing name; the error_code form keeps a failing query from throwing and leaves such a
        // path counted as absent.
        existing += std::filesystem::exists(std::filesystem::symlink_status(path, error)) ? 1 : 0;
    }
    return existing;
}

int SaveFilesIntoFolder(const std::vector<const CFoundFile*>& files, const std::string& folder,
                        bool replaceExisting, std::vector<std::string>* savedPaths,
                        std::vector<std::string>* failures, const StopFlag* stopFlag,
                        const std::function<void(size_t done)>& progress, bool bySite)
{
    std::set<std::string> used;  // names this batch has written
    int saved = 0;
    for (size_t i = 0; i < files.size() && !IsStopped(stopFlag); ++i) {
        const CFoundFile& file = *files[i];
        const std::string name = SaveFileName(file);
        // Replacing is allowed only for a name not yet written in this batch: with two records
        // both named "clip.mp4" and replaceExisting set, the first replaces the existing file and
        // the second is numbered.
        const bool overwrite = replaceExisting && used.count(name) == 0;
        std::string path;
        std::string error;
        // Saving by site always passes no overwrite, so every name already in use is numbered
        // there.
        const int result = bySite ? SaveBySite(file, folder, false, path, stopFlag, &error)
                                  : SaveIntoFolder(file, folder, overwrite, path, stopFlag, &error);
        // A stop breaks out before the progress call, so the last reported count is the last file
        // finished.
        if (result == SAVE_STOPPED)
            break;
        if (result != SAVE_OK) {
            if (failures)
                failures->push_back(file.m_strPath + " to " + path + ": " + error);
        } else {
            used.insert(name);
            // The name actually written is recorded too, so a later record whose own name equals a
            // numbered one, such as "clip (2).mp4", is not allowed to replace it.
            used.insert(path.substr(path.rfind('/') + 1));
            ++saved;
            if (savedPaths)
                savedPaths->push_back(path);
        }
        // Progress counts files handled, failed ones included.
        if (progress)
            progress(i + 1);
    }
    return saved;
}

}  // namespace vorlix
