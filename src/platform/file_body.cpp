#include "platform/file_body.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>

namespace vorlix {

size_t ReadAt(int fd, uint8_t* dst, size_t count, int64_t offset)
{
    size_t done = 0;
    while (done < count) {
        ssize_t n = pread(fd, dst + done, count - done, offset + static_cast<int64_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

namespace {

// Walks the stored (undecoded) bytes of the body in chunks, handing each to
// `take` until it returns false or the body ends. Ranges past the end of the
// file are cut: the file may be shorter than its record claims. Returns true
// when every stored byte was read (for the whole file: up to its end).
template <typename Take>
bool ForEachStoredChunk(int fd, const FILE_BODY& body, Take take)
{
    constexpr size_t kChunk = 1 << 16;
    std::vector<uint8_t> buffer(kChunk);
    bool stopped = false;
    auto walk = [&](int64_t offset, int64_t length, bool toEnd) {
        while (length > 0) {
            size_t want = static_cast<size_t>(std::min<int64_t>(length, kChunk));
            size_t got = ReadAt(fd, buffer.data(), want, offset);
            if (got > 0 && !take(buffer.data(), got)) {
                stopped = true;
                return false;
            }
            if (got < want)
                return toEnd;
            offset += static_cast<int64_t>(got);
            length -= static_cast<int64_t>(got);
        }
        return true;
    };
    if (body.IsWholeFile())
        return walk(0, INT64_MAX, true) && !stopped;
    for (const BODY_RANGE& range : body.ranges)
        if (range.offset >= 0 && range.length > 0 && !walk(range.offset, range.length, false))
            return false;
    return !stopped;
}

// Inflates a gzip or zlib stream as it is read, handing the output on until
// `take` refuses it or the first error, keeping what was decoded so far.
// "deflate" bodies without the zlib wrapper (some servers send raw deflate)
// are retried raw when the wrapped attempt produced nothing.
bool Inflate(int fd, const FILE_BODY& body, const BodyChunkSink& take, bool& complete)
{
    int windowBits = body.encoding == BodyEncoding::Gzip ? 15 + 16 : 15 + 32;
    std::vector<uint8_t> out(1 << 16);
    for (bool raw = false;; raw = true) {
        z_stream zs{};
        if (inflateInit2(&zs, raw ? -15 : windowBits) != Z_OK)
            return false;
        int rc = Z_OK;
        bool produced = false, refused = false;
        ForEachStoredChunk(fd, body, [&](const uint8_t* data, size_t size) {
            zs.next_in = const_cast<Bytef*>(data);
            zs.avail_in = static_cast<uInt>(size);
            while (zs.avail_in > 0 && rc == Z_OK) {
                zs.next_out = out.data();
                zs.avail_out = static_cast<uInt>(out.size());
                rc = inflate(&zs, Z_NO_FLUSH);
                size_t got = out.size() - zs.avail_out;
                if (got > 0) {
                    produced = true;
                    if (!take(out.data(), got)) {
                        refused = true;
                        return false;
                    }
                }
            }
            return rc == Z_OK;
        });
        // A stream that ends inside a full output buffer still owes its tail.
        while (rc == Z_OK && !refused && zs.avail_in == 0 && zs.avail_out == 0) {
            zs.next_out = out.data();
            zs.avail_out = static_cast<uInt>(out.size());
            rc = inflate(&zs, Z_NO_FLUSH);
            size_t got = out.size() - zs.avail_out;
            if (got > 0 && !take(out.data(), got))
                refused = true;
            if (got == 0)
                break;
        }
        inflateEnd(&zs);
        complete = rc == Z_STREAM_END;
        if (produced || rc == Z_STREAM_END)
            return true;
        if (raw || body.encoding != BodyEncoding::Deflate)
            return false;
    }
}

}  // namespace

int64_t FILE_BODY::StoredSize() const
{
    if (IsWholeFile())
        return -1;
    int64_t total = 0;
    for (const BODY_RANGE& range : ranges)
        if (range.length > 0 && total <= INT64_MAX - range.length)
            total += range.length;
    return total;
}

int OpenRegularFile(const std::string& path)
{
    return OpenRegularFileAt({AT_FDCWD, path.c_str()});
}

int OpenRegularFileAt(FILE_AT file, int64_t* size)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    int fd = openat(file.dirFd, file.name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    // Checked on the open file: what the walk saw may have been swapped since.
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    if (size)
        *size = st.st_size;
    return fd;
}

bool StreamBodyFd(int fd, const FILE_BODY& body, const BodyChunkSink& take, bool* complete)
{
    bool whole = false;
    bool ok = false;
    switch (body.encoding) {
    case BodyEncoding::Identity:
        whole = ForEachStoredChunk(fd, body, take);
        ok = true;
        break;
    case BodyEncoding::Gzip:
    case BodyEncoding::Deflate:
        ok = Inflate(fd, body, take, whole);
        break;
    case BodyEncoding::Other:
        break;
    }
    if (complete)
        *complete = ok && whole;
    return ok;
}

bool ReadBodyFd(int fd, const FILE_BODY& body, size_t maxBytes, std::vector<uint8_t>& out)
{
    out.clear();
    if (maxBytes == 0)
        return body.encoding != BodyEncoding::Other;
    // A short head of a plain file (what identification reads for every
    // candidate of a scan) is one read of just those bytes.
    if (body.IsWholeFile() && body.encoding == BodyEncoding::Identity && maxBytes <= 4096) {
        out.resize(maxBytes);
        out.resize(ReadAt(fd, out.data(), maxBytes, 0));
        return true;
    }
    return StreamBodyFd(fd, body, [&](const uint8_t* data, size_t size) {
        size_t take = std::min(size, maxBytes - out.size());
        out.insert(out.end(), data, data + take);
        return out.size() < maxBytes;
    });
}

bool ReadBody(const std::string& path, const FILE_BODY& body, size_t maxBytes,
              std::vector<uint8_t>& out)
{
    out.clear();
    int fd = OpenRegularFile(path);
    if (fd < 0)
        return false;
    bool ok = ReadBodyFd(fd, body, maxBytes, out);
    close(fd);
    return ok;
}

}  // namespace vorlix
