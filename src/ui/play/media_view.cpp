/*
 * Plays the shown file in a player window above the control bar and turns the player's events into
 * bar state, screen-saver blocking and settings. Every path that stops the player first sets
 * m_nNextIndex and m_bClosing, because the stop waits until OnPlayDone has run. OnPlayDone then
 * reads them: -1 lets the list mode pick the next item, -2 returns to the list (or does nothing
 * when StopQuietly is stopping), and any other value shows that item. Commands reach OnCommand
 * through the frame's router, and the ones it does not handle fall through to CPlayView.
 */
#include "ui/play/media_view.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "core/model/found_file.h"
#include "ui/common/app_resources.h"
#include "ui/common/app_settings.h"
#include "ui/framework/command_ids.h"
#include "ui/play/media_player_wnd.h"
#include "ui/play/play_frame.h"
#include "ui/play/player_bar.h"
#include "ui/play/time_label.h"

namespace vorlix {

namespace {

// Seek steps: at 1,000,000 units a second, these are 10 seconds and one minute.
constexpr int64_t SECONDS_10 = 10000000;
constexpr int64_t MINUTE_1 = 60000000;
// One key press changes the volume by this much, so the 0..200 range takes 20 presses.
constexpr int VOLUME_STEP = 10;

}  // namespace

// Cycles 100 → 200 → 50 → 100. Fit (0) joins the cycle at 100, and any other value drops back to
// fit. For example, 200 gives 50 and 50 gives 100.
int CMediaView::NextZoom(int zoom)
{
    switch (zoom) {
    case 0:
    case 50:
        return 100;
    case 100:
        return 200;
    case 200:
        return 50;
    default:
        return 0;
    }
}

// The player window is made before the bar, and OnLayout then places both.
CMediaView::CMediaView(CPlayFrame* frame) : CPlayView(frame)
{
    setObjectName(QStringLiteral("mediaView"));
    m_pPlayer = new CMediaPlayerWnd(this);
    m_pPlayer->Create(AppResources().m_strPlayerPath.toStdString());
    m_pBar = new CPlayerBar(this);
    OnLayout();
}

CMediaView::~CMediaView()
{
    // The player ends while the view is whole: its last events still reach it.
    m_bClosing = true;
    // With -2 and m_bClosing both set, OnPlayDone neither shows an item nor calls GoBack while the
    // view is being destroyed.
    m_nNextIndex = -2;
    StopPlayer();
    // The block is released whatever state the player was last in.
    m_screenSaver.Block(false);
}

// The bar takes the bottom HEIGHT pixels and the player the rest. When the view is shorter than
// the bar, the player's height is clamped to 0 and the bar starts above the top. For a view 20
// high and a bar 32 high, the bar's y is 20 - 32 = -12.
void CMediaView::OnLayout()
{
    const QRect area = rect();
    m_pBar->setGeometry(area.x(), area.bottom() + 1 - CPlayerBar::HEIGHT, area.width(), CPlayerBar::HEIGHT);
    m_pPlayer->setGeometry(area.x(), area.y(), area.width(), std::max(area.height() - CPlayerBar::HEIGHT, 0));
}

int CMediaView::OpenFile()
{
    StopQuietly();
    // Play's 0 (started) becomes the base contract's non-zero "being shown".
    return Play() == 0 ? 1 : 0;
}

int CMediaView::Close()
{
    StopQuietly();
    return 1;
}

// m_bClosing is cleared again only after StopPlayer returns, which relies on Stop waiting for
// OnPlayDone.
void CMediaView::StopQuietly()
{
    // The caller decides what comes next: the player's end neither moves on nor goes back.
    m_nNextIndex = -2;
    m_bClosing = true;
    StopPlayer();
    m_bClosing = false;
}

int CMediaView::Play()
{
    // -1 lets OnPlayDone choose the next item by the list mode once this file ends by itself.
    m_nNextIndex = -1;
    if (!File())
        return -1;
    // The bar shows "starting" at once, before the player has sent anything.
    m_pBar->ShowState(PLAYER_STARTING);
    return m_pPlayer->Open(*File());
}

void CMediaView::StopPlayer()
{
    // A play thread that is still joinable also gets Stop, even when the player is no longer
    // active, so Stop waits for it.
    if (m_pPlayer->IsActive() || m_pPlayer->HasPlayThread())
        m_pPlayer->Stop(STOP_REQUESTED);
}

// Traces: with -1 in single mode, GetAutoNextIndex gives -1 and GoBack runs. With -2 after Stop,
// GoBack runs. With -2 from StopQuietly, nothing happens. With an index, that item is shown.
void CMediaView::OnPlayDone()
{
    ShowState(PLAYER_IDLE);
    if (m_nNextIndex == -1)
        m_nNextIndex = GetAutoNextIndex();
    const int next = m_nNextIndex;
    if (next >= 0)
        ShowItem(next);
    else if (!m_bClosing)
        Frame()->GoBack();
}

void CMediaView::ShowState(int state)
{
    m_pBar->ShowState(state);
    // The screen saver is blocked only while playing and only if the setting asks for it; every
    // other state releases it.
    m_screenSaver.Block(state == PLAYER_PLAYING && AppSettings().m_bDisableScreenSaver);
}

void CMediaView::OnPlayerOpened(int durationMs)
{
    ShowState(m_pPlayer->GetState());
    OnLayout();
    // The range is set before SetPos(0), so the new position falls inside the new duration.
    m_pBar->SeekBar()->SetRange(durationMs);
    m_pBar->TimeLabel()->SetDuration(durationMs);
    m_pBar->TimeLabel()->SetPosition(0);
    m_pBar->RecalcLayout();
    m_pBar->SeekBar()->SetPos(0, true);
}

void CMediaView::OnPlayerProgress(int positionMs)
{
    // The thumb stays where the user drags it.
    if (CBarItem::Captured() != m_pBar->SeekBar())
        m_pBar->SeekBar()->SetPos(positionMs, true);
    // The time label follows the player even while the thumb is dragged.
    m_pBar->TimeLabel()->SetPosition(positionMs);
}

void CMediaView::OnPlayerStopped()
{
    ShowState(PLAYER_IDLE);
}

void CMediaView::SetVolume(int volume)
{
    m_pPlayer->SetVolume(volume);
    // The settings and the volume bar take the volume read back from the player, not the requested
    // value.
    AppSettings().m_nVolume = m_pPlayer->GetVolume();
    m_pBar->VolumeBar()->SetPos(m_pPlayer->GetVolume(), true);
    m_pBar->RefreshMuteIcon();
}

void CMediaView::SetMute(bool mute)
{
    m_pPlayer->SetMute(mute ? 1 : 0);
    AppSettings().m_bMute = mute ? 1 : 0;
    m_pBar->RefreshMuteIcon();
}

void CMediaView::SetZoom(int zoom)
{
    // The player gets the zoom first; the settings then keep the requested value.
    m_pPlayer->SetZoom(zoom);
    AppSettings().m_nZoom = zoom;
}

bool CMediaView::OnCommand(int id)
{
    CMediaPlayerWnd* player = m_pPlayer;
    switch (id) {
    case ID_PLAY_PAUSE:
        // From idle, a press starts the file only when the player is not already starting and
        // there is a file; otherwise the command is still taken.
        if (player->IsPlaying() || player->IsPaused())
            player->TogglePause();
        else if (!player->IsStarting() && File())
            Play();
        return true;
    case ID_STOP_PLAYING:
        // Back to the list once the player has ended.
        m_nNextIndex = -2;
        StopPlayer();
        return true;
    case ID_NEXT:
    case ID_PREVIOUS: {
        const int index = id == ID_NEXT ? GetNextIndex() : GetPrevIndex();
        // -1 means there is no such item. Returning true keeps CPlayView from acting on the
        // command as well.
        if (index == -1)
            return true;
        m_nNextIndex = index;
        // While a player runs, the index waits in m_nNextIndex and OnPlayDone shows it after the
        // stop.
        if (player->IsActive() || player->HasPlayThread())
            StopPlayer();  // the item is shown once the player has ended
        else
            ShowItem(index);
        return true;
    }
    case ID_FORWARD_10S:
    case ID_BACKWARD_10S:
    case ID_FORWARD_1MIN:
    case ID_BACKWARD_1MIN: {
        const int64_t step = id == ID_FORWARD_10S    ? SECONDS_10
                             : id == ID_BACKWARD_10S ? -SECONDS_10
                             : id == ID_FORWARD_1MIN ? MINUTE_1
                                                     : -MINUTE_1;
        player->Seek(step, true);
        return true;
    }
    case ID_MUTE:
        SetMute(!player->GetMute());
        return true;
    case ID_VOLUME_DOWN:
        SetVolume(player->GetVolume() - VOLUME_STEP);
        return true;
    case ID_VOLUME_UP:
        SetVolume(player->GetVolume() + VOLUME_STEP);
        return true;
    case ID_ZOOM_FIT:
        SetZoom(0);
        return true;
    case ID_ZOOM_50:
        SetZoom(50);
        return true;
    case ID_ZOOM_100:
        SetZoom(100);
        return true;
    case ID_ZOOM_200:
        SetZoom(200);
        return true;
    case ID_ZOOM_CYCLE:
        // The next step is computed from the player's current zoom, not from the settings.
        SetZoom(NextZoom(player->GetZoom()));
        return true;
    case ID_BAR_FULL_SCREEN:
        // Sent again along the frame's route as ID_FULL_SCREEN.
        Frame()->Router()->Execute(ID_FULL_SCREEN);
        return true;
    }
    return CPlayView::OnCommand(id);
}

bool CMediaView::OnUpdateCommand(CCmdUI& cmdUI)
{
    const CMediaPlayerWnd* player = m_pPlayer;
    // Both sizes are read from the player's video block on every update.
    const int32_t width = GetBlockI32(player->m_video.data(), VIDEO_WIDTH);
    const int32_t height = GetBlockI32(player->m_video.data(), VIDEO_HEIGHT);
    switch (cmdUI.m_nID) {
    case ID_PLAY_PAUSE:
    case ID_ZOOM_CYCLE:
    case ID_BAR_FULL_SCREEN:
        cmdUI.Enable(true);
        return true;
    case ID_STOP_PLAYING:
        cmdUI.Enable(player->IsActive());
        return true;
    case ID_FORWARD_10S:
    case ID_BACKWARD_10S:
    case ID_FORWARD_1MIN:
    case ID_BACKWARD_1MIN:
        cmdUI.Enable(player->IsPlaying() || player->IsPaused());
        return true;
    case ID_MUTE:
        cmdUI.Enable(true);
        cmdUI.SetCheck(player->GetMute() != 0);
        return true;
    case ID_VOLUME_DOWN:
        cmdUI.Enable(player->GetVolume() > 0);
        return true;
    case ID_VOLUME_UP:
        // 0 and 200 are the ends of the volume range, where Down and Up disable.
        cmdUI.Enable(player->GetVolume() < 200);
        return true;
    case ID_ZOOM_FIT:
    case ID_ZOOM_50:
    case ID_ZOOM_100:
    case ID_ZOOM_200: {
        const int zoom = cmdUI.m_nID == ID_ZOOM_FIT ? 0
                         : cmdUI.m_nID == ID_ZOOM_50 ? 50
                         : cmdUI.m_nID == ID_ZOOM_100 ? 100
                                                      : 200;
        // Half of an odd size cannot be shown exactly.
        cmdUI.Enable(zoom != 50 || (width % 2 == 0 && height % 2 == 0));
        // Only the zoom that equals the player's current zoom is checked.
        cmdUI.SetCheck(player->GetZoom() == zoom);
        return true;
    }
    }
    return CPlayView::OnUpdateCommand(cmdUI);
}

void CMediaView::SetFullScreen(bool fullScreen)
{
    m_pBar->SetFullScreen(fullScreen);
}

bool CMediaView::event(QEvent* event)
{
    // Messages posted to this view reach OnMessage here before normal event handling.
    if (HandleMessageEvent(event))
        return true;
    return CPlayView::event(event);
}

int64_t CMediaView::OnMessage(uint32_t, WPARAM, LPARAM)
{
    // WM_PLAYER_INPUT from the player: nothing acts on it.
    return 0;
}

void CMediaView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = Frame()->Router()->MakeMenu({ID_PLAY_PAUSE, ID_STOP_PLAYING, 0, ID_PREVIOUS, ID_NEXT, 0,
                                               ID_FORWARD_10S, ID_BACKWARD_10S, 0, ID_MUTE, ID_VOLUME_UP,
                                               ID_VOLUME_DOWN, 0, ID_ZOOM_FIT, ID_ZOOM_50, ID_ZOOM_100, ID_ZOOM_200,
                                               0, ID_FULL_SCREEN, ID_SAVE_THIS_FILE, 0, ID_GO_BACK},
                                              this);
    menu->setDefaultAction(Frame()->Router()->Action(ID_GO_BACK));
    // Each popup deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A menu opened from the keyboard appears at the view's top-left corner instead of at a mouse
    // position.
    const QPoint at = event->reason() == QContextMenuEvent::Mouse ? event->globalPos() : mapToGlobal(QPoint(1, 1));
    menu->popup(at);
}

}  // namespace vorlix
