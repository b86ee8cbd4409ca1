// The end of a cache file, where both Chromium and Firefox keep what they
// know about an entry: read once, widened backwards when a record reaches
// further than the first read.
#pragma once

#include <cstdint>
#include <vector>

namespace vorlix {

class CFileTail {
public:
    CFileTail(int fd, int64_t fileSize) : m_fd(fd), m_nFileSize(fileSize) {}

    // Makes sure [from, end of file) is held; false when it cannot all be read.
    bool Reach(int64_t from);
    // The byte at a file offset inside what Reach made available.
    const uint8_t* At(int64_t offset) const { return m_bytes.data() + (offset - m_nStart); }

private:
    int m_fd;
    int64_t m_nFileSize;
    int64_t m_nStart = -1;  // nothing held yet
    std::vector<uint8_t> m_bytes;
};

}  // namespace vorlix
