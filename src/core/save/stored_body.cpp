/*
 * Works out how many bytes a cache entry's body has stored, and whether they make the whole body.
 * The file at the record's path is opened once. Identity bodies are judged by their ranges against
 * the file size. Encoded bodies are judged by streaming them. Completeness also needs the record's
 * own IsBodyComplete.
 */
#include "core/save/stored_body.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace vorlix {

namespace {

// Every range lies inside the file: an identity body needs no reading.
bool RangesInsideFile(const FILE_BODY& body, int64_t fileSize)
{
    return std::all_of(body.ranges.begin(), body.ranges.end(), [fileSize](const BODY_RANGE& range) {
        // Written as length <= fileSize - offset so the sum offset + length is never formed; with
        // fileSize 100 and offset 90, length 10 passes and 11 fails.
        return range.offset >= 0 && range.length >= 0 && range.length <= fileSize - range.offset;
    });
}

}  // namespace

STORED_BODY CheckStoredBody(const CFoundFile& file)
{
    STORED_BODY result;
    int64_t fileSize = 0;
    int fd = OpenRegularFileAt(FILE_AT{AT_FDCWD, file.m_strPath.c_str()}, &fileSize);
    // A file that cannot be opened reports 0 stored and not complete.
    if (fd < 0)
        return result;
    const FILE_BODY& body = file.m_body;
    const int64_t bodyBytes = body.IsWholeFile() ? fileSize : body.StoredSize();
    // The larger count wins: a body of 4000 bytes with m_nStoredTotal 6000 reports 6000.
    result.stored = std::max(bodyBytes, file.m_nStoredTotal);
    bool readable = false;
    if (body.encoding == BodyEncoding::Identity)
        readable = body.IsWholeFile() || RangesInsideFile(body, fileSize);
    else
        StreamBodyFd(fd, body, [](const uint8_t*, size_t) { return true; }, &readable);
    close(fd);
    result.complete = readable && file.IsBodyComplete();
    return result;
}

}  // namespace vorlix
