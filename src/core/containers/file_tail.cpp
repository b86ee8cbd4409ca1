/*
 * Keeps the bytes from one offset to the end of a cache file, either borrowed from a head that
 * holds the whole file or read anew by Reach from any earlier offset.
 */
#include "core/containers/file_tail.h"

#include "platform/file_body.h"

namespace vorlix {

CFileTail::CFileTail(int fd, int64_t fileSize, const uint8_t* head, size_t count) : CFileTail(fd, fileSize)
{
    if (head && fileSize >= 0 && static_cast<uint64_t>(fileSize) == count) {
        m_nStart = 0;
        m_pBytes = head;
    }
}

bool CFileTail::Reach(int64_t from)
{
    if (from < 0 || from > m_nFileSize)
        return false;
    if (m_nStart >= 0 && from >= m_nStart)
        return true;
    m_bytes.resize(static_cast<size_t>(m_nFileSize - from));
    // A short read empties what was held.
    if (ReadAt(m_fd, m_bytes.data(), m_bytes.size(), from) != m_bytes.size()) {
        m_nStart = -1;
        m_bytes.clear();
        m_pBytes = nullptr;
        return false;
    }
    m_nStart = from;
    m_pBytes = m_bytes.data();
    return true;
}

}  // namespace vorlix
