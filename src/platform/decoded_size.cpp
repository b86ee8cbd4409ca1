/*
 * Finds how many bytes a stored body decodes to, in one of two ways. GzipTrailerSize is a cheap
 * read of the length stored in the last four bytes of a gzip body, rejected when the compressed
 * size makes it impossible. DecodedBodySize is exact: it decodes the whole body and counts the
 * bytes.
 */
#include "platform/decoded_size.h"

namespace vorlix {

namespace {

// Deflate cannot shrink data by more than about 1032 to 1.
constexpr int64_t DEFLATE_BEST_RATIO = 1032;
// Header and trailer of the smallest gzip member.
constexpr int64_t GZIP_FRAME_BYTES = 18;

}  // namespace

int64_t GzipTrailerSize(int fd, const FILE_BODY& body, int64_t fileSize)
{
    if (body.encoding != BodyEncoding::Gzip)
        return -1;
    int64_t stored = 0, end = 0;
    if (body.IsWholeFile()) {
        stored = end = fileSize;
    } else {
        const BODY_RANGE& last = body.ranges.back();
        // The last range must hold the four trailer bytes and lie wholly inside the file.
        if (last.offset < 0 || last.length < 4 || last.length > fileSize - last.offset)
            return -1;
        stored = body.StoredSize();
        end = last.offset + last.length;
    }
    // (1 << 32) / 1032 is 4161790 stored bytes. Above that the decoded size could pass 4 GiB, and
    // the 32-bit field might have wrapped.
    if (stored < GZIP_FRAME_BYTES || stored > (int64_t(1) << 32) / DEFLATE_BEST_RATIO)
        return -1;
    uint8_t trailer[4];
    if (ReadAt(fd, trailer, sizeof trailer, end - 4) != sizeof trailer)
        return -1;
    const int64_t size = int64_t(trailer[0]) | int64_t(trailer[1]) << 8 | int64_t(trailer[2]) << 16 |
                         int64_t(trailer[3]) << 24;
    // For example, 1018 stored bytes allow at most (1018 - 18) * 1032 = 1032000 decoded bytes.
    if (size > (stored - GZIP_FRAME_BYTES) * DEFLATE_BEST_RATIO)
        return -1;
    return size;
}

int64_t DecodedBodySize(int fd, const FILE_BODY& body)
{
    int64_t size = 0;
    bool complete = false;
    // The sink never refuses, so the stream runs to its end and complete tells whether it got
    // there.
    if (!StreamBodyFd(fd, body, [&size](const uint8_t*, size_t count) {
            size += static_cast<int64_t>(count);
            return true;
        }, &complete) || !complete)
        return -1;
    return size;
}

}  // namespace vorlix
