#include "components/media_input.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

namespace vorlix {

namespace {

constexpr int IO_BUFFER_SIZE = 64 * 1024;

bool ParseNumber(const std::string& text, int64_t& value)
{
    if (text.empty() || text.size() > 18)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

int DenyNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

}  // namespace

bool ParseRanges(const std::string& text, std::vector<BODY_RANGE>& ranges)
{
    ranges.clear();
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t colon = item.find(':');
        BODY_RANGE range{};
        if (colon == std::string::npos || !ParseNumber(item.substr(0, colon), range.offset) ||
            !ParseNumber(item.substr(colon + 1), range.length))
            return false;
        ranges.push_back(range);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return !ranges.empty();
}

void StartWatchdog(unsigned seconds)
{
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
    if (m_fd >= 0)
        close(m_fd);
}

bool CMediaInput::Open(const std::string& path, const std::vector<BODY_RANGE>& ranges, std::chrono::seconds timeout,
                       bool readStreamInfo, std::string& error)
{
    m_deadline = std::chrono::steady_clock::now() + timeout;
    m_fd = OpenRegularFile(path);
    struct stat st;
    if (m_fd < 0 || fstat(m_fd, &st) != 0) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<BODY_RANGE> wanted = ranges;
    if (wanted.empty())
        wanted.push_back({0, st.st_size});
    for (const BODY_RANGE& r : wanted) {
        if (r.offset >= st.st_size || r.length <= 0)
            continue;
        BODY_RANGE clipped{r.offset, std::min<int64_t>(r.length, st.st_size - r.offset)};
        m_ranges.push_back(clipped);
        m_nSize += clipped.length;
    }
    if (m_nSize == 0) {
        error = "no data to read";
        return false;
    }

    auto* buffer = static_cast<uint8_t*>(av_malloc(IO_BUFFER_SIZE));
    m_pIO = buffer ? avio_alloc_context(buffer, IO_BUFFER_SIZE, 0, this, &Read, nullptr, &Seek) : nullptr;
    m_pFormat = avformat_alloc_context();
    if (!m_pIO || !m_pFormat) {
        if (!m_pIO)
            av_free(buffer);
        error = "out of memory";
        return false;
    }
    m_pFormat->pb = m_pIO;
    m_pFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
    m_pFormat->interrupt_callback = {&Interrupt, this};
    m_pFormat->io_open = &DenyNestedOpen;
    int rc = avformat_open_input(&m_pFormat, path.c_str(), nullptr, nullptr);
    if (rc < 0) {
        // avformat_open_input frees the context on failure.
        error = "not a media file we can read";
        return false;
    }
    if (readStreamInfo && avformat_find_stream_info(m_pFormat, nullptr) < 0) {
        error = "cannot read the stream information";
        return false;
    }
    return true;
}

int CMediaInput::Read(void* opaque, uint8_t* buffer, int size)
{
    auto* self = static_cast<CMediaInput*>(opaque);
    int64_t skip = self->m_nPosition;
    int done = 0;
    for (const BODY_RANGE& r : self->m_ranges) {
        if (done == size)
            break;
        if (skip >= r.length) {
            skip -= r.length;
            continue;
        }
        int64_t want = std::min<int64_t>(size - done, r.length - skip);
        ssize_t n = pread(self->m_fd, buffer + done, static_cast<size_t>(want), r.offset + skip);
        if (n < 0)
            return AVERROR(EIO);
        done += static_cast<int>(n);
        if (n < want)
            break;  // the file shrank under us: what there is, is all
        skip = 0;
    }
    self->m_nPosition += done;
    return done > 0 ? done : AVERROR_EOF;
}

int64_t CMediaInput::Seek(void* opaque, int64_t offset, int whence)
{
    auto* self = static_cast<CMediaInput*>(opaque);
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE)
        return self->m_nSize;
    int64_t base = whence == SEEK_CUR ? self->m_nPosition : whence == SEEK_END ? self->m_nSize : 0;
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)
        return AVERROR(EINVAL);
    if (offset > INT64_MAX - base || base + offset < 0)
        return AVERROR(EINVAL);
    self->m_nPosition = base + offset;
    return self->m_nPosition;
}

int CMediaInput::Interrupt(void* opaque)
{
    return std::chrono::steady_clock::now() > static_cast<CMediaInput*>(opaque)->m_deadline ? 1 : 0;
}

}  // namespace vorlix
