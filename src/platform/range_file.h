// A file read as the concatenation of byte ranges of it (the media body of a
// cache entry), with random access. The tools read their input through it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_body.h"

namespace vorlix {

// "OFF:LEN[,OFF:LEN...]" with decimal numbers; false when malformed.
bool ParseRanges(const std::string& text, std::vector<BODY_RANGE>& ranges);

class CRangeFile {
public:
    CRangeFile() = default;
    ~CRangeFile();
    CRangeFile(const CRangeFile&) = delete;
    CRangeFile& operator=(const CRangeFile&) = delete;

    // Opens a regular file; no ranges means all of it. Ranges reaching past
    // the end are cut short. False when nothing is left to read.
    bool Open(const std::string& path, const std::vector<BODY_RANGE>& ranges);

    int64_t Size() const { return m_nSize; }
    int64_t Position() const { return m_nPosition; }
    // Any position from 0 on; reads past the end give 0 bytes.
    bool Seek(int64_t position);
    // Bytes read at the position (0 at the end), or -1 on a read error.
    int64_t Read(uint8_t* buffer, int64_t size);

private:
    int m_fd = -1;
    std::vector<BODY_RANGE> m_ranges;
    int64_t m_nSize = 0;
    int64_t m_nPosition = 0;
};

}  // namespace vorlix
