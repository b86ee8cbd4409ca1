// Reading the media body of a file: the whole file, or byte ranges of it inside
// a cache container, possibly compressed with a content encoding.
// Cache files are untrusted and may change while we read: every range is
// checked against the file, a short file yields fewer bytes, never an error
// beyond "false".
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vorlix {

struct BODY_RANGE {
    int64_t offset;
    int64_t length;
};

enum class BodyEncoding { Identity, Gzip, Deflate, Other };

struct FILE_BODY {
    std::vector<BODY_RANGE> ranges;  // empty: the whole file
    BodyEncoding encoding = BodyEncoding::Identity;

    bool IsWholeFile() const { return ranges.empty(); }
    // Stored bytes of the ranges (before decoding); -1 for the whole file.
    int64_t StoredSize() const;
};

// Opens a file for reading only if it is a regular file (a FIFO or device
// never blocks or is read). Without followLink a link is refused (the member
// files of a cache container). A path longer than the system opens at once is
// opened folder by folder. Returns the descriptor, or -1 with errno set.
int OpenRegularFile(const std::string& path, bool followLink = true);

// A file named relative to an open folder, so that opening it does not look
// up the folder's path again; {AT_FDCWD, path} names a file by its path.
struct FILE_AT {
    int dirFd;
    const char* name;
};

// OpenRegularFile for a FILE_AT; `size` (when given) receives the file's size.
int OpenRegularFileAt(FILE_AT file, int64_t* size = nullptr, bool followLink = true);

// pread that retries on interruption; returns the bytes read (fewer at end of file).
size_t ReadAt(int fd, uint8_t* dst, size_t count, int64_t offset);
// write that retries on interruption until every byte is written; false on an
// error, with errno set.
bool WriteAll(int fd, const uint8_t* data, size_t size);

// Receives the decoded body piece by piece; returning false stops the reading.
using BodyChunkSink = std::function<bool(const uint8_t* data, size_t size)>;

// Hands the decoded body to `take` in order. Returns false when it cannot be
// decoded at all. `complete` (optional) is set when the whole body arrived:
// every stored byte was read and a compressed stream reached its end.
bool StreamBodyFd(int fd, const FILE_BODY& body, const BodyChunkSink& take, bool* complete = nullptr);

// Reads up to maxBytes of the decoded body into out. Returns false when the
// file cannot be opened, or when the body is encoded in a way we cannot undo.
// A body that decodes to fewer bytes than asked simply gives fewer.
bool ReadBody(const std::string& path, const FILE_BODY& body, size_t maxBytes,
              std::vector<uint8_t>& out);

// The same, on an already open descriptor (the caller keeps it).
bool ReadBodyFd(int fd, const FILE_BODY& body, size_t maxBytes, std::vector<uint8_t>& out);

}  // namespace vorlix
