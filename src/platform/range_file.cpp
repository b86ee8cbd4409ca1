/*
 * Maps a position in a chain of byte ranges onto file offsets. Open clips each range to the file
 * size, drops empty or out-of-file ones and sums the rest. Read skips whole ranges until the
 * position falls inside one, then copies with pread. No shared file offset moves, so Seek only
 * stores a number.
 */
#include "platform/range_file.h"

#include <algorithm>
#include <cstdint>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlix {

namespace {

bool ParseNumber(const std::string& text, int64_t& value)
{
    // At most 18 digits keeps value * 10 + digit below INT64_MAX, so the loop needs no overflow
    // check.
    if (text.empty() || text.size() > 18)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

bool ParseRanges(const std::string& text, std::vector<BODY_RANGE>& ranges)
{
    ranges.clear();
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        // One bad item fails the whole text; an empty text or a trailing comma gives an empty
        // item, which has no colon and fails.
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t colon = item.find(':');
        BODY_RANGE range{};
        if (colon == std::string::npos || !ParseNumber(item.substr(0, colon), range.offset) ||
            !ParseNumber(item.substr(colon + 1), range.length))
            return false;
        ranges.push_back(range);
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

CRangeFile::~CRangeFile()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool CRangeFile::Open(const std::string& path, const std::vector<BODY_RANGE>& ranges)
{
    m_fd = OpenRegularFile(path);
    struct stat st;
    if (m_fd < 0 || fstat(m_fd, &st) != 0)
        return false;
    std::vector<BODY_RANGE> wanted = ranges;
    if (wanted.empty())
        wanted.push_back({0, st.st_size});
    for (const BODY_RANGE& r : wanted) {
        // For a 1000-byte file, ranges 900:500 and 2000:10 keep only 900:100, because the second
        // starts past the end.
        if (r.offset < 0 || r.offset >= st.st_size || r.length <= 0)
            continue;
        BODY_RANGE clipped{r.offset, std::min<int64_t>(r.length, st.st_size - r.offset)};
        // Ranges over a huge sparse file could add up past what a size holds.
        if (clipped.length > INT64_MAX - m_nSize)
            return false;
        m_ranges.push_back(clipped);
        m_nSize += clipped.length;
    }
    return m_nSize > 0;
}

bool CRangeFile::Seek(int64_t position)
{
    if (position < 0)
        return false;
    m_nPosition = position;
    return true;
}

int64_t CRangeFile::Read(uint8_t* buffer, int64_t size)
{
    int64_t skip = m_nPosition;
    int64_t done = 0;
    for (const BODY_RANGE& r : m_ranges) {
        if (done == size)
            break;
        // At position 150 with ranges of 100 and 200 bytes, the first range is skipped and reading
        // starts 50 bytes into the second.
        if (skip >= r.length) {
            skip -= r.length;
            continue;
        }
        int64_t want = std::min(size - done, r.length - skip);
        ssize_t n = pread(m_fd, buffer + done, static_cast<size_t>(want), r.offset + skip);
        if (n < 0)
            return -1;
        done += n;
        if (n < want)
            break;  // the file shrank under us: what there is, is all
        // Only the first range read can start partway in; every later one starts at its own
        // offset.
        skip = 0;
    }
    m_nPosition += done;
    return done;
}

}  // namespace vorlix
