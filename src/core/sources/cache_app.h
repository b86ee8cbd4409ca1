// core/sources: the catalog of applications, where each keeps its cache on
// this host or in a Wine prefix, and Clear / Open / Run. Uses model, scan
// and platform.
//
// One known application whose cache Vorlix can browse: where its executable
// and cache folders are, and the operations that walk, clear, open and run them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/found_file.h"
#include "core/scan/found_file_sink.h"
#include "core/scan/scan_filter.h"
#include "imaging/image.h"

namespace vorlix {

class CHostEnvironment;
class CLinuxHost;
class CWindowsEnvironment;
enum class RegistryRoot;

// Capability bits: what an entry cannot do.
enum : uint32_t {
    APP_NO_EXECUTABLE = 1,
    APP_NO_OPEN_FOLDERS = 2,
    APP_NO_CLEAR = 4,
    // The folder is shared with running programs (the temporary folder): Clear
    // takes only the user's own files left alone a while, and is not offered
    // by default.
    APP_SHARED_FOLDER = 8,
    // A folder the user added to the list: it can be taken out again.
    APP_CUSTOM_FOLDER = 16,
};

enum : int32_t { IMAGE_NEUTRAL_SMALL = 189, IMAGE_NEUTRAL_LARGE = 190 };

class CCacheApp {
public:
    CCacheApp(std::string name, int32_t smallImageId, int32_t largeImageId, uint32_t flags = 0);
    virtual ~CCacheApp();
    CCacheApp(const CCacheApp&) = delete;
    CCacheApp& operator=(const CCacheApp&) = delete;

    // 0 when the application is present and its executable and cache folders
    // are filled in, -1 otherwise.
    virtual int Locate(const CHostEnvironment& environment);
    virtual int Scan(const CScanFilter& filter, IFoundFileSink& sink, const StopFlag* stopFlag);
    // Shows each existing cache folder in the file manager. 0, or -1 with
    // `error` saying why (refused by the entry, no folder exists, the file
    // manager could not be started).
    virtual int OpenCacheFolders(std::string* error = nullptr);
    // Called with each entry that could not be deleted (or folder refused) and why.
    using ClearFailure = std::function<void(const std::string& path, const std::string& reason)>;

    // Returns how many entries could not be deleted: one for each call of onFailure.
    virtual int ClearCaches(const StopFlag* stopFlag, const ClearFailure& onFailure = {});
    // Starts the application's program. 0 when it started, or -1 with
    // `error` saying why.
    virtual int RunApplication(std::string* error = nullptr);
    virtual int ScanFolder(const std::string& folder, int recursive, const CScanFilter& filter,
                           IFoundFileSink& sink, const StopFlag* stopFlag);
    // The identified record of one file, or none. The walk also names the
    // file relative to its open folder (`at`), which spares a path lookup.
    virtual std::unique_ptr<CFoundFile> CreateFoundFile(const std::string& path, int64_t size,
                                                        int64_t timeModified,
                                                        const CScanFilter& filter,
                                                        const StopFlag* stopFlag,
                                                        const FILE_AT* at = nullptr);
    virtual bool IsSkippedExtension(const std::string& path) const;
    // Deletes everything inside the folder, keeps the folder; returns the failures.
    // The folder must be absolute, not a link, not the root, the home folder or
    // above it; the walk keeps to its mount and never follows a link.
    virtual int ClearFolder(const std::string& folder, const StopFlag* stopFlag,
                            const ClearFailure& onFailure = {});

    int LoadImages();
    // The default value of a key when it names an existing file or folder.
    int QueryAppPath(const CWindowsEnvironment& windows, std::string& path, RegistryRoot root,
                     const std::string& subKey) const;

    uint32_t m_dwFlags;
    std::string m_strName;
    std::string m_strExePath;
    std::string m_strDescription;
    std::vector<std::string> m_cacheFolders;
    int32_t m_nSmallImageId;
    int32_t m_nLargeImageId;
    CImage m_imageSmall;
    CImage m_imageLarge;
    std::vector<std::string> m_skippedExtensions;
    // A scan walks on a thread of its own while the calling thread reads and
    // identifies (when there is more than one core); the results are the same.
    bool m_bWalkOnItsOwnThread = true;
    // Set when the entry lives in a Wine prefix: its executable runs through wine.
    std::string m_strWinePrefix;

protected:
    // The rules of each kind of host; an entry without rules for a host is absent there.
    virtual int LocateWindows(const CWindowsEnvironment& windows);
    virtual int LocateLinux(const CLinuxHost& host);

    // Adds the host path of a Windows folder (whether it exists or not).
    void AddWindowsFolder(const CWindowsEnvironment& windows, const std::string& windowsPath);
    // On Linux an entry is present when its executable was found or one of its
    // cache folders exists; without an executable it cannot be run.
    int PresentOnLinux();
};

}  // namespace vorlix
