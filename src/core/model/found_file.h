// core/model: the found-file record and its media details; the vocabulary
// every other part of the core speaks. Uses imaging and platform only.
//
// One media file found in a cache, its media category and extraction state.
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "core/model/media_info.h"
#include "imaging/compact_image.h"
#include "imaging/image.h"
#include "platform/file_body.h"

namespace vorlix {

enum : int32_t {
    CATEGORY_NONE = 0,
    CATEGORY_IMAGE = 1,
    CATEGORY_VIDEO = 2,
    CATEGORY_AUDIO = 3,
    CATEGORY_FLASH = 4,
};

enum : uint32_t {
    FIND_IMAGE = 1,
    FIND_VIDEO = 2,
    FIND_AUDIO = 4,
    FIND_FLASH = 8,
    FIND_ALL = FIND_IMAGE | FIND_VIDEO | FIND_AUDIO | FIND_FLASH,
};

constexpr uint32_t CategoryMask(int32_t category) { return category > 0 ? 1u << (category - 1) : 0; }

enum : uint16_t {
    STATE_INFO_BUSY = 0x0001,
    STATE_THUMB_BUSY = 0x0002,
    STATE_INFO_DONE = 0x0100,
    STATE_THUMB_DONE = 0x0200,
};

// Where the media body lives: a plain file, or an entry of a browser's cache.
enum class ContainerKind { Plain, ChromiumSimple, ChromiumBlock, FirefoxCache2 };

// Stop flag values written by the owner of a worker.
enum : int32_t { STOP_NONE = 0, STOP_REQUESTED = 2, STOP_CLOSING = 3 };
using StopFlag = std::atomic<int32_t>;

inline bool IsStopped(const StopFlag* stopFlag)
{
    return stopFlag && stopFlag->load(std::memory_order_relaxed) != 0;
}

constexpr int SNIFF_BYTES = 64;

// Body bytes a cache stored past the first gap: `at` in the response, kept at
// `offset` of the cache file.
struct STORED_PART {
    int64_t at;
    int64_t offset;
    int64_t length;
};

// Response bytes [first, first + length) that a cache stored.
struct RESPONSE_SPAN {
    int64_t first;
    int64_t length;
    bool operator==(const RESPONSE_SPAN&) const = default;
};

class CFoundFile {
public:
    CFoundFile();
    virtual ~CFoundFile();
    CFoundFile(const CFoundFile&) = delete;
    CFoundFile& operator=(const CFoundFile&) = delete;

    // Sets m_nCategory and m_strFormat from the first 64 bytes of the body.
    // 0 recognised, -1 not, 1 stopped after a group failed.
    int Identify(uint32_t mask, const StopFlag* stopFlag, bool modernFormats = false);
    // Identification of bytes already read; `count` is what the file gave.
    int IdentifyBytes(const uint8_t* bytes, int count, uint32_t mask, const StopFlag* stopFlag,
                      bool modernFormats = false);

    int IdentifyImage(const uint8_t* bytes, int count, const StopFlag* stopFlag);
    int IdentifyFlash(const uint8_t* bytes, int count, const StopFlag* stopFlag);
    int IdentifyVideo(const uint8_t* bytes, int count, const StopFlag* stopFlag);
    int IdentifyAudio(const uint8_t* bytes, int count, const StopFlag* stopFlag);

    // The file-name part of m_strPath.
    std::string FileName() const;
    bool HasThumbnail() const { return m_thumbnail.IsValid() || m_compactThumbnail.IsValid(); }

    // The cache kept the whole body: nothing lies past a gap and the stored
    // bytes are not fewer than the response named. A plain file is whole.
    bool IsBodyComplete() const;
    // Where the stored bytes lie in the response, adjacent parts joined.
    std::vector<RESPONSE_SPAN> StoredSpans() const;

    std::string m_strPath;
    // The cache folder whose walk found the file: Delete acts only inside it.
    std::string m_strScanFolder;
    int32_t m_nCategory = CATEGORY_NONE;
    std::string m_strFormat;
    std::string m_strTitle;
    int64_t m_nSize = -1;  // of the body
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int64_t m_timeModified = 0;  // seconds since 1970
    CMediaInfo m_mediaInfo;
    CImage m_thumbnail;
    // Lists of the window keep their thumbnails compact here instead (a
    // fifth of the bytes); m_thumbnail is empty then.
    CCompactImage m_compactThumbnail;
    uint16_t m_wState = 0;

    // Inside a cache container: what the cache kept about the response.
    ContainerKind m_container = ContainerKind::Plain;
    std::string m_strUrl;
    std::string m_strContentType;
    FILE_BODY m_body;  // whole file for plain files
    int64_t m_nStoredTotal = 0;  // every stored body byte, also those past a gap
    // The whole body's length as the response named it (Content-Range total,
    // else Content-Length), in stored bytes like m_body; -1 unknown.
    int64_t m_nFullSize = -1;
    std::vector<STORED_PART> m_pastGap;
    // m_nSize still counts the encoded bytes: the body is decoded once to
    // learn what Save writes when its details are read.
    bool m_bEncodedSize = false;
};

}  // namespace vorlix
