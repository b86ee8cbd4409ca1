#include "platform/temp_file.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vorlix {

namespace {

constexpr int DELETE_TRIES = 10;
constexpr auto DELETE_RETRY = std::chrono::milliseconds(50);

// Errors that may be gone a moment later; anything else (no permission, a
// read-only file system) stays, and waiting would only hang the caller.
bool MayPass(int error)
{
    return error == EBUSY || error == EINTR || error == EAGAIN;
}

}  // namespace

std::string TempFolder()
{
    const char* dir = std::getenv("TMPDIR");
    std::string folder = dir && *dir ? dir : "/tmp";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

CTempFile::CTempFile()
{
    std::string pattern = TempFolder() + "/~WuXXXXXX.tmp";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemps(name.data(), 4);  // mode 0600
    if (fd < 0)
        return;
    close(fd);
    m_strPath = name.data();
    m_removal.Arm(m_strPath);
}

CTempFile::~CTempFile()
{
    if (m_strPath.empty())
        return;
    for (int i = 0; i < DELETE_TRIES; ++i) {
        if (unlink(m_strPath.c_str()) == 0 || !MayPass(errno))
            return;
        std::this_thread::sleep_for(DELETE_RETRY);
    }
}

}  // namespace vorlix
