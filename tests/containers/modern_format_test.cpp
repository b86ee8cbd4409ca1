// Identification with modern formats on: the extra sniffers after the
// classic ones of each group, then the content type the cache kept.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/identify/content_type.h"
#include "core/model/found_file.h"
#include "core/identify/modern_format_sniffer.h"

namespace vorlix {
namespace {

std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> head, size_t size = MODERN_SNIFF_BYTES)
{
    std::vector<uint8_t> bytes(size, 0xAA);
    std::copy(head.begin(), head.end(), bytes.begin());
    return bytes;
}

std::vector<uint8_t> Text(const char* text, size_t at = 0, std::vector<uint8_t> bytes = Bytes({}))
{
    std::memcpy(bytes.data() + at, text, std::strlen(text));
    return bytes;
}

std::vector<uint8_t> Ftyp(const char* major, const char* compatible = "mif1")
{
    auto bytes = Bytes({0, 0, 0, 0x18, 'f', 't', 'y', 'p'});
    std::memcpy(bytes.data() + 8, major, 4);
    std::memset(bytes.data() + 12, 0, 4);
    std::memcpy(bytes.data() + 16, compatible, 4);
    return bytes;
}

struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string contentType;
    uint32_t mask;
    int32_t category;  // CATEGORY_NONE: not recognised
    const char* format;
    bool classic;  // recognised the same way with modern formats off
};

std::vector<Case> Cases()
{
    auto ts = Bytes({0x47, 0x40, 0x00, 0x10});
    ts[188] = 0x47;
    auto tsShort = Bytes({0x47, 0x40, 0x00, 0x10}, 188);
    return {
        {"avif major brand", Ftyp("avif"), "", FIND_ALL, CATEGORY_IMAGE, "avif", false},
        {"avif compatible brand", Ftyp("mif1", "avif"), "", FIND_ALL, CATEGORY_IMAGE, "avif", false},
        {"heic", Ftyp("heic"), "", FIND_ALL, CATEGORY_IMAGE, "heic", false},
        {"mp4 brand stays mp4", Ftyp("isom", "avif"), "", FIND_ALL, CATEGORY_VIDEO, "mp4", true},
        {"matroska", Bytes({0x1A, 0x45, 0xDF, 0xA3, 0x9F}), "", FIND_ALL, CATEGORY_VIDEO, "mkv", false},
        {"webm stays webm", Text("webm", 31, Bytes({0x1A, 0x45, 0xDF, 0xA3})), "", FIND_ALL, CATEGORY_VIDEO,
         "webm", true},
        {"m4s styp", Text("styp", 4, Bytes({0, 0, 0, 0x18})), "", FIND_ALL, CATEGORY_VIDEO, "m4s", false},
        {"m4s moof", Text("moof", 4, Bytes({0, 0, 0x02, 0x00})), "", FIND_ALL, CATEGORY_VIDEO, "m4s", false},
        {"m4s needs a box size", Text("moof", 4, Bytes({0, 0, 0, 0})), "", FIND_ALL, CATEGORY_NONE, "", false},
        {"any MPEG-TS", ts, "", FIND_ALL, CATEGORY_VIDEO, "ts", false},
        {"MPEG-TS needs its second packet", tsShort, "", FIND_ALL, CATEGORY_NONE, "", false},
        {"mp3 frame without ID3", Bytes({0xFF, 0xFB, 0x90, 0x64}), "", FIND_ALL, CATEGORY_AUDIO, "mp3", false},
        {"mpeg frame with bad bit rate", Bytes({0xFF, 0xFB, 0xF0, 0x64}), "", FIND_ALL, CATEGORY_NONE, "", false},
        {"jpeg start is no frame", Bytes({0xFF, 0xD8, 0xFF, 0xEE}), "", FIND_ALL, CATEGORY_NONE, "", false},
        {"aac adts", Bytes({0xFF, 0xF1, 0x50, 0x80}), "", FIND_ALL, CATEGORY_AUDIO, "aac", false},
        {"opus", Text("OpusHead", 28, Text("OggS")), "", FIND_ALL, CATEGORY_AUDIO, "opus", false},
        {"vorbis", Text("\x01vorbis", 28, Text("OggS")), "", FIND_ALL, CATEGORY_AUDIO, "ogg", false},
        {"flac", Text("fLaC"), "", FIND_ALL, CATEGORY_AUDIO, "flac", false},
        {"audio sniffers need audio in the mask", Text("fLaC"), "", FIND_VIDEO, CATEGORY_NONE, "", false},
        {"content type when no sniffer knows", Bytes({}), "image/svg+xml", FIND_ALL, CATEGORY_IMAGE, "svg", false},
        {"content type video/mp2t", Bytes({}), "video/mp2t", FIND_ALL, CATEGORY_VIDEO, "ts", false},
        {"content type audio/mpeg", Bytes({}), "audio/mpeg", FIND_ALL, CATEGORY_AUDIO, "mp3", false},
        {"content type of flash", Bytes({}), "application/x-shockwave-flash", FIND_ALL, CATEGORY_FLASH, "swf",
         false},
        {"content type outside the mask", Bytes({}), "audio/mpeg", FIND_IMAGE, CATEGORY_NONE, "", false},
        {"text is not media", Bytes({}), "text/html", FIND_ALL, CATEGORY_NONE, "", false},
        {"sniffers before the content type", Text("GIF89a"), "image/png", FIND_ALL, CATEGORY_IMAGE, "gif", true},
        {"short body by its content type", Bytes({'G', 'I', 'F'}, 40), "image/gif", FIND_ALL, CATEGORY_IMAGE,
         "gif", false},
        {"unknown subtype made a file extension", Bytes({}), "video/x-ms-asf+xml", FIND_ALL, CATEGORY_VIDEO,
         "msasf", false},
    };
}

TEST(ModernFormats, IdentifyBytesAndContentTypes)
{
    for (const Case& c : Cases()) {
        CFoundFile file;
        file.m_strContentType = c.contentType;
        int result = file.IdentifyBytes(c.bytes.data(), static_cast<int>(c.bytes.size()), c.mask, nullptr, true);
        EXPECT_EQ(result, c.category == CATEGORY_NONE ? -1 : 0) << c.what;
        EXPECT_EQ(file.m_nCategory, c.category) << c.what;
        EXPECT_EQ(file.m_strFormat, c.format) << c.what;
    }
}

TEST(ModernFormats, OffMeansTheClassicFormatsOnly)
{
    for (const Case& c : Cases()) {
        CFoundFile file;
        file.m_strContentType = c.contentType;
        int result = file.IdentifyBytes(c.bytes.data(), static_cast<int>(c.bytes.size()), c.mask, nullptr, false);
        EXPECT_EQ(result, c.classic ? 0 : -1) << c.what;
        if (c.classic) {
            EXPECT_EQ(file.m_strFormat, c.format) << c.what;
        }
    }
}

}  // namespace
}  // namespace vorlix
