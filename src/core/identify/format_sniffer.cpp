/*
 * Matches the first bytes of a file against each sniffer's signatures. The constructors fill a
 * list of offsets and byte strings, Match accepts when any one lies fully inside the bytes given
 * and equals them, and MatchFile reads the start of the file and calls Match. Sniffers whose test
 * is not a fixed string override Match and leave the list empty. Each sniffer answers only yes or
 * no for its own format, and some accept the same bytes, so the name a body gets depends on which
 * sniffer is asked first.
 */
#include "core/identify/format_sniffer.h"

#include <unistd.h>

#include <cstring>

#include "core/model/found_file.h"
#include "platform/file_body.h"

namespace vorlix {

void CFormatSniffer::AddSignature(int32_t offset, std::initializer_list<uint8_t> bytes)
{
    SIGNATURE signature{offset, static_cast<int32_t>(bytes.size()), {}};
    std::memcpy(signature.bytes, bytes.begin(), bytes.size());
    m_signatures.push_back(signature);
}

void CFormatSniffer::AddSignature(int32_t offset, const char* text)
{
    SIGNATURE signature{offset, static_cast<int32_t>(std::strlen(text)), {}};
    std::memcpy(signature.bytes, text, signature.length);
    m_signatures.push_back(signature);
}

int CFormatSniffer::Match(const uint8_t* bytes, int count) const
{
    // A signature reaching past count is skipped rather than compared with bytes outside the
    // buffer; the first full match wins.
    for (const SIGNATURE& s : m_signatures)
        if (count >= s.offset + s.length && std::memcmp(bytes + s.offset, s.bytes, s.length) == 0)
            return 0;
    return -1;
}

int CFormatSniffer::MatchFile(const std::string& path)
{
    int fd = OpenRegularFile(path);
    if (fd < 0)
        return -1;
    uint8_t buffer[SNIFF_BYTES] = {};
    ssize_t got = pread(fd, buffer, sizeof buffer, 0);
    close(fd);
    (void)got;  // judged on all 64 bytes, zero-filled past the end
    return Match(buffer, SNIFF_BYTES);
}

namespace {

bool Equals(const uint8_t* bytes, const char* text)
{
    // Compares as many bytes as the text has; callers check count first.
    return std::memcmp(bytes, text, std::strlen(text)) == 0;
}

// RIFF container of the given form type ("WAVE", "WEBP").
bool IsRiff(const uint8_t* bytes, int count, const char* form)
{
    // Bytes 4 to 7 are not checked, so any chunk size passes.
    return count >= 12 && Equals(bytes, "RIFF") && std::memcmp(bytes + 8, form, 4) == 0;
}

}  // namespace

CJpgSniffer::CJpgSniffer() : CFormatSniffer("jpg")
{
    // One four-byte signature per listed value of the fourth byte.
    for (uint8_t marker : {0xE0, 0xE1, 0xE2, 0xE3, 0xE8, 0xDB})
        AddSignature(0, {0xFF, 0xD8, 0xFF, marker});
}

CGifSniffer::CGifSniffer() : CFormatSniffer("gif") { AddSignature(0, "GIF8"); }

CPngSniffer::CPngSniffer() : CFormatSniffer("png")
{
    AddSignature(0, {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A});
}

CJp2Sniffer::CJp2Sniffer() : CFormatSniffer("jp2")
{
    AddSignature(0, {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20});
}

CBmpSniffer::CBmpSniffer() : CFormatSniffer("bmp") { AddSignature(0, "BM"); }

CIcoSniffer::CIcoSniffer() : CFormatSniffer("ico") { AddSignature(0, {0x00, 0x00, 0x01, 0x00}); }

CWebpSniffer::CWebpSniffer() : CFormatSniffer("webp") {}

int CWebpSniffer::Match(const uint8_t* bytes, int count) const
{
    return IsRiff(bytes, count, "WEBP") ? 0 : -1;
}

CSwfSniffer::CSwfSniffer() : CFormatSniffer("swf")
{
    AddSignature(0, "CWS");
    AddSignature(0, "FWS");
}

CFlvSniffer::CFlvSniffer() : CFormatSniffer("flv") { AddSignature(0, "FLV"); }

CMp4Sniffer::CMp4Sniffer() : CFormatSniffer("mp4") {}

int CMp4Sniffer::Match(const uint8_t* bytes, int count) const
{
    if (count < 12)
        return -1;
    static const char* const kBrands[] = {
        "3gp5", "dash", "avc1", "avc2", "isom", "mmp4", "mp41", "mp42", "mp71", "msnv", "ndas",
        "ndsc", "ndsh", "ndsm", "ndsp", "ndss", "ndxc", "ndxh", "ndxm", "ndxp", "ndxs"};
    // The first test needs the first three bytes zero and the fourth from a listed set, then
    // "ftyp" and a listed brand in bytes 8 to 11.
    bool boxSize = bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0 &&
                   (bytes[3] == 0x14 || bytes[3] == 0x18 || bytes[3] == 0x1C || bytes[3] == 0x20 ||
                    bytes[3] == 0x24);
    if (boxSize && Equals(bytes + 4, "ftyp"))
        for (const char* brand : kBrands)
            if (std::memcmp(bytes + 8, brand, 4) == 0)
                return 0;
    static const uint8_t kMsnv[16] = {'M', 'S', 'N', 'V', 0x01, 0x29, 0x00, 'F',
                                      'M', 'S', 'N', 'V', 'm',  'p',  '4',  '2'};
    // The second test ignores the first eight bytes and compares the next sixteen, so it needs 24
    // bytes.
    if (count >= 24 && std::memcmp(bytes + 8, kMsnv, sizeof kMsnv) == 0)
        return 0;
    return -1;
}

CWebmSniffer::CWebmSniffer() : CFormatSniffer("webm")
{
    // The same text is looked for at two offsets, and either match is enough.
    AddSignature(24, "webm");
    AddSignature(31, "webm");
}

CTsSniffer::CTsSniffer() : CFormatSniffer("ts")
{
    AddSignature(0, {0x47, 0x40, 0x11, 0x10, 0x00, 0x42, 0xF0, 0x25});
}

CM4vSniffer::CM4vSniffer() : CFormatSniffer("m4v")
{
    // These bytes also pass CMp4Sniffer's test, as 0x18 and 0x1C are among its accepted fourth
    // bytes and "mp42" is one of its brands.
    AddSignature(0, {0x00, 0x00, 0x00, 0x18, 'f', 't', 'y', 'p', 'm', 'p', '4', '2'});
    AddSignature(0, {0x00, 0x00, 0x00, 0x1C, 'f', 't', 'y', 'p', 'm', 'p', '4', '2'});
}

C3gpSniffer::C3gpSniffer() : CFormatSniffer("3gp")
{
    // Only three brand letters are compared, so any fourth letter matches.
    AddSignature(0, {0x00, 0x00, 0x00, 0x14, 'f', 't', 'y', 'p', '3', 'g', 'p'});
}

C3g2Sniffer::C3g2Sniffer() : CFormatSniffer("3g2")
{
    // The same bytes as the 3gp signature apart from the fourth.
    AddSignature(0, {0x00, 0x00, 0x00, 0x20, 'f', 't', 'y', 'p', '3', 'g', 'p'});
}

CMovSniffer::CMovSniffer() : CFormatSniffer("mov")
{
    static const char* const kBoxes[] = {"moov", "free", "mdat", "wide", "pnot", "skip"};
    // Six box names at offsets 0 and 4 make twelve text signatures, besides the fixed one below.
    for (int offset : {0, 4})
        for (const char* box : kBoxes)
            AddSignature(offset, box);
    AddSignature(0, {0x00, 0x00, 0x00, 0x14, 'f', 't', 'y', 'p', 'q', 't', ' ', ' '});
}

CWmvSniffer::CWmvSniffer() : CFormatSniffer("wmv")
{
    AddSignature(0, {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11});
}

CMpgSniffer::CMpgSniffer() : CFormatSniffer("mpg") { AddSignature(0, {0x00, 0x00, 0x01, 0xB3}); }

CVobSniffer::CVobSniffer() : CFormatSniffer("vob") { AddSignature(0, {0x00, 0x00, 0x01, 0xBA}); }

CRmSniffer::CRmSniffer() : CFormatSniffer("rm") { AddSignature(0, ".RMF"); }

CMp3Sniffer::CMp3Sniffer() : CFormatSniffer("mp3")
{
    AddSignature(0, "ID3");
    AddSignature(0, {0xFF, 0xF3, 0xC0, 0xC4, 0x64});
}

CM4aSniffer::CM4aSniffer() : CFormatSniffer("m4a")
{
    AddSignature(0, {0x00, 0x00, 0x00, 0x20, 'f', 't', 'y', 'p', 'M', '4', 'A', ' '});
}

CWavSniffer::CWavSniffer() : CFormatSniffer("wav") {}

int CWavSniffer::Match(const uint8_t* bytes, int count) const
{
    return IsRiff(bytes, count, "WAVE") ? 0 : -1;
}

CRaSniffer::CRaSniffer() : CFormatSniffer("ra")
{
    AddSignature(0, {0x2E, 0x72, 0x61, 0xFD, 0x00});
    AddSignature(0, {0x2E, 0x52, 0x4D, 0x46, 0x00, 0x00, 0x00, 0x12});
}

}  // namespace vorlix
