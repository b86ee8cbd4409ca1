/*
 * Builds the media player's control bar from twelve windowless items, added in the order of the
 * ITEM enum. Item(), kItems and Layout all rely on that order. Layout places the items at fixed
 * offsets and gives the seek bar the leftover width. A 100 ms timer asks the frame's command
 * router which items are enabled. Widget mouse events go to the item list, and tooltips and
 * context menus are chosen by hit test or by x position. Item commands and slider changes come
 * back through the CBarOwner overrides.
 */
#include "ui/play/player_bar.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "core/model/media_info.h"
#include "ui/common/app_resources.h"
#include "ui/framework/command_ids.h"
#include "ui/play/media_player_wnd.h"
#include "ui/play/media_view.h"
#include "ui/play/play_frame.h"
#include "ui/play/player_art.h"
#include "ui/play/time_label.h"

namespace vorlix {

namespace {

// Period of the enable-state poll.
constexpr int UPDATE_MS = 100;
// Separator x positions: the gap between Go Back (ends at 92) and Save (starts at 104), and the
// gap between Next (ends at 202) and Play (starts at 218).
constexpr int SEPARATORS[] = {94, 208};

struct ITEM_TEXT {
    int command;
    const char* tip;
};

// Command and tooltip of each item, in the items' order.
const ITEM_TEXT kItems[CPlayerBar::ITEM_COUNT] = {
    {ID_GO_BACK, "Go back to file list view (Esc or Enter)"},
    {ID_SAVE_THIS_FILE, "Save this file (Ctrl+S)"},
    {ID_PREVIOUS, "Previous (Ctrl+B or Page Up)"},
    {ID_NEXT, "Next (Ctrl+F or Page Down)"},
    {ID_PLAY_PAUSE, "Play/Pause"},
    {ID_STOP_PLAYING, "Stop"},
    {-1, ""},
    {ID_TIME_DISPLAY, "Toggle between elapsed and remaining time"},
    {ID_MUTE, "Mute/Unmute (F8)"},
    {-1, "Volume"},
    {ID_ZOOM_CYCLE, "Zoom in/out"},
    {ID_BAR_FULL_SCREEN, "Full screen (Alt+Enter)"},
};

// The back strip and the icon strip come from the shared PlayerArt, and the icon is later swapped
// by ShowState, RefreshMuteIcon or SetFullScreen.
std::unique_ptr<CBarButton> ImageButton(CBarOwner* owner, int command, PLAYER_ICON icon)
{
    auto button = std::make_unique<CBarButton>(owner, QRect(), command);
    button->SetBackStrip(PlayerArt().m_buttonBack, 0, false);
    button->SetForeImages(PlayerArt().Icon(icon), false);
    return button;
}

std::unique_ptr<CBarSlider> Slider(CBarOwner* owner, const CImageStrip& track)
{
    // Sliders get command -1, which keeps them out of UpdateItems' enable loop. TipAt handles them
    // by item index instead.
    auto slider = std::make_unique<CBarSlider>(owner, QRect(), -1);
    slider->SetTrackImages(track);
    return slider;
}

}  // namespace

CPlayerBar::CPlayerBar(CMediaView* view) : QWidget(view), m_pView(view)
{
    setMouseTracking(true);
    setObjectName(QStringLiteral("playerBar"));
    const QColor grey(128, 128, 128), light(224, 224, 224), dark(48, 48, 48);

    auto back = std::make_unique<CBarTextButton>(this, QRect(), ID_GO_BACK);
    back->SetBackStrip(PlayerArt().m_textButtonBack, 1, false);
    back->SetIcons(PlayerArt().Icon(ICON_BACK), false);
    back->SetText(QStringLiteral("Go Back"), false);
    back->SetFont(AppResources().m_fontRegular);
    back->m_colors.m_normal = grey;
    back->m_colors.m_hovered = light;
    back->m_colors.m_disabled = dark;
    m_items.Add(std::move(back));
    m_items.Add(ImageButton(this, ID_SAVE_THIS_FILE, ICON_SAVE));
    m_items.Add(ImageButton(this, ID_PREVIOUS, ICON_PREVIOUS));
    m_items.Add(ImageButton(this, ID_NEXT, ICON_NEXT));
    m_items.Add(ImageButton(this, ID_PLAY_PAUSE, ICON_PLAY));
    m_items.Add(ImageButton(this, ID_STOP_PLAYING, ICON_STOP));
    m_items.Add(Slider(this, PlayerArt().m_seekTrack));
    auto time = std::make_unique<CTimeLabel>(this, QRect(), ID_TIME_DISPLAY);
    time->SetFont(AppResources().m_fontRegular);
    time->SetAlignment(Qt::AlignHCenter);
    time->m_colors.m_normal = grey;
    time->m_colors.m_hovered = light;
    time->m_colors.m_disabled = dark;
    m_items.Add(std::move(time));
    m_items.Add(ImageButton(this, ID_MUTE, ICON_VOLUME_HIGH));
    m_items.Add(Slider(this, PlayerArt().m_volumeTrack));
    m_items.Add(ImageButton(this, ID_ZOOM_CYCLE, ICON_ZOOM));
    m_items.Add(ImageButton(this, ID_BAR_FULL_SCREEN, ICON_FULL_SCREEN));

    // A duration of 0 makes the time label show its disabled colour and ignore positions until a
    // real duration arrives.
    TimeLabel()->SetDuration(0);
    SeekBar()->SetRange(0);
    // Volume runs from 0 to 200. The slider starts at the player's current volume before
    // RefreshMuteIcon reads that same value.
    VolumeBar()->SetRange(200);
    VolumeBar()->SetPos(m_pView->Player()->GetVolume(), false);
    RefreshMuteIcon();
    // Enable states are polled on this timer rather than pushed, so they may lag a command-state
    // change by up to UPDATE_MS.
    connect(&m_updateTimer, &QTimer::timeout, this, &CPlayerBar::UpdateItems);
    m_updateTimer.start(UPDATE_MS);
}

CBarSlider* CPlayerBar::SeekBar() const
{
    // The cast holds only because the constructor adds a CBarSlider at the SEEK index. VolumeBar
    // and TimeLabel depend on the constructor's order in the same way.
    return static_cast<CBarSlider*>(Item(SEEK));
}

CBarSlider* CPlayerBar::VolumeBar() const
{
    return static_cast<CBarSlider*>(Item(VOLUME));
}

CTimeLabel* CPlayerBar::TimeLabel() const
{
    return static_cast<CTimeLabel*>(Item(TIME));
}

std::array<QRect, CPlayerBar::ITEM_COUNT> CPlayerBar::Layout(const QRect& client, int timeWidth)
{
    const int left = client.x(), barWidth = client.width();
    // Buttons are 23 pixels high and sit one pixel below centre. In a 32-high bar at y 0,
    // buttonTop is 1 + 4 = 5.
    const int buttonTop = client.y() + 1 + (client.height() - 24) / 2;
    auto button = [&](int from, int to) { return QRect(left + from, buttonTop, to - from, 23); };
    auto slider = [&](int from, int width) { return QRect(left + from, client.y() + 1, width, client.height() - 2); };
    // The fixed parts take 465 pixels plus the time display, which leaves a 4-pixel right margin.
    // For example, width 800 with time 40 gives seek 295, and full screen ends at 796. If width ≤
    // time + 565, the seek bar stays at 100 and the right-hand items can run past the edge.
    const int seekWidth = timeWidth + 565 < barWidth ? barWidth - timeWidth - 465 : 100;
    std::array<QRect, ITEM_COUNT> rects;
    rects[GO_BACK] = button(4, 92);
    rects[SAVE] = button(104, 136);
    rects[PREVIOUS] = button(136, 168);
    rects[NEXT] = button(170, 202);
    rects[PLAY] = button(218, 268);
    rects[STOP] = button(268, 300);
    int x = 304;
    rects[SEEK] = slider(x, seekWidth);
    x += seekWidth;
    rects[TIME] = button(x, x + timeWidth);
    x += timeWidth;
    rects[MUTE] = button(x, x + 32);
    x += 32;
    rects[VOLUME] = slider(x, 55);
    x += 55 + 4;
    rects[ZOOM] = button(x, x + 32);
    x += 32 + 2;
    rects[FULL_SCREEN] = button(x, x + 32);
    return rects;
}

void CPlayerBar::RecalcLayout()
{
    // Depends on the time label's current width, so this must run again whenever its look or its
    // hours/no-hours width changes.
    const auto rects = Layout(rect(), TimeLabel()->Width());
    for (int i = 0; i < ITEM_COUNT; ++i)
        m_items.At(i)->SetRect(rects[i], false);
    update();
}

void CPlayerBar::ShowState(int state)
{
    // An idle player clears the time and seek range, and the layout is redone because the label's
    // width can shrink when hours go away.
    if (state == PLAYER_IDLE) {
        TimeLabel()->SetDuration(0);
        TimeLabel()->SetPosition(0);
        SeekBar()->SetRange(0);
        SeekBar()->SetPos(0, true);
        RecalcLayout();
    }
    auto* play = static_cast<CBarButton*>(Item(PLAY));
    // States other than idle, paused and playing leave the Play/Pause face as it was.
    if (state == PLAYER_IDLE || state == PLAYER_PAUSED)
        play->SetForeImages(PlayerArt().Icon(ICON_PLAY), true);
    else if (state == PLAYER_PLAYING)
        play->SetForeImages(PlayerArt().Icon(ICON_PAUSE), true);
    UpdateItems();
}

void CPlayerBar::RefreshMuteIcon()
{
    const CMediaPlayerWnd* player = m_pView->Player();
    const int volume = player->GetVolume();
    // The icon is chosen in order: mute wins over level. For example, volume 0 unmuted gives the
    // "off" icon, 40 gives low, and 150 gives high.
    const PLAYER_ICON icon = player->GetMute()   ? ICON_MUTED
                             : volume == 0       ? ICON_VOLUME_OFF
                             : volume < 100      ? ICON_VOLUME_LOW
                                                 : ICON_VOLUME_HIGH;
    static_cast<CBarButton*>(Item(MUTE))->SetForeImages(PlayerArt().Icon(icon), true);
}

void CPlayerBar::SetFullScreen(bool fullScreen)
{
    static_cast<CBarButton*>(Item(FULL_SCREEN))
        ->SetForeImages(PlayerArt().Icon(fullScreen ? ICON_LEAVE_FULL_SCREEN : ICON_FULL_SCREEN), true);
}

void CPlayerBar::UpdateItems()
{
    // The poll does nothing while the bar is hidden.
    if (!isVisible())
        return;
    CCommandRouter* router = m_pView->Frame()->Router();
    for (int i = 0; i < ITEM_COUNT; ++i) {
        CBarItem* item = m_items.At(i);
        // Sliders (command -1) and the time display are never disabled here. The time label greys
        // itself through TextColor instead.
        if (item->Command() != -1 && item->Command() != ID_TIME_DISPLAY)
            item->Enable(router->Query(item->Command()).m_bEnabled);
    }
}

QString CPlayerBar::TipAt(QPoint point) const
{
    const int index = m_items.HitTest(point);
    if (index < 0)
        return {};
    if (index == SEEK) {
        const CMediaPlayerWnd* player = m_pView->Player();
        // The seek tooltip shows a time only when there is media loaded, either playing or paused.
        if (!player->IsPlaying() && !player->IsPaused())
            return {};
        const int position = SeekBar()->PosFromPoint(point, false);
        // The slider position under the mouse is clamped to at least 0 before it is formatted.
        return QString::fromStdString(FormatTime(std::max(position, 0), false, false, false));
    }
    // Every other item's tip comes from kItems at the same index.
    return QString::fromLatin1(kItems[index].tip);
}

void CPlayerBar::OnItemCommand(int command)
{
    if (command == ID_TIME_DISPLAY) {
        // Clicking the time display changes only the label's look, never a router command. The
        // relayout picks up the label's new width.
        TimeLabel()->NextLook();
        RecalcLayout();
        return;
    }
    m_pView->Frame()->Router()->Execute(command);
}

void CPlayerBar::OnSliderChanged(CBarSlider* slider, int position)
{
    if (slider == SeekBar()) {
        TimeLabel()->SetPosition(position);
        // The label receives the slider position unchanged, while Seek receives it times 1000. The
        // value is widened first, because 3,000,000 × 1000 would overflow an int.
        m_pView->Player()->Seek(static_cast<int64_t>(position) * 1000, false);
    } else if (slider == VolumeBar()) {
        // Volume goes through the view, not straight to the player.
        m_pView->SetVolume(position);
    }
}

bool CPlayerBar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = TipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        // The event is consumed even when no tip is shown, so QWidget's default tooltip handling
        // never runs. An empty tip also hides any tip still on screen.
        return true;
    }
    return QWidget::event(event);
}

void CPlayerBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Painting goes back to front: tiled background, then separators, then the items.
    painter.drawTiledPixmap(rect(), PlayerArt().m_background);
    for (int x : SEPARATORS)
        painter.drawPixmap(x, 0, PlayerArt().m_separator);
    m_items.Draw(painter);
}

void CPlayerBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RecalcLayout();
}

void CPlayerBar::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    m_items.OnMouse(BAR_MOUSE_MOVE, point);
    // The seek bar's tip follows the mouse.
    if (QToolTip::isVisible() && m_items.HitTest(point) == SEEK)
        QToolTip::showText(event->globalPosition().toPoint(), TipAt(point), this);
}

void CPlayerBar::mousePressEvent(QMouseEvent* event)
{
    // Only the left button starts a press. Right and middle buttons reach the items only on
    // release.
    if (event->button() == Qt::LeftButton)
        m_items.OnMouse(BAR_LBUTTON_DOWN, event->position().toPoint());
}

void CPlayerBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second click of a quick pair is a click too (Next, Next).
    mousePressEvent(event);
}

void CPlayerBar::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    switch (event->button()) {
    case Qt::LeftButton:
        m_items.OnMouse(BAR_LBUTTON_UP, point);
        break;
    case Qt::RightButton:
        m_items.OnMouse(BAR_RBUTTON_UP, point);
        break;
    case Qt::MiddleButton:
        m_items.OnMouse(BAR_MBUTTON_UP, point);
        break;
    default:
        break;
    }
}

