#include "core/identify/modern_format_sniffer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/model/found_file.h"

namespace vorlix {

namespace {

bool At(const uint8_t* bytes, int count, int offset, const char* text)
{
    int length = static_cast<int>(std::strlen(text));
    return count >= offset + length && std::memcmp(bytes + offset, text, length) == 0;
}

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

bool IsOneOf(const uint8_t* brand, std::initializer_list<const char*> brands)
{
    for (const char* name : brands)
        if (std::memcmp(brand, name, 4) == 0)
            return true;
    return false;
}

// An ISO base media "ftyp" box at 0 whose major brand is one of `brands`, or
// is the generic image brand with one of `brands` among the compatible ones
// (a video that merely lists an image brand stays a video).
bool HasBrand(const uint8_t* bytes, int count, std::initializer_list<const char*> brands)
{
    if (count < 16 || !At(bytes, count, 4, "ftyp"))
        return false;
    if (IsOneOf(bytes + 8, brands))
        return true;
    if (!IsOneOf(bytes + 8, {"mif1", "msf1"}))
        return false;
    int boxEnd = static_cast<int>(std::min<uint32_t>(Be32(bytes), static_cast<uint32_t>(count)));
    for (int at = 16; at + 4 <= boxEnd; at += 4)  // after major brand and minor version
        if (IsOneOf(bytes + at, brands))
            return true;
    return false;
}

}  // namespace

CAvifSniffer::CAvifSniffer() : CFormatSniffer("avif") {}

int CAvifSniffer::Match(const uint8_t* bytes, int count) const
{
    return HasBrand(bytes, count, {"avif", "avis"}) ? 0 : -1;
}

CHeicSniffer::CHeicSniffer() : CFormatSniffer("heic") {}

int CHeicSniffer::Match(const uint8_t* bytes, int count) const
{
    return HasBrand(bytes, count, {"heic", "heix", "heim", "heis", "hevc", "hevx", "hevm", "hevs"})
               ? 0
               : -1;
}

CMkvSniffer::CMkvSniffer() : CFormatSniffer("mkv") {}

int CMkvSniffer::Match(const uint8_t* bytes, int count) const
{
    static const uint8_t kEbml[4] = {0x1A, 0x45, 0xDF, 0xA3};
    return count >= 4 && std::memcmp(bytes, kEbml, 4) == 0 ? 0 : -1;
}

CM4sSniffer::CM4sSniffer() : CFormatSniffer("m4s") {}

int CM4sSniffer::Match(const uint8_t* bytes, int count) const
{
    if (count < 8 || Be32(bytes) < 8)
        return -1;
    return At(bytes, count, 4, "styp") || At(bytes, count, 4, "moof") ? 0 : -1;
}

CTsPacketSniffer::CTsPacketSniffer() : CFormatSniffer("ts") {}

int CTsPacketSniffer::Match(const uint8_t* bytes, int count) const
{
    return count > 188 && bytes[0] == 0x47 && bytes[188] == 0x47 ? 0 : -1;
}

CMpegAudioSniffer::CMpegAudioSniffer() : CFormatSniffer("mp3") {}

// An MPEG audio frame header: 11 sync bits, a version and layer that are not
// reserved, a bit rate that is not "bad" and a known sampling rate.
int CMpegAudioSniffer::Match(const uint8_t* bytes, int count) const
{
    if (count < 4 || bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0)
        return -1;
    int version = (bytes[1] >> 3) & 3, layer = (bytes[1] >> 1) & 3;
    int bitRate = bytes[2] >> 4, sampleRate = (bytes[2] >> 2) & 3;
    return version != 1 && layer != 0 && bitRate != 15 && sampleRate != 3 ? 0 : -1;
}

CAdtsSniffer::CAdtsSniffer() : CFormatSniffer("aac") {}

// ADTS: 12 sync bits, layer 0, a sampling-frequency index below 13.
int CAdtsSniffer::Match(const uint8_t* bytes, int count) const
{
    if (count < 7 || bytes[0] != 0xFF || (bytes[1] & 0xF6) != 0xF0)
        return -1;
    return ((bytes[2] >> 2) & 0x0F) < 13 ? 0 : -1;
}

COpusSniffer::COpusSniffer() : CFormatSniffer("opus") {}

// The first Ogg page's packet starts at 28 when it has one segment.
int COpusSniffer::Match(const uint8_t* bytes, int count) const
{
    return At(bytes, count, 0, "OggS") && At(bytes, count, 28, "OpusHead") ? 0 : -1;
}

COggSniffer::COggSniffer() : CFormatSniffer("ogg") {}

int COggSniffer::Match(const uint8_t* bytes, int count) const
{
    return At(bytes, count, 0, "OggS") ? 0 : -1;
}

CFlacSniffer::CFlacSniffer() : CFormatSniffer("flac") {}

int CFlacSniffer::Match(const uint8_t* bytes, int count) const
{
    return At(bytes, count, 0, "fLaC") ? 0 : -1;
}

int IdentifyModernFormat(int32_t category, const uint8_t* bytes, int count, std::string& format)
{
    // Sniffers keep no state: one set serves every thread.
    static CAvifSniffer avif;
    static CHeicSniffer heic;
    static CMkvSniffer mkv;
    static CM4sSniffer m4s;
    static CTsPacketSniffer ts;
    static CMpegAudioSniffer mp3;
    static CAdtsSniffer aac;
    static COpusSniffer opus;
    static COggSniffer ogg;
    static CFlacSniffer flac;
    static const std::vector<CFormatSniffer*> kGroups[] = {
        {}, {&avif, &heic}, {&mkv, &m4s, &ts}, {&mp3, &aac, &opus, &ogg, &flac}, {}};
    if (category < CATEGORY_IMAGE || category > CATEGORY_FLASH)
        return -1;
    for (CFormatSniffer* sniffer : kGroups[category])
        if (sniffer->Match(bytes, count) == 0) {
            format = sniffer->Name();
            return 0;
        }
    return -1;
}

}  // namespace vorlix
