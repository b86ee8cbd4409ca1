/*
 * Opens media for libavformat so that every byte is read through the object's CRangeFile. Open
 * sets a deadline and opens the file over its byte ranges. It then builds a read-only AVIOContext
 * whose Read and Seek callbacks forward to that file, an interrupt callback that trips after the
 * deadline, and an io_open hook that refuses nested opens. The destructor closes the format
 * context and frees the I/O context and its buffer, so Format() is only usable while the object
 * lives.
 */
#include "components/media_input.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/mem.h>
}

namespace vorlix {

namespace {

constexpr int IO_BUFFER_SIZE = 64 * 1024;

int DenyNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    // Every nested open fails, so a demuxer that names other files or URLs cannot reach them.
    return AVERROR(EPERM);
}

}  // namespace

void StartWatchdog(unsigned seconds)
{
    // SIG_DFL makes the alarm end the process rather than run a handler set elsewhere.
    std::signal(SIGALRM, SIG_DFL);
    alarm(seconds);
}

CMediaInput::~CMediaInput()
{
    if (m_pFormat)
        avformat_close_input(&m_pFormat);
    if (m_pIO) {
        av_freep(&m_pIO->buffer);
        avio_context_free(&m_pIO);
    }
}

bool CMediaInput::Open(const std::string& path, const std::vector<BODY_RANGE>& ranges, std::chrono::seconds timeout,
                       bool readStreamInfo, std::string& error)
{
    m_deadline = std::chrono::steady_clock::now() + timeout;
    if (!m_file.Open(path, ranges)) {
        error = "cannot open " + path + " or it holds no data";
        return false;
    }

    auto* buffer = static_cast<uint8_t*>(av_malloc(IO_BUFFER_SIZE));
    m_pIO = buffer ? avio_alloc_context(buffer, IO_BUFFER_SIZE, 0, this, &Read, nullptr, &Seek) : nullptr;
    m_pFormat = avformat_alloc_context();
    if (!m_pIO || !m_pFormat) {
        // Once avio_alloc_context succeeded the buffer belongs to m_pIO and the destructor frees
        // it; only when it failed is the buffer freed here.
        if (!m_pIO)
            av_free(buffer);
        error = "out of memory";
        return false;
    }
    m_pFormat->pb = m_pIO;
    // Tells avformat_close_input to leave pb alone, so the destructor frees m_pIO itself.
    m_pFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
    m_pFormat->interrupt_callback = {&Interrupt, this};
    m_pFormat->io_open = &DenyNestedOpen;
    int rc = avformat_open_input(&m_pFormat, path.c_str(), nullptr, nullptr);
    if (rc < 0) {
        // avformat_open_input frees the context on failure.
        error = "not a media file we can read";
        return false;
    }
    if (readStreamInfo && !ReadStreamInfo()) {
        error = "cannot read the stream information";
        return false;
    }
    return true;
}

bool CMediaInput::ReadStreamInfo()
{
    // The few frames decoded here come sooner from one thread than from a pool.
    std::vector<AVDictionary*> options(m_pFormat->nb_streams, nullptr);
    for (AVDictionary*& o : options)
        av_dict_set(&o, "threads", "1", 0);
    bool ok = avformat_find_stream_info(m_pFormat, options.empty() ? nullptr : options.data()) >= 0;
    for (AVDictionary*& o : options)
        av_dict_free(&o);
    return ok;
}

int CMediaInput::Read(void* opaque, uint8_t* buffer, int size)
{
    int64_t n = static_cast<CMediaInput*>(opaque)->m_file.Read(buffer, size);
    // avio wants AVERROR_EOF at the end of data, not 0, and a negative count becomes EIO.
    return n < 0 ? AVERROR(EIO) : n == 0 ? AVERROR_EOF : static_cast<int>(n);
}

int64_t CMediaInput::Seek(void* opaque, int64_t offset, int whence)
{
    CRangeFile& file = static_cast<CMediaInput*>(opaque)->m_file;
    // The force flag is dropped so the remaining value can be matched against the seek modes.
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE)
        return file.Size();
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)
        return AVERROR(EINVAL);
    int64_t base = whence == SEEK_CUR ? file.Position() : whence == SEEK_END ? file.Size() : 0;
    // Guards the addition, e.g. SEEK_END with offset INT64_MAX on a nonempty file fails instead of
    // overflowing.
    if (offset > INT64_MAX - base || !file.Seek(base + offset))
        return AVERROR(EINVAL);
    return file.Position();
}

int CMediaInput::Interrupt(void* opaque)
{
    return std::chrono::steady_clock::now() > static_cast<CMediaInput*>(opaque)->m_deadline ? 1 : 0;
}

}  // namespace vorlix
