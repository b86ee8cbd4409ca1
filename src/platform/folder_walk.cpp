#include "platform/folder_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <utility>
#include <vector>

namespace vorlix {

namespace {

// Open descriptors kept along the current branch; far below any usual limit.
constexpr int MAX_OPEN_FOLDERS = 64;

struct FOLDER_LEVEL {
    int fd = -1;
    std::string name;  // in the parent
    size_t pathLength = 0;
    dev_t dev = 0;
    ino_t ino = 0;
    FOLDER_LISTING entries;
    size_t next = 0;
};

// Reads every name of the folder; the descriptor stays open and unmoved for openat.
FOLDER_LISTING ReadEntries(int fd)
{
    FOLDER_LISTING entries;
    int readFd = openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = readFd >= 0 ? fdopendir(readFd) : nullptr;
    if (!dir) {
        if (readFd >= 0)
            close(readFd);
        return entries;
    }
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            entries.emplace_back(entry->d_name, entry->d_type);
    }
    closedir(dir);
    return entries;
}

class CTreeWalk {
public:
    CTreeWalk(WalkLinks links, IFolderWalkVisitor& visitor)
        : m_nOpenFlags(O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | (links == WalkLinks::Keep ? O_NOFOLLOW : 0)),
          m_visitor(visitor)
    {
    }
    ~CTreeWalk() { Abandon(); }

    void Run(int rootFd, const std::string& rootPath)
    {
        m_path = rootPath;
        if (!Push(rootFd, ""))
            return;
        while (!m_levels.empty()) {
            FOLDER_LEVEL& level = m_levels.back();
            if (level.next == level.entries.size() || m_visitor.Stopped()) {
                Pop();
                continue;
            }
            std::string name = std::move(level.entries[level.next].first);
            unsigned char type = level.entries[level.next].second;
            ++level.next;
            if (!m_visitor.VisitEntry({level.fd, name.c_str(), m_path, type}))
                continue;
            int sub = openat(level.fd, name.c_str(), m_nOpenFlags);
            if (sub < 0)
                continue;
            size_t length = m_path.size();
            AppendPathName(m_path, name.c_str());
            if (!Push(sub, std::move(name)))
                m_path.resize(length);  // else m_path stays extended while the folder is walked
        }
    }

private:
    // Takes ownership of fd; false when the folder is not entered.
    bool Push(int fd, std::string name)
    {
        struct stat st;
        if (fstat(fd, &st) != 0 || !m_visitor.EnterFolder(fd, m_path, st)) {
            close(fd);
            return false;
        }
        FOLDER_LEVEL level;
        level.fd = fd;
        level.name = std::move(name);
        level.pathLength = m_path.size();
        level.dev = st.st_dev;
        level.ino = st.st_ino;
        level.entries = ReadEntries(fd);
        m_visitor.FolderListed(fd, m_path, level.entries);
        m_levels.push_back(std::move(level));
        if (m_levels.size() > 1)
            ++m_nOpen;
        KeepFewOpen();
        return true;
    }

    void Pop()
    {
        int parentFd = -1;
        if (m_levels.size() > 1) {
            // The parent is needed to remove this folder by name.
            if (m_levels[m_levels.size() - 2].fd < 0 && !ReopenParent()) {
                Abandon();  // the tree changed under the walk: stop rather than guess
                return;
            }
            parentFd = m_levels[m_levels.size() - 2].fd;
        }
        FOLDER_LEVEL& level = m_levels.back();
        m_path.resize(level.pathLength);
        std::string name = std::move(level.name);
        close(level.fd);  // the top is always open
        if (m_levels.size() > 1)
            --m_nOpen;
        m_levels.pop_back();
        m_visitor.LeaveFolder(parentFd, parentFd < 0 ? nullptr : name.c_str(), m_path);
        if (!m_levels.empty())
            m_path.resize(m_levels.back().pathLength);
    }

    void Abandon()
    {
        for (FOLDER_LEVEL& level : m_levels)
            if (level.fd >= 0)
                close(level.fd);
        m_levels.clear();
    }

    int OpenChecked(int dirFd, const char* name, const FOLDER_LEVEL& expected) const
    {
        int fd = openat(dirFd, name, m_nOpenFlags);
        struct stat st;
        if (fd >= 0 && (fstat(fd, &st) != 0 || st.st_dev != expected.dev || st.st_ino != expected.ino)) {
            close(fd);
            fd = -1;
        }
        return fd;
    }

    // Opens the parent of the top level again: through ".." when that is the
    // folder seen before (it is not when the top was entered through a link),
    // else by names from the starting folder. The top is always open.
    bool ReopenParent()
    {
        size_t parentIndex = m_levels.size() - 2;
        int fd = OpenChecked(m_levels.back().fd, "..", m_levels[parentIndex]);
        if (fd < 0) {
            fd = m_levels[0].fd;
            for (size_t i = 1; i <= parentIndex; ++i) {
                int next = OpenChecked(fd, m_levels[i].name.c_str(), m_levels[i]);
                if (i > 1)
                    close(fd);
                if (next < 0)
                    return false;
                fd = next;
            }
        }
        m_levels[parentIndex].fd = fd;
        ++m_nOpen;
        m_nFirstOpen = parentIndex;
        return true;
    }

    // Closes the shallowest open folders (never the starting one) beyond the limit.
    void KeepFewOpen()
    {
        while (m_nOpen > MAX_OPEN_FOLDERS && m_nFirstOpen + 1 < m_levels.size()) {
            FOLDER_LEVEL& level = m_levels[m_nFirstOpen++];
            if (level.fd >= 0) {
                close(level.fd);
                level.fd = -1;
                --m_nOpen;
            }
        }
    }

    const int m_nOpenFlags;
    IFolderWalkVisitor& m_visitor;
    std::vector<FOLDER_LEVEL> m_levels;
    std::string m_path;
    // Open levels other than the starting folder; they are the deepest ones,
    // from m_nFirstOpen on.
    int m_nOpen = 0;
    size_t m_nFirstOpen = 1;
};

}  // namespace

std::string WALK_ENTRY::Path() const
{
    std::string path = folder;
    AppendPathName(path, name);
    return path;
}

void AppendPathName(std::string& folder, const char* name)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    folder += name;
}

void WalkFolderTree(int rootFd, const std::string& rootPath, WalkLinks links, IFolderWalkVisitor& visitor)
{
    CTreeWalk(links, visitor).Run(rootFd, rootPath);
}

}  // namespace vorlix
