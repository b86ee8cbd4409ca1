// Drives one player process for the media player view: its state, the
// commands sent to its video window and the notifications it sends back.
#pragma once

#include <atomic>
#include <cstdint>

#include "components/play_component.h"
#include "components/player_protocol.h"

namespace vorlix {

enum : int32_t { PLAYER_IDLE = 0, PLAYER_STARTING = 1, PLAYER_PLAYING = 2, PLAYER_PAUSED = 3 };

class IPlayerEvents {
public:
    virtual ~IPlayerEvents() = default;
    virtual int OnStreamInfo(int32_t kind, const STREAM_BLOCK& video, const STREAM_BLOCK& audio) = 0;
    virtual int OnOpened(const MEDIA_BLOCK& media, const STATUS_BLOCK& status) = 0;
    virtual int OnProgress(const STATUS_BLOCK& status) = 0;
    virtual int OnPaused(int32_t paused) = 0;
    virtual int OnStopped() = 0;
};

class CPlayerControl : public CPlayComponent, public IPlayerEvents {
public:
    // How long a command waits for the player's answer.
    static constexpr int COMMAND_TIMEOUT_MS = 1000;

    // State, stop request, blocks and the player's window back to nothing.
    virtual void Reset();
    // Runs m_request with m_nStop as its stop flag, then OnStopped.
    virtual int PlayBlocking();
    virtual int Stop(int32_t reason);
    virtual int TogglePause();
    virtual int Seek(int64_t timeUs, bool relative);
    virtual int32_t GetZoom() const { return m_nZoom; }
    virtual void SetZoom(int32_t percent) { m_nZoom = percent; }
    virtual int32_t GetState() const { return m_nState; }
    virtual bool IsStarting() const { return m_nState == PLAYER_STARTING; }
    virtual bool IsPlaying() const { return m_nState == PLAYER_PLAYING; }
    virtual bool IsPaused() const { return m_nState == PLAYER_PAUSED; }
    virtual bool IsActive() const;
    virtual int32_t GetVolume() const { return m_nVolume; }
    virtual int SetVolume(int32_t percent);
    virtual int32_t GetMute() const { return m_nMute; }
    virtual int SetMute(int32_t mute);
    // Hands a notification to the event of its type: -1 for an unknown type.
    virtual int Dispatch(const PLAYER_NOTIFY& notify);

    int OnStreamInfo(int32_t kind, const STREAM_BLOCK& video, const STREAM_BLOCK& audio) override;
    int OnOpened(const MEDIA_BLOCK& media, const STATUS_BLOCK& status) override;
    int OnProgress(const STATUS_BLOCK& status) override;
    int OnPaused(int32_t paused) override;
    int OnStopped() override;

    PLAY_REQUEST m_request;
    int32_t m_nZoom = 100;  // 0: fit to the window
    MEDIA_BLOCK m_media{};
    STREAM_BLOCK m_video{};
    STREAM_BLOCK m_audio{};
    STATUS_BLOCK m_status{};
    std::atomic<int32_t> m_nState{PLAYER_IDLE};
    StopFlag m_nStop{0};
    float m_fAspect = 0;
    int32_t m_nDispWidth = 0, m_nDispHeight = 0;
    int32_t m_nPlacedWidth = 0, m_nPlacedHeight = 0;

private:
    int SendCommand(int32_t code, int64_t value1, int64_t value2);
};

}  // namespace vorlix
