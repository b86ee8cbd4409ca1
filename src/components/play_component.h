// The player tool: its options, one file's request and its command line.
#pragma once

#include <cstdint>
#include <string>

#include "components/component.h"

namespace vorlix {

struct PLAY_REQUEST {
    int32_t videoFlags = 0;  // bit 30: no video
    std::string input;
    int32_t start = 0;      // ms
    int32_t duration = -1;  // ms
    int32_t sync = 0;       // 1 video, 2 audio, 3 external clock
    int32_t rotate = 0, hFlip = 0, vFlip = 0, gray = 0, negate = 0;
    int32_t audioFlags = 0;  // bit 30: no audio
    int32_t audioDelay = 0;  // ms
    int32_t audioTrim = 0;   // ms
    std::vector<std::string> extra;
};

class CPlayComponent : public CComponent {
public:
    CPlayComponent();

    virtual int Init(const std::string& path, uint64_t hPlayWnd);
    std::vector<std::string> BuildCommandLine(const PLAY_REQUEST& request) const;
    // Plays to the end, or until the stop flag ends it. 1 when a stop was asked.
    virtual int Run(const PLAY_REQUEST& request, const StopFlag* stopFlag);

    // The value given with "-context": names this control in the records.
    int32_t Context() const { return m_nContext; }

    int32_t m_nThreads = 0;
    std::string m_strVideoDriver = "windib";
    std::string m_strAudioDriver = "waveout";
    int32_t m_nVolume = 100;  // percent, 0..200
    int32_t m_nMute = 0;
    int32_t m_nEffect = 0;
    int32_t m_nColor1 = 0, m_nColor2 = 0, m_nColor3 = 0;  // 0x00BBGGRR
    int32_t m_nBlockSize = 0;
    int32_t m_nBlockSpace = -1;
    uint64_t m_hPlayWnd = 0;
    uint64_t m_hPlayerWnd = 0;

private:
    int32_t m_nContext;
};

}  // namespace vorlix
