/*
 * Implements the byte stream over one POSIX file descriptor. Open closes any descriptor already
 * held. Close returns 1 when nothing is open, and every other call returns -1 in that case. Reads
 * and writes retry calls interrupted by a signal (EINTR).
 */
#include "net/file_stream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlix {

CFileStream::~CFileStream()
{
    Close();
}

int CFileStream::Open(const std::string& path, int flags, mode_t mode)
{
    Close();
    // O_CLOEXEC keeps the descriptor out of programs started by exec.
    m_fd = open(path.c_str(), flags | O_CLOEXEC, mode);
    return m_fd >= 0 ? 0 : -1;
}

int CFileStream::Close()
{
    if (m_fd < 0)
        return 1;
    const int result = close(m_fd);
    // The descriptor is forgotten even when close fails, so it is never closed a second time.
    m_fd = -1;
    return result == 0 ? 0 : -1;
}

int64_t CFileStream::GetSize()
{
    struct stat info;
    if (m_fd < 0 || fstat(m_fd, &info) != 0)
        return -1;
    return info.st_size;
}

int64_t CFileStream::SetSize(int64_t size)
{
    // Seek rejects a closed stream. ftruncate then cuts or zero-extends the file at the new
    // position, which also stays the current position.
    const int64_t position = Seek(size, 0);
    if (position < 0 || ftruncate(m_fd, position) != 0)
        return -1;
    return position;
}

int64_t CFileStream::GetPosition()
{
    return Seek(0, 1);
}

int64_t CFileStream::Seek(int64_t offset, int origin)
{
    static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (m_fd < 0 || origin < 0 || origin > 2)
        return -1;
    const off_t position = lseek(m_fd, offset, kWhence[origin]);
    return position < 0 ? -1 : position;
}

int CFileStream::Read(void* buffer, uint32_t count, uint32_t* read)
{
    *read = 0;
    if (m_fd < 0)
        return -1;
    ssize_t got;
    do
        got = ::read(m_fd, buffer, count);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        return -1;
    *read = static_cast<uint32_t>(got);
    // Zero bytes read means end of file, which is reported as 1.
    return got > 0 ? 0 : 1;
}

int CFileStream::Write(const void* buffer, uint32_t count, uint32_t* written)
{
    *written = 0;
    if (m_fd < 0)
        return -1;
    const char* bytes = static_cast<const char*>(buffer);
    // write may take fewer bytes than asked, so it loops. A zero return counts as failure so the
    // loop cannot spin.
    while (*written < count) {
        const ssize_t put = ::write(m_fd, bytes + *written, count - *written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return -1;
        *written += static_cast<uint32_t>(put);
    }
    return 0;
}

int CFileStream::Flush()
{
    // fsync pushes the data to storage; this class keeps no buffer of its own.
    return m_fd >= 0 && fsync(m_fd) == 0 ? 0 : -1;
}

}  // namespace vorlix
