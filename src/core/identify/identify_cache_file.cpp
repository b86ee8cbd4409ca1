#include "core/identify/identify_cache_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "core/containers/container_reader.h"
#include "core/identify/modern_format_sniffer.h"
#include "platform/decoded_size.h"

namespace vorlix {

namespace {

void TakeEntry(CFoundFile& file, CONTAINER_ENTRY& entry)
{
    file.m_strPath = entry.path;
    file.m_container = entry.kind;
    file.m_strUrl = std::move(entry.url);
    file.m_strContentType = std::move(entry.contentType);
    file.m_body = std::move(entry.body);
    file.m_nSize = file.m_body.StoredSize();
    file.m_nStoredTotal = entry.storedTotal;
    file.m_nFullSize = entry.fullSize;
    file.m_pastGap = std::move(entry.pastGap);
}

// Identifies the body of an entry from head (the file's first `count`
// bytes) when they hold its start, else from a read of the decoded body.
int IdentifyEntryBody(CFoundFile& file, int fd, const uint8_t* head, size_t count, uint32_t mask,
                      const StopFlag* stopFlag, bool modernFormats)
{
    size_t wanted = modernFormats ? MODERN_SNIFF_BYTES : SNIFF_BYTES;
    const FILE_BODY& body = file.m_body;
    if (body.encoding == BodyEncoding::Identity && !body.ranges.empty()) {
        // The head in hand serves only when the first range holds all of it
        // (or is the whole body); else the head is read across the ranges.
        const BODY_RANGE& first = body.ranges.front();
        int64_t usable = std::min<int64_t>(first.length, static_cast<int64_t>(wanted));
        if ((usable == static_cast<int64_t>(wanted) || body.ranges.size() == 1) && first.offset + usable <= int64_t(count))
            return file.IdentifyBytes(head + first.offset, static_cast<int>(usable), mask, stopFlag,
                                      modernFormats);
    }
    std::vector<uint8_t> bytes;
    if (!ReadBodyFd(fd, body, wanted, bytes))
        bytes.clear();  // an encoding we cannot undo: only the content type can tell
    return file.IdentifyBytes(bytes.data(), static_cast<int>(bytes.size()), mask, stopFlag, modernFormats);
}

// An encoded body is listed with the size Save writes: a gzip trailer names
// it, anything else is decoded later, when the details are read.
void TakeTrueSize(CFoundFile& file, int fd, int64_t fileSize)
{
    if (file.m_body.encoding != BodyEncoding::Gzip && file.m_body.encoding != BodyEncoding::Deflate)
        return;
    // A body kept in part has no trailer where its stored bytes end.
    const int64_t trailerSize = file.IsBodyComplete() ? GzipTrailerSize(fd, file.m_body, fileSize) : -1;
    if (trailerSize >= 0)
        file.m_nSize = trailerSize;
    else
        file.m_bEncodedSize = true;
}

}  // namespace

int IdentifyCacheFile(CFoundFile& file, uint32_t mask, const StopFlag* stopFlag, bool modernFormats,
                      const FILE_AT* at)
{
    int64_t fileSize = 0;
    int fd = OpenRegularFileAt(at ? *at : FILE_AT{AT_FDCWD, file.m_strPath.c_str()}, &fileSize);
    if (fd < 0)
        return -1;
    // Never more than the file holds: a short file takes one read, not two.
    uint8_t head[WHOLE_ENTRY_BYTES];
    size_t count = ReadAt(fd, head, ContainerHeadBytes(file.m_strPath, fileSize), 0);
    CONTAINER_ENTRY entry;
    int result;
    if (ReadContainerEntry(file.m_strPath, fd, fileSize, head, count, entry) == 0) {
        TakeEntry(file, entry);
        result = file.m_nSize > 0
                     ? IdentifyEntryBody(file, fd, head, count, mask, stopFlag, modernFormats)
                     : -1;
        if (result == 0)
            TakeTrueSize(file, fd, fileSize);
    } else {
        result = file.IdentifyBytes(head, static_cast<int>(count), mask, stopFlag, modernFormats);
    }
    close(fd);
    return result;
}

int IdentifyContainerEntry(CFoundFile& file, CONTAINER_ENTRY entry, uint32_t mask,
                           const StopFlag* stopFlag, bool modernFormats)
{
    TakeEntry(file, entry);
    if (file.m_nSize <= 0)
        return -1;
    int64_t fileSize = 0;
    int fd = OpenRegularFileAt(FILE_AT{AT_FDCWD, file.m_strPath.c_str()}, &fileSize);
    if (fd < 0)
        return -1;
    int result = IdentifyEntryBody(file, fd, nullptr, 0, mask, stopFlag, modernFormats);
    if (result == 0)
        TakeTrueSize(file, fd, fileSize);
    close(fd);
    return result;
}

}  // namespace vorlix
