// The end of a cache file, where both Chromium and Firefox keep what they
// know about an entry: read once, widened backwards when a record reaches
// further than the first read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlix {

class CFileTail {
public:
    CFileTail(int fd, int64_t fileSize) : m_fd(fd), m_nFileSize(fileSize) {}
    // When head holds the whole file (count == fileSize), nothing more is read.
    CFileTail(int fd, int64_t fileSize, const uint8_t* head, size_t count);

    // Makes sure [from, end of file) is held; false when it cannot all be read.
    bool Reach(int64_t from);
    // The byte at a file offset inside what Reach made available.
    const uint8_t* At(int64_t offset) const { return m_pBytes + (offset - m_nStart); }

private:
    int m_fd;
    int64_t m_nFileSize;
    int64_t m_nStart = -1;  // nothing held yet
    std::vector<uint8_t> m_bytes;
    const uint8_t* m_pBytes = nullptr;  // m_bytes, or the whole file handed over
};

}  // namespace vorlix
