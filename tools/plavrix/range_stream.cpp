/*
 * Registers a read-only "vorlix" stream protocol with mpv so its input comes through CRangeFile.
 * When mpv opens the one accepted URL, OpenFn creates the reader and hands it to mpv as the
 * cookie; the read, seek and size callbacks forward to it, and mpv's close callback deletes it.
 */
#include "range_stream.h"

#include <mpv/stream_cb.h>

#include "platform/range_file.h"

namespace vorlix {

const char* const RANGE_STREAM_URL = "vorlix://input";

namespace {

struct SOURCE {
    const std::string* path;
    const std::vector<BODY_RANGE>* ranges;
};

int64_t ReadFn(void* cookie, char* buffer, uint64_t size)
{
    return static_cast<CRangeFile*>(cookie)->Read(reinterpret_cast<uint8_t*>(buffer), static_cast<int64_t>(size));
}

int64_t SeekFn(void* cookie, int64_t offset)
{
    auto* file = static_cast<CRangeFile*>(cookie);
    // mpv expects the new position back on success and a negative error code on failure.
    return file->Seek(offset) ? offset : static_cast<int64_t>(MPV_ERROR_GENERIC);
}

int64_t SizeFn(void* cookie)
{
    return static_cast<CRangeFile*>(cookie)->Size();
}

void CloseFn(void* cookie)
{
    delete static_cast<CRangeFile*>(cookie);
}

int OpenFn(void* userData, char* uri, mpv_stream_cb_info* info)
{
    // Any other URI is refused, so the protocol opens only this session's input.
    if (std::string(uri) != RANGE_STREAM_URL)
        return MPV_ERROR_LOADING_FAILED;
    auto* source = static_cast<SOURCE*>(userData);
    auto* file = new CRangeFile;
    if (!file->Open(*source->path, *source->ranges)) {
        delete file;
        return MPV_ERROR_LOADING_FAILED;
    }
    info->cookie = file;
    info->read_fn = &ReadFn;
    info->seek_fn = &SeekFn;
    info->size_fn = &SizeFn;
    info->close_fn = &CloseFn;
    return 0;
}

}  // namespace

bool AddRangeStream(mpv_handle* mpv, const std::string& path, const std::vector<BODY_RANGE>& ranges)
{
    // mpv keeps this pointer after registration, so it must outlive the call; being static, each
    // later call overwrites the path and ranges that all registrations share.
    static SOURCE source;
    source = {&path, &ranges};
    return mpv_stream_cb_add_ro(mpv, "vorlix", &source, &OpenFn) >= 0;
}

}  // namespace vorlix
