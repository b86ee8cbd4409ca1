// A byte stream on one file descriptor.
#pragma once

#include <string>
#include <sys/types.h>

#include "net/byte_stream.h"

namespace vorlix {

class CFileStream : public CByteStream {
public:
    CFileStream() = default;
    ~CFileStream() override;
    CFileStream(const CFileStream&) = delete;
    CFileStream& operator=(const CFileStream&) = delete;

    // Closes any file held, then opens `path` with open(2) flags and mode. 0, or -1.
    int Open(const std::string& path, int flags, mode_t mode = 0666);
    bool IsOpen() const { return m_fd >= 0; }

    // 1 when nothing was open, 0 closed, -1 when closing failed.
    int Close() override;
    int64_t GetSize() override;
    // Seeks to `size` and cuts the file there.
    int64_t SetSize(int64_t size) override;
    int64_t GetPosition() override;
    int64_t Seek(int64_t offset, int origin) override;
    int Read(void* buffer, uint32_t count, uint32_t* read) override;
    int Write(const void* buffer, uint32_t count, uint32_t* written) override;
    int Flush() override;

private:
    int m_fd = -1;
};

}  // namespace vorlix
