// Identify and its group drivers: which sniffers run, in which order.
#include <vector>

#include "core/identify/content_type.h"
#include "core/identify/format_sniffer.h"
#include "core/model/found_file.h"
#include "core/identify/modern_format_sniffer.h"

namespace vorlix {

namespace {

// One instance of a sniffer serves every file and thread: sniffers keep no
// state, and building their signature lists per file cost more than matching.
template <typename Sniffer>
const CFormatSniffer& Shared()
{
    static const Sniffer sniffer;
    return sniffer;
}

// Tries the sniffers of one group in order; the first match names the format.
template <typename... Sniffers>
int RunGroup(std::string& format, const uint8_t* bytes, int count)
{
    format.clear();
    for (const CFormatSniffer* sniffer : {&Shared<Sniffers>()...})
        if (sniffer->Match(bytes, count) == 0) {
            format = sniffer->Name();
            return 0;
        }
    return -1;
}

// Category and format from the content type the cache kept.
int IdentifyByContentType(CFoundFile& file, uint32_t mask)
{
    return ClassifyContentType(file.m_strContentType, mask, file.m_nCategory, file.m_strFormat);
}

}  // namespace

int CFoundFile::IdentifyImage(const uint8_t* bytes, int count, const StopFlag*)
{
    return RunGroup<CJpgSniffer, CGifSniffer, CPngSniffer, CJp2Sniffer, CBmpSniffer, CIcoSniffer,
                    CWebpSniffer>(m_strFormat, bytes, count);
}

int CFoundFile::IdentifyFlash(const uint8_t* bytes, int count, const StopFlag*)
{
    return RunGroup<CSwfSniffer>(m_strFormat, bytes, count);
}

int CFoundFile::IdentifyVideo(const uint8_t* bytes, int count, const StopFlag*)
{
    return RunGroup<CFlvSniffer, CMp4Sniffer, CWebmSniffer, CTsSniffer, CM4vSniffer, C3gpSniffer,
                    C3g2Sniffer, CMovSniffer, CWmvSniffer, CMpgSniffer, CVobSniffer, CRmSniffer>(
        m_strFormat, bytes, count);
}

int CFoundFile::IdentifyAudio(const uint8_t* bytes, int count, const StopFlag*)
{
    return RunGroup<CMp3Sniffer, CM4aSniffer, CWavSniffer, CRaSniffer>(m_strFormat, bytes, count);
}

int CFoundFile::Identify(uint32_t mask, const StopFlag* stopFlag, bool modernFormats)
{
    std::vector<uint8_t> head;
    if (!ReadBody(m_strPath, m_body, modernFormats ? MODERN_SNIFF_BYTES : SNIFF_BYTES, head))
        return modernFormats ? IdentifyByContentType(*this, mask) : -1;  // an encoding we cannot undo
    return IdentifyBytes(head.data(), static_cast<int>(head.size()), mask, stopFlag, modernFormats);
}

int CFoundFile::IdentifyBytes(const uint8_t* bytes, int count, uint32_t mask, const StopFlag* stopFlag,
                              bool modernFormats)
{
    // Bodies shorter than 64 bytes are never recognised by their bytes.
    if (count < SNIFF_BYTES)
        return modernFormats && count > 0 ? IdentifyByContentType(*this, mask) : -1;
    struct Group {
        uint32_t bit;
        int32_t category;
        int (CFoundFile::*run)(const uint8_t*, int, const StopFlag*);
    };
    static const Group kGroups[] = {
        {FIND_IMAGE, CATEGORY_IMAGE, &CFoundFile::IdentifyImage},
        {FIND_FLASH, CATEGORY_FLASH, &CFoundFile::IdentifyFlash},
        {FIND_VIDEO, CATEGORY_VIDEO, &CFoundFile::IdentifyVideo},
        {FIND_AUDIO, CATEGORY_AUDIO, &CFoundFile::IdentifyAudio},
    };
    for (const Group& group : kGroups) {
        if (!(mask & group.bit))
            continue;
        if ((this->*group.run)(bytes, SNIFF_BYTES, stopFlag) == 0 ||
            (modernFormats && IdentifyModernFormat(group.category, bytes, count, m_strFormat) == 0)) {
            m_nCategory = group.category;
            return 0;
        }
        if (IsStopped(stopFlag))
            return 1;
    }
    return modernFormats ? IdentifyByContentType(*this, mask) : -1;
}

}  // namespace vorlix
