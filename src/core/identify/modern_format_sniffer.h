// Formats the web uses today beyond the classic 24: tried after the classic
// sniffers of a group have failed, when modern formats are switched on. They
// may look past the first 64 bytes (MODERN_SNIFF_BYTES of the body are read).
#pragma once

#include <cstdint>
#include <string>

#include "core/identify/format_sniffer.h"

namespace vorlix {

constexpr int MODERN_SNIFF_BYTES = 256;

#define VORLIX_MODERN_SNIFFER(Class) \
    class Class : public CFormatSniffer { \
    public: \
        Class(); \
        int Match(const uint8_t* bytes, int count) const override; \
    };

// Images
VORLIX_MODERN_SNIFFER(CAvifSniffer)
VORLIX_MODERN_SNIFFER(CHeicSniffer)
// Video
VORLIX_MODERN_SNIFFER(CMkvSniffer)
VORLIX_MODERN_SNIFFER(CM4sSniffer)
VORLIX_MODERN_SNIFFER(CTsPacketSniffer)
// Audio
VORLIX_MODERN_SNIFFER(CMpegAudioSniffer)
VORLIX_MODERN_SNIFFER(CAdtsSniffer)
VORLIX_MODERN_SNIFFER(COpusSniffer)
VORLIX_MODERN_SNIFFER(COggSniffer)
VORLIX_MODERN_SNIFFER(CFlacSniffer)

#undef VORLIX_MODERN_SNIFFER

// Runs the modern sniffers of one category's group; 0 and the format name on
// a match, -1 otherwise (format untouched).
int IdentifyModernFormat(int32_t category, const uint8_t* bytes, int count, std::string& format);

}  // namespace vorlix
