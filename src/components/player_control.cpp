/*
 * Keeps the view's picture of one player process in step with the notifications the player sends
 * back, and turns the view's actions into command records. Dispatch routes each decoded
 * PLAYER_NOTIFY to its On handler, which updates m_nState and the cached media, stream and status
 * blocks. The opened notification also records the player's window, and every command goes to that
 * window, failing with -1 until it is known. PlayBlocking runs m_request on the calling thread and
 * marks the state idle afterwards; Reset clears everything before the next file.
 */
#include "components/player_control.h"

#include <algorithm>

namespace vorlix {

void CPlayerControl::Reset()
{
    m_nState = PLAYER_IDLE;
    m_nStop = 0;
    m_media = {};
    m_video = {};
    m_audio = {};
    m_status = {};
    // The last file's player is gone: commands wait for the next one's window.
    m_hPlayerWnd = 0;
}

int CPlayerControl::PlayBlocking()
{
    int result = Run(m_request, &m_nStop);
    OnStopped();
    return result;
}

bool CPlayerControl::IsActive() const
{
    // The atomic is read once so the three comparisons see the same value.
    int32_t state = m_nState;
    return state == PLAYER_STARTING || state == PLAYER_PLAYING || state == PLAYER_PAUSED;
}

int CPlayerControl::SendCommand(int32_t code, int64_t value1, int64_t value2)
{
    if (!m_hPlayerWnd)
        return -1;
    PLAYER_COMMAND command;
    // The same number the player got with -context ties the command to this control.
    command.context = Context();
    command.code = code;
    command.value1 = value1;
    command.value2 = value2;
    COPYDATA_RECORD record;
    record.dwData = PLAYER_COMMAND_DATA;
    record.data = EncodePlayerCommand(command);
    int64_t result = -1;
    // A failed send gives -1; otherwise the player's answer is returned.
    if (!CopyDataSend(m_hPlayerWnd, record, result, COMMAND_TIMEOUT_MS))
        return -1;
    return static_cast<int>(result);
}

int CPlayerControl::Stop(int32_t reason)
{
    // Stop and pause return 0 and send nothing unless the state is starting, playing or paused.
    if (!IsActive())
        return 0;
    // The flag is raised before the command goes out, so it is already set when the player exits.
    m_nStop = reason;
    return SendCommand(PLAYER_CMD_STOP, 0, 0);
}

int CPlayerControl::TogglePause()
{
    if (!IsActive())
        return 0;
    m_nStop = 1;
    return SendCommand(PLAYER_CMD_PAUSE, 0, 0);
}

int CPlayerControl::Seek(int64_t timeUs, bool relative)
{
    return SendCommand(PLAYER_CMD_SEEK, timeUs, relative ? 1 : 0);
}

int CPlayerControl::SetVolume(int32_t percent)
{
    // Clamped, e.g. 250 becomes 200; while muted the player still gets 0 and the new volume waits
    // for unmute.
    m_nVolume = std::clamp(percent, 0, 200);
    return SendCommand(PLAYER_CMD_VOLUME, m_nMute ? 0 : m_nVolume, 0);
}

int CPlayerControl::SetMute(int32_t mute)
{
    m_nMute = mute;
    // Mute and volume share one command: mute sends 0, unmute resends the stored volume.
    return SendCommand(PLAYER_CMD_VOLUME, m_nMute ? 0 : m_nVolume, 0);
}

int CPlayerControl::Dispatch(const PLAYER_NOTIFY& notify)
{
    switch (notify.type) {
    case PLAYER_NOTIFY_STREAM:
        return OnStreamInfo(notify.argument, notify.video, notify.audio);
    case PLAYER_NOTIFY_OPENED:
        // The window only arrives with the opened notification; commands before it fail.
        m_hPlayerWnd = notify.window;
        return OnOpened(notify.media, notify.status);
    case PLAYER_NOTIFY_PROGRESS:
        return OnProgress(notify.status);
    case PLAYER_NOTIFY_PAUSE:
        return OnPaused(notify.argument);
    case PLAYER_NOTIFY_STOPPED:
        return OnStopped();
    default:
        return -1;
    }
}

int CPlayerControl::OnStreamInfo(int32_t kind, const STREAM_BLOCK& video, const STREAM_BLOCK& audio)
{
    if (kind == PLAYER_STREAM_VIDEO) {
        m_video = video;
        int32_t width = GetBlockI32(video.data(), VIDEO_WIDTH);
        int32_t height = GetBlockI32(video.data(), VIDEO_HEIGHT);
        // Scaling an odd-sized picture smears it: show it at its own size.
        if (width > 0 && height > 0 && ((width & 1) || (height & 1)))
            m_nZoom = 100;
        // New video geometry makes the sizes computed for the previous picture stale.
        m_nDispWidth = m_nDispHeight = m_nPlacedWidth = m_nPlacedHeight = 0;
    } else if (kind == PLAYER_STREAM_AUDIO) {
        m_audio = audio;
    }
    return 0;
}

int CPlayerControl::OnOpened(const MEDIA_BLOCK& media, const STATUS_BLOCK& status)
{
    m_nState = PLAYER_PLAYING;
    m_media = media;
    m_status = status;
    return 0;
}

int CPlayerControl::OnProgress(const STATUS_BLOCK& status)
{
    // Progress outside playing, e.g. while paused, is ignored and answered with 1.
    if (m_nState != PLAYER_PLAYING)
        return 1;
    m_status = status;
    return 0;
}

int CPlayerControl::OnPaused(int32_t paused)
{
    m_nState = paused ? PLAYER_PAUSED : PLAYER_PLAYING;
    return 0;
}

int CPlayerControl::OnStopped()
{
    m_nState = PLAYER_IDLE;
    return 0;
}

}  // namespace vorlix
