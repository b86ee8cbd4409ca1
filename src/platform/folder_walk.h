// A depth-first walk of a folder tree without recursion, so a tree of any
// depth costs neither stack nor memory beyond one entry list per level.
// Folders are opened relative to their parent's descriptor; only the deepest
// few stay open, the others are opened again from their nearest open
// ancestor (and checked to be the same folder) when the walk returns to them.
#pragma once

#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

namespace vorlix {

struct WALK_ENTRY {
    int dirFd;                  // the open folder that holds the entry
    const char* name;
    const std::string& folder;  // the folder's path; Path() joins the name only when asked
    unsigned char type;         // d_type as the folder gave it (may be DT_UNKNOWN)

    std::string Path() const;
};

// A folder's names with their d_type, in the folder's own order.
using FOLDER_LISTING = std::vector<std::pair<std::string, unsigned char>>;

class IFolderWalkVisitor {
public:
    virtual ~IFolderWalkVisitor() = default;
    // A folder was opened (the starting folder too); false leaves it unread
    // and it gets no LeaveFolder.
    virtual bool EnterFolder(int dirFd, const std::string& path, const struct stat& st) = 0;
    // The names of an entered folder, read before any of them is visited.
    virtual void FolderListed(int dirFd, const std::string& path, const FOLDER_LISTING& entries)
    {
        (void)dirFd, (void)path, (void)entries;
    }
    // One entry of an entered folder; true asks the walk to enter it as a folder.
    virtual bool VisitEntry(const WALK_ENTRY& entry) = 0;
    // All of a folder is done. parentFd holds it by name; -1 for the starting folder.
    virtual void LeaveFolder(int parentFd, const char* name, const std::string& path) = 0;
    virtual bool Stopped() const = 0;
};

enum class WalkLinks { Follow, Keep };

// Walks the folder open as rootFd (the walk closes it). With WalkLinks::Keep a
// link is never entered: subfolders are opened with O_NOFOLLOW.
void WalkFolderTree(int rootFd, const std::string& rootPath, WalkLinks links, IFolderWalkVisitor& visitor);

// Joins a folder and a name with one slash.
void AppendPathName(std::string& folder, const char* name);

}  // namespace vorlix
