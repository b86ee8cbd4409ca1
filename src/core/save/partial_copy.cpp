/*
 * Places the stored pieces of a partly kept body at their own offsets in the output file.
 * KeepsBytesPastGap admits only identity bodies whose every piece ends within the 64 GiB cap.
 * WriteBytesPastGap then copies each piece through CopyAt in 64 KiB chunks, checking the stop flag
 * before each chunk, and finally sets the file's length.
 */
#include "core/save/partial_copy.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace vorlix {

namespace {

// No copy spans more: an offset from a hostile cache file would otherwise
// make a file of terabytes (if sparse).
constexpr int64_t kMaxCopySpan = int64_t(64) << 30;
constexpr size_t kChunk = 1 << 16;

// Copies length bytes at `from` of source to `to` of out.
bool CopyAt(int source, int64_t from, int out, int64_t to, int64_t length, const StopFlag* stopFlag,
            int& writeError)
{
    // Never larger than one chunk; a zero length skips the loop and succeeds.
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min<int64_t>(length, kChunk)));
    while (length > 0) {
        if (IsStopped(stopFlag))
            return false;
        const size_t want = static_cast<size_t>(std::min<int64_t>(length, kChunk));
        if (ReadAt(source, buffer.data(), want, from) != want)
            return false;  // the cache file is shorter than its ranges
        for (size_t done = 0; done < want;) {
            const ssize_t n = pwrite(out, buffer.data() + done, want - done, to + static_cast<int64_t>(done));
            if (n < 0 && errno == EINTR)
                continue;
            // A zero-byte write becomes EIO instead of a retry, so the loop cannot spin.
            if (n <= 0) {
                writeError = n < 0 ? errno : EIO;
                return false;
            }
            done += static_cast<size_t>(n);
        }
        from += static_cast<int64_t>(want);
        to += static_cast<int64_t>(want);
        length -= static_cast<int64_t>(want);
    }
    return true;
}

}  // namespace

bool KeepsBytesPastGap(const CFoundFile& file)
{
    if (file.m_pastGap.empty() || file.m_body.encoding != BodyEncoding::Identity)
        return false;
    return std::all_of(file.m_pastGap.begin(), file.m_pastGap.end(), [](const STORED_PART& part) {
        // The subtraction keeps at + length from overflowing: at 60 GiB with length 4 GiB passes,
        // one byte longer fails.
        return part.at >= 0 && part.length >= 0 && part.at <= kMaxCopySpan - part.length;
    });
}

bool WriteBytesPastGap(const CFoundFile& file, int source, int out, const StopFlag* stopFlag, int& writeError)
{
    int64_t end = 0;
    for (const STORED_PART& part : file.m_pastGap) {
        if (!CopyAt(source, part.offset, out, part.at, part.length, stopFlag, writeError))
            return false;
        end = std::max(end, part.at + part.length);
    }
    if (file.m_nFullSize > end && file.m_nFullSize <= kMaxCopySpan)
        end = file.m_nFullSize;
    // Gaps never written read as zeros; pieces ending at 1050 with a full size of 5000 give a
    // 5000-byte file.
    if (ftruncate(out, end) != 0) {
        writeError = errno;
        return false;
    }
    return true;
}

}  // namespace vorlix
