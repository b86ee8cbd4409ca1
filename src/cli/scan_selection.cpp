/*
 * Turns the parsed selection options into a scan filter and a list of apps to walk. The apps are
 * either named applications looked up in the catalog, or one folder app built from --folder and
 * the positional words. It also checks the --to target of save and thumbnails. KeepTargetOutOfWalk
 * must run after SelectScan, because it reads the selected apps' folders. The selection owns the
 * catalog and the folder app, and `apps` holds raw pointers into them, so they stay valid only
 * while the selection lives.
 */
#include "cli/scan_selection.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/app_selection.h"
#include "cli/commands.h"
#include "core/export/list_export.h"
#include "platform/linux_host.h"

namespace vorlix {

const std::set<std::string> SELECTION_VALUE_OPTIONS = {"--folder", "--type", "--min-size", "--since"};
const std::set<std::string> SELECTION_FLAG_OPTIONS = {"--classic-formats"};

namespace {

// "image,video" -> FIND_IMAGE | FIND_VIDEO; 0 for an unknown or empty list.
uint32_t ParseTypes(const std::string& list)
{
    uint32_t mask = 0;
    size_t pos = 0;
    // Using `<=` lets the piece after a trailing comma be checked as well. Example: "image,video"
    // is split into "image" and "video", and a piece matching no category name makes the whole
    // list 0.
    while (pos <= list.size()) {
        size_t comma = list.find(',', pos);
        std::string name = list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        uint32_t bit = 0;
        for (int32_t category = CATEGORY_IMAGE; category <= CATEGORY_FLASH; ++category)
            if (name == CategoryName(category))
                bit = CategoryMask(category);
        if (!bit)
            return 0;
        mask |= bit;
        if (comma == std::string::npos)
            break;
        pos = comma + 1;
    }
    return mask;
}

// True when path is folder or lies below it (links resolved).
bool IsInside(const std::string& path, const std::string& folder)
{
    const std::string realPath = RealPath(path);
    const std::string realFolder = RealPath(folder);
    // Both sides are resolved, so links and relative paths are compared by their real location. A
    // path that cannot be resolved is never inside.
    return !realPath.empty() && (realPath == realFolder || IsBelow(realPath, realFolder));
}

}  // namespace

int TargetFolder(const CArguments& arguments, const std::string& command, std::string& target)
{
    // Zero --to values or more than one is a usage error, exit code 2.
    if (arguments.Values("--to").size() != 1)
        return UsageError(command + " needs one --to DEST");
    target = arguments.Values("--to").front();
    if (!IsDirectory(target))
        return Failure("no such folder: " + target);
    // Write permission is checked up front so the command fails before walking anything. errno
    // gives the reason shown.
    if (access(target.c_str(), W_OK) != 0)
        return Failure("cannot write in " + target + ": " + std::strerror(errno));
    return 0;
}

int KeepTargetOutOfWalk(const std::string& target, SCAN_SELECTION& selection)
{
    // Writing into a folder being walked would change a cache, and the walk
    // could meet the copies and save them again without end; a link inside
    // a scanned folder may lead to the target too, so the walk skips it.
    for (CCacheApp* app : selection.apps)
        for (const std::string& folder : app->m_cacheFolders)
            if (IsInside(target, folder))
                return Failure("the target lies inside a scanned folder: " + folder);
    struct stat targetStat;
    // The device and inode identify the target however a link reaches it. If stat fails, the walk
    // skips nothing.
    if (stat(target.c_str(), &targetStat) == 0) {
        selection.filter.m_skippedFolderDevice = targetStat.st_dev;
        selection.filter.m_skippedFolderInode = targetStat.st_ino;
    }
    return 0;
}

int SelectScan(const CHostEnvironment& environment, const CArguments& arguments, const std::string& command,
               SCAN_SELECTION& selection)
{
    CScanFilter& filter = selection.filter;
    filter.m_bModernFormats = !arguments.Has("--classic-formats");
    // Each --type replaces the mask rather than adding to it, so the last one given wins.
    // --min-size and --since work the same way.
    for (const std::string& types : arguments.Values("--type")) {
        filter.m_dwCategories = ParseTypes(types);
        if (!filter.m_dwCategories)
            return UsageError("--type takes a list of image, video, audio, flash");
    }
    long long number = 0;
    for (const std::string& size : arguments.Values("--min-size")) {
        // A negative --min-size is refused, while --since accepts any integer.
        if (!ParseInteger(size, number) || number < 0)
            return UsageError("--min-size takes a number of bytes");
        filter.m_nMinSize = number;
    }
    for (const std::string& since : arguments.Values("--since")) {
        if (!ParseInteger(since, number))
            return UsageError("--since takes a number of seconds since 1970");
        filter.m_timeFrom = number;
    }

    // Either applications, or folders: with --folder every other word is a folder too.
    std::vector<std::string> folders = arguments.Values("--folder");
    if (!folders.empty()) {
        // Once --folder is given, every positional word is a folder too, and each folder must
        // already exist.
        folders.insert(folders.end(), arguments.m_positional.begin(), arguments.m_positional.end());
        for (const std::string& folder : folders)
            if (!IsDirectory(folder))
                return Failure("no such folder: " + folder);
        selection.folderApp = std::make_unique<CFolderApp>(folders);
        selection.apps.push_back(selection.folderApp.get());
        return 0;
    }
    // With neither --folder nor positional words there is nothing to walk.
    if (arguments.m_positional.empty())
        return UsageError(command + " needs application names or --folder DIR");
    // The catalog is built only when applications are named. SelectApps supplies the exit code.
    selection.catalog.Build(environment);
    return SelectApps(selection.catalog, arguments.m_positional, selection.apps);
}

}  // namespace vorlix
