/*
 * Builds the player's argument list from a PLAY_REQUEST and the component's stored settings, then
 * runs it. The player path comes first, then stream switches, drivers, threads, input, time range,
 * sync, picture and audio filters, volume, effect, colors, blocks, extra arguments and the window.
 * It always ends with -context and the number this object took from a process-wide counter at
 * construction. Run hands the list to Execute and reports 1 instead of its result when the stop
 * flag was set.
 */
#include "components/play_component.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "components/command_line.h"
#include "platform/c_format.h"

namespace vorlix {

namespace {

// Records carry 32 bits of context: a counter, unlike an address, never
// truncates into a clash or into 0.
int32_t NextContext()
{
    // Atomic so controls built on different threads still get distinct numbers; the first is 1.
    static std::atomic<int32_t> counter{0};
    return ++counter;
}

std::string AudioChain(const PLAY_REQUEST& request)
{
    std::string chain;
    char text[128];
    if (request.audioDelay > 0) {
        int d = request.audioDelay;
        // The same delay is repeated for six channels, e.g. 250 gives
        // adelay=250|250|250|250|250|250.
        std::snprintf(text, sizeof(text), "adelay=%d|%d|%d|%d|%d|%d", d, d, d, d, d, d);
        chain = text;
    }
    if (request.audioTrim > 0) {
        // Milliseconds become seconds, e.g. 1500 gives 1.5.
        const std::string trim = FormatC("atrim=%f", request.audioTrim * 0.001);
        // Filters are joined by commas, so a delay and a trim give "adelay=...,atrim=...".
        chain += chain.empty() ? trim : "," + trim;
    }
    return chain;
}

}  // namespace

CPlayComponent::CPlayComponent() : m_nContext(NextContext()) {}

int CPlayComponent::Init(const std::string& path, uint64_t hPlayWnd)
{
    SetPath(path);
    m_hPlayWnd = hPlayWnd;
    return 0;
}

std::vector<std::string> CPlayComponent::BuildCommandLine(const PLAY_REQUEST& r) const
{
    static const char* const SYNC_NAMES[] = {"video", "audio", "ext"};
    constexpr int32_t NO_STREAM = 0x40000000;
    CCommandLine line;
    line.AddOption(nullptr, "%s", m_strPath.c_str());
    // Bit 30 of a stream's flags drops that stream.
    if (r.videoFlags & NO_STREAM)
        line.AddArg("-vn");
    if (!m_strVideoDriver.empty())
        line.AddOption("-videodriver", "%s", m_strVideoDriver.c_str());
    if (r.audioFlags & NO_STREAM)
        line.AddArg("-an");
    if (!m_strAudioDriver.empty())
        line.AddOption("-audiodriver", "%s", m_strAudioDriver.c_str());
    if (m_nThreads > 0)
        line.AddOption("-threads", "%d", m_nThreads);
    if (!r.input.empty())
        line.AddOption(nullptr, "%s", r.input.c_str());
    if (r.start > 0)
        line.AddOption("-ss", "%s", FormatTimeArg(r.start).c_str());
    if (r.duration > 0)
        line.AddOption("-t", "%s", FormatTimeArg(r.duration).c_str());
    // Only 1 to 3 index SYNC_NAMES; any other value adds no option.
    if (r.sync >= 1 && r.sync <= 3)
        line.AddOption("-sync", "%s", SYNC_NAMES[r.sync - 1]);
    std::string videoChain = PictureFilterChain(r.rotate, r.hFlip, r.vFlip, r.gray, r.negate);
    if (!videoChain.empty())
        line.AddOption("-vf", "%s", videoChain.c_str());
    // A stored volume out of range must not make the player refuse its command line.
    const int32_t volume = std::clamp(m_nVolume, 0, 200);
    // Mute wins: it sends 0 whatever m_nVolume holds, and a volume of 100 adds no option.
    if (m_nMute)
        line.AddOption("-volume", "0");
    else if (volume != 100)
        line.AddOption("-volume", "%d", volume);
    if (m_nEffect >= 0)
        line.AddOption("-effect", "%d", m_nEffect);
    const std::pair<const char*, int32_t> colors[] = {{"-color1", m_nColor1}, {"-color2", m_nColor2},
                                                      {"-color3", m_nColor3}};
    for (const auto& [name, color] : colors) {
        // A color of 0 is treated as unset and adds no option.
        if (color != 0)
            line.AddOption(name, "%d", color);
    }
    if (m_nBlockSize > 0)
        line.AddOption("-blocksize", "%d", m_nBlockSize);
    // Here 0 is a value to pass, only negatives are left out, whereas a block size of 0 is left
    // out.
    if (m_nBlockSpace >= 0)
        line.AddOption("-blockspace", "%d", m_nBlockSpace);
    std::string audioChain = AudioChain(r);
    if (!audioChain.empty())
        line.AddOption("-af", "%s", audioChain.c_str());
    line.AddArgs(r.extra);
    if (m_hPlayWnd)
        line.AddOption("-playwindow", "%llu", static_cast<unsigned long long>(m_hPlayWnd));
    line.AddOption("-context", "%d", m_nContext);
    return line.Args();
}

int CPlayComponent::Run(const PLAY_REQUEST& request, const StopFlag* stopFlag)
{
    int result = Execute(BuildCommandLine(request), stopFlag);
    // A stopped run reports 1 even if Execute returned an error.
    return IsStopped(stopFlag) ? 1 : result;
}

}  // namespace vorlix
