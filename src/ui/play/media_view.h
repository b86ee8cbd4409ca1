// The view of the play window for video and audio: the player's window
// above a 32-pixel control bar. It starts the player on the shown file,
// follows its state on the bar, and when the player has ended moves on to
// the next item, to the item Next or Previous asked for, or back to the list.
#pragma once

#include "ui/framework/message_target.h"
#include "ui/play/play_view.h"
#include "ui/play/screen_saver_block.h"

namespace vorlix {

class CMediaPlayerWnd;
class CPlayerBar;

class CMediaView : public CPlayView, public CMessageTarget {
    Q_OBJECT
public:
    // The zoom steps of the Zoom button and menu.
    static int NextZoom(int zoom);

    explicit CMediaView(CPlayFrame* frame);
    ~CMediaView() override;

    int OpenFile() override;
    int Close() override;
    void OnLayout() override;
    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& cmdUI) override;
    void SetFullScreen(bool fullScreen) override;

    // Starts the shown file: 0, or -1.
    int Play();
    // Stops a player that is starting, playing or paused.
    void StopPlayer();
    // The player ended: what m_nNextIndex says, or the next item by itself.
    void OnPlayDone();
    // What to do once the player has ended: -1 decide then, -2 back to the
    // list, else that item.
    int NextIndex() const { return m_nNextIndex; }

    // The player's events, on the UI thread.
    void ShowState(int state);
    void OnPlayerOpened(int durationMs);
    void OnPlayerProgress(int positionMs);
    void OnPlayerStopped();

    // Volume 0..200 (the volume bar follows) and mute, kept in the settings.
    void SetVolume(int volume);
    void SetMute(bool mute);
    void SetZoom(int zoom);

    CMediaPlayerWnd* Player() const { return m_pPlayer; }
    CPlayerBar* Bar() const { return m_pBar; }
    bool IsScreenSaverBlocked() const { return m_screenSaver.IsBlocked(); }

protected:
    bool event(QEvent* event) override;
    int64_t OnMessage(uint32_t message, WPARAM wParam, LPARAM lParam) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Stops the player for a caller that goes on by itself.
    void StopQuietly();

    CMediaPlayerWnd* m_pPlayer;
    CPlayerBar* m_pBar;
    int m_nNextIndex = -1;
    bool m_bClosing = false;  // StopQuietly is stopping the player
    CScreenSaverBlock m_screenSaver;
};

}  // namespace vorlix