void CPlayerBar::leaveEvent(QEvent*)
{
    // (-1, -1) lies outside the widget, so no item is under this point.
    m_items.OnMouse(BAR_MOUSE_LEAVE, QPoint(-1, -1));
}

void CPlayerBar::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu of the region under the mouse: play, seek, volume, zoom.
    const int x = event->pos().x();
    std::vector<int> ids;
    // Regions are bounded by item positions, so they follow the layout: left of the seek bar, seek
    // to time, mute to volume, and zoom onward.
    if (x < Item(SEEK)->GetRect().x())
        ids = {ID_PLAY_PAUSE, ID_STOP_PLAYING, 0, ID_PREVIOUS, ID_NEXT, 0, ID_SAVE_THIS_FILE, 0, ID_GO_BACK};
    else if (x < Item(MUTE)->GetRect().x())
        ids = {ID_FORWARD_10S, ID_BACKWARD_10S, 0, ID_FORWARD_1MIN, ID_BACKWARD_1MIN};
    else if (x < Item(ZOOM)->GetRect().x())
        ids = {ID_MUTE, 0, ID_VOLUME_UP, ID_VOLUME_DOWN};
    else
        ids = {ID_ZOOM_FIT, ID_ZOOM_50, ID_ZOOM_100, ID_ZOOM_200, 0, ID_FULL_SCREEN};
    QMenu* menu = m_pView->Frame()->Router()->MakeMenu(ids, this);
    // The menu deletes itself once closed, and popup() returns at once without waiting for a
    // choice.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

}  // namespace vorlix
