// A stream of bytes the HTTP client writes into.
#pragma once

#include <cstdint>

namespace vorlix {

class CByteStream {
public:
    virtual ~CByteStream() = default;

    virtual int Close() = 0;
    // -1 on error.
    virtual int64_t GetSize() = 0;
    // Returns the new position, or -1.
    virtual int64_t SetSize(int64_t size) = 0;
    virtual int64_t GetPosition() = 0;
    // Origin 0 = start, 1 = current, 2 = end. The new position, or -1.
    virtual int64_t Seek(int64_t offset, int origin) = 0;
    // 0 when bytes were read, 1 at the end of the data, -1 on error.
    virtual int Read(void* buffer, uint32_t count, uint32_t* read) = 0;
    // Writing at an offset without moving the position; not every stream can.
    virtual int WriteAt(const void* /*buffer*/, uint32_t /*count*/, uint32_t* /*written*/, int64_t /*offset*/)
    {
        return -1;
    }
    // 0, or -1 (a short write is an error).
    virtual int Write(const void* buffer, uint32_t count, uint32_t* written) = 0;
    virtual int Flush() = 0;
};

}  // namespace vorlix
