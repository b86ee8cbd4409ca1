#include "core/containers/file_tail.h"

#include "platform/file_body.h"

namespace vorlix {

bool CFileTail::Reach(int64_t from)
{
    if (from < 0 || from > m_nFileSize)
        return false;
    if (m_nStart >= 0 && from >= m_nStart)
        return true;
    m_bytes.resize(static_cast<size_t>(m_nFileSize - from));
    if (ReadAt(m_fd, m_bytes.data(), m_bytes.size(), from) != m_bytes.size()) {
        m_nStart = -1;
        m_bytes.clear();
        return false;
    }
    m_nStart = from;
    return true;
}

}  // namespace vorlix
