// One file played with libmpv, reported to the program's play window and
// driven by its commands.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "components/player_protocol.h"
#include "notify_queue.h"
#include "player_arguments.h"
#include "video_window.h"

struct mpv_handle;
struct mpv_event;

namespace vorlix {

class CPlaybackSession {
public:
    explicit CPlaybackSession(const PLAYER_ARGS& args);
    ~CPlaybackSession();
    CPlaybackSession(const CPlaybackSession&) = delete;
    CPlaybackSession& operator=(const CPlaybackSession&) = delete;

    // Plays to the end or to a stop: 0, or 1 when the file could not be
    // played or the program went away.
    int Run();

private:
    bool Start(std::string& error);
    std::string VisualisationGraph() const;
    // False when the event ends the session; `code` is then the exit code.
    bool HandleEvent(const mpv_event& event, int& code);
    void OnFileLoaded();
    void SendProgress();
    void PostInput();
    // Queued for the play window, which may be busy for a while.
    void Notify(PLAYER_NOTIFY& notify);
    int64_t OnCommand(const COPYDATA_RECORD& record);
    double GetDouble(const char* name, double fallback) const;
    int64_t GetInt(const char* name) const;
    std::string GetString(const char* name) const;
    void FillStatus(STATUS_BLOCK& status) const;

    const PLAYER_ARGS& m_args;
    mpv_handle* m_pMpv = nullptr;
    CVideoWindow m_window;
    uint32_t m_nWindowId = 0;
    CCopyDataListener m_listener;
    std::unique_ptr<CNotifyQueue> m_pNotify;  // with a play window only
    bool m_bOpened = false;
    bool m_bPaused = false;
    std::chrono::steady_clock::time_point m_lastProgress;
};

}  // namespace vorlix
