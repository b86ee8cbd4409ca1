// core/identify: what a body is (sniffers, modern formats, content types,
// and the per-file step that looks through cache containers). Uses model,
// containers and platform.
//
// Recognition of a media format from the first bytes of a body: one small
// sniffer per format, holding byte signatures or a special test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorlix {

struct SIGNATURE {
    int32_t offset;
    int32_t length;  // 1 to 64
    uint8_t bytes[64];
};

class CFormatSniffer {
public:
    virtual ~CFormatSniffer() = default;
    // Reads up to 64 bytes of a file (zero-filled) and matches them.
    virtual int MatchFile(const std::string& path);
    // 0 on a match, -1 otherwise.
    virtual int Match(const uint8_t* bytes, int count) const;

    const std::string& Name() const { return m_strName; }

protected:
    explicit CFormatSniffer(const char* name) : m_strName(name) {}
    void AddSignature(int32_t offset, std::initializer_list<uint8_t> bytes);
    void AddSignature(int32_t offset, const char* text);

    std::string m_strName;
    std::vector<SIGNATURE> m_signatures;
};

#define VORLIX_SNIFFER(Class) \
    class Class : public CFormatSniffer { \
    public: \
        Class(); \
    };
#define VORLIX_SPECIAL_SNIFFER(Class) \
    class Class : public CFormatSniffer { \
    public: \
        Class(); \
        int Match(const uint8_t* bytes, int count) const override; \
    };

// Images
VORLIX_SNIFFER(CJpgSniffer)
VORLIX_SNIFFER(CGifSniffer)
VORLIX_SNIFFER(CPngSniffer)
VORLIX_SNIFFER(CJp2Sniffer)
VORLIX_SNIFFER(CBmpSniffer)
VORLIX_SNIFFER(CIcoSniffer)
VORLIX_SPECIAL_SNIFFER(CWebpSniffer)
// Flash
VORLIX_SNIFFER(CSwfSniffer)
// Video
VORLIX_SNIFFER(CFlvSniffer)
VORLIX_SPECIAL_SNIFFER(CMp4Sniffer)
VORLIX_SNIFFER(CWebmSniffer)
VORLIX_SNIFFER(CTsSniffer)
VORLIX_SNIFFER(CM4vSniffer)
VORLIX_SNIFFER(C3gpSniffer)
VORLIX_SNIFFER(C3g2Sniffer)
VORLIX_SNIFFER(CMovSniffer)
VORLIX_SNIFFER(CWmvSniffer)
VORLIX_SNIFFER(CMpgSniffer)
VORLIX_SNIFFER(CVobSniffer)
VORLIX_SNIFFER(CRmSniffer)
// Audio
VORLIX_SNIFFER(CMp3Sniffer)
VORLIX_SNIFFER(CM4aSniffer)
VORLIX_SPECIAL_SNIFFER(CWavSniffer)
VORLIX_SNIFFER(CRaSniffer)

#undef VORLIX_SNIFFER
#undef VORLIX_SPECIAL_SNIFFER

}  // namespace vorlix
