// Opening an untrusted media file for the tools (never for the program
// itself): read through our own I/O so that only regular files are read,
// optionally as the concatenation of byte ranges ("-range OFF:LEN,..."), with
// a deadline on everything libavformat does and no nested opens (a playlist
// cannot make us read other files or the network).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/range_file.h"

struct AVFormatContext;
struct AVIOContext;

namespace vorlix {

// Ends the process (SIGALRM) when it is still running after `seconds`.
void StartWatchdog(unsigned seconds);

class CMediaInput {
public:
    CMediaInput() = default;
    ~CMediaInput();
    CMediaInput(const CMediaInput&) = delete;
    CMediaInput& operator=(const CMediaInput&) = delete;

    // Opens and reads the stream information. On failure returns false with
    // a message in `error`. Ranges reaching past the end of the file are
    // cut short; an empty list means the whole file.
    bool Open(const std::string& path, const std::vector<BODY_RANGE>& ranges, std::chrono::seconds timeout,
              bool readStreamInfo, std::string& error);

    // Reads the stream information an Open without it left out; false on failure.
    bool ReadStreamInfo();

    AVFormatContext* Format() const { return m_pFormat; }
    int64_t Size() const { return m_file.Size(); }

private:
    static int Read(void* opaque, uint8_t* buffer, int size);
    static int64_t Seek(void* opaque, int64_t offset, int whence);
    static int Interrupt(void* opaque);

    CRangeFile m_file;
    std::chrono::steady_clock::time_point m_deadline;
    AVIOContext* m_pIO = nullptr;
    AVFormatContext* m_pFormat = nullptr;
};

}  // namespace vorlix
