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

bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;  // a write that takes nothing still fails with a reason
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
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

int OpenRegularFile(const std::string& path, bool followLink)
{
    int fd = OpenRegularFileAt({AT_FDCWD, path.c_str()}, nullptr, followLink);
    if (fd >= 0 || errno != ENAMETOOLONG)
        return fd;
    // Deeper than a path the system takes at once: folder by folder.
    size_t slash = path.find_last_of('/');
    int dirFd = path[0] == '/' ? open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : AT_FDCWD;
    size_t start = path[0] == '/' ? 1 : 0;
    while (dirFd != -1 && start < slash) {
        size_t end = path.find('/', start);
        std::string name = path.substr(start, end - start);
        int sub = name.empty() ? dirFd : openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (sub != dirFd && dirFd != AT_FDCWD)
            close(dirFd);
        dirFd = sub;
        start = end + 1;
    }
    if (dirFd == -1)
        return -1;
    fd = OpenRegularFileAt({dirFd, path.c_str() + slash + 1}, nullptr, followLink);
    int error = errno;
    if (dirFd != AT_FDCWD)
        close(dirFd);
    errno = error;
    return fd;
}

int OpenRegularFileAt(FILE_AT file, int64_t* size, bool followLink)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    int fd = openat(file.dirFd, file.name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return -1;
    // Checked on the open file: what the walk saw may have been swapped since.
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EINVAL;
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
