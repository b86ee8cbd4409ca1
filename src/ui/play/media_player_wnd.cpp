/*
 * Hosts an external player in a native child widget of the media view. Open starts PlayBlocking on
 * a worker thread, which posts WM_PLAY_DONE when it returns; the UI thread then joins it, drops
 * the video window handle and the clean copy, and tells the view. Notifications reach OnRecord,
 * which runs Dispatch on this object's thread and waits for the answer. Stop blocks until
 * WM_PLAY_DONE has been handled, and m_bClosing, set first in the destructor, silences every call
 * back into the view.
 */
#include "ui/play/media_player_wnd.h"

#include <QDir>
#include <QPainter>
#include <QThread>
#include <QWindow>
#include <future>

#include "components/video_placement.h"
#include "core/extract/file_extraction.h"
#include "core/model/found_file.h"
#include "core/save/save_body.h"
#include "platform/temp_file.h"
#include "ui/common/app_settings.h"
#include "ui/play/media_view.h"
#include "ui/play/player_art.h"

namespace vorlix {

namespace {

constexpr int BUSY_TICK_MS = 300;
constexpr int DOT_SIZE = 9;
// Dots 9 pixels wide placed 18 apart, so the three span 2 * 18 + 9 = 45 pixels, the width
// paintEvent centres.
constexpr int DOT_STEP = 18;
// How often OnRecord checks m_bClosing while it waits for the UI thread's answer.
constexpr auto MARSHAL_POLL = std::chrono::milliseconds(50);
// Ids above X11's 29-bit range name a player without a window.
constexpr uint32_t WINDOWLESS_ID_BASE = 0x20000000;

}  // namespace

CMediaPlayerWnd::CMediaPlayerWnd(CMediaView* view) : QWidget(view), m_pView(view)
{
    // A window of its own: the player's video window becomes its X11 child.
    setAttribute(Qt::WA_NativeWindow);
    // paintEvent fills the whole rect black, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_busyTimer.setInterval(BUSY_TICK_MS);
    connect(&m_busyTimer, &QTimer::timeout, this, [this]() {
        m_nBusy = (m_nBusy + 1) % 3;
        update();
    });
}

CMediaPlayerWnd::~CMediaPlayerWnd()
{
    // From here on the player's notifications are not handled.
    m_bClosing = true;
    // Stop waits for the play thread's WM_PLAY_DONE, whose handler normally joins the thread; the
    // join below covers a thread still joinable after that.
    Stop(STOP_CLOSING);
    if (m_thread.joinable())
        m_thread.join();
    m_listener.Close();
    ForgetVideoWindow();
    RemoveCleanCopy();
}

bool CMediaPlayerWnd::Create(const std::string& playerPath)
{
    // winId() gives this widget's native window id, used both for Init and by the listener.
    const uint64_t id = winId();
    Init(playerPath, id);
    m_strVideoDriver = "x11";
    m_strAudioDriver = "";
    m_nVolume = std::clamp(AppSettings().m_nVolume, 0, 200);
    m_nMute = AppSettings().m_bMute ? 1 : 0;
    m_nEffect = 2;
    m_nColor1 = 0x00FF00;  // RGB(0, 255, 0) as 0x00BBGGRR
    m_nColor2 = 0x00C000;
    m_nColor3 = 0x808080;
    m_nBlockSize = 7;
    m_nBlockSpace = 1;
    m_nZoom = AppSettings().m_nZoom;
    // Create succeeds only if the listener starts; each record it receives goes to OnRecord.
    return m_listener.Listen(id, [this](const COPYDATA_RECORD& record) { return OnRecord(record); });
}

int64_t CMediaPlayerWnd::OnRecord(const COPYDATA_RECORD& record)
{
    if (m_bClosing)
        return 0;
    if (record.message == WM_PLAYER_INPUT) {
        PostMessage(this, WM_PLAYER_INPUT, static_cast<WPARAM>(record.wParam), record.lParam);
        return 0;
    }
    PLAYER_NOTIFY notify;
    // Records that are not player notifications, fail to decode or carry another context are
    // answered with 0.
    if (record.message != WM_COPYDATA_MESSAGE || !DecodePlayerNotify(record, notify) || notify.context != Context())
        return 0;
    // Handled on the UI thread while the player waits for the answer; given
    // up when the window starts closing meanwhile (it no longer listens).
    auto task = std::make_shared<std::packaged_task<int64_t()>>([this, notify]() { return int64_t{Dispatch(notify)}; });
    std::future<int64_t> answer = task->get_future();
    // Queued to this object's thread. The shared_ptr keeps the task alive even after this call has
    // returned 0 on closing.
    QMetaObject::invokeMethod(this, [task]() { (*task)(); }, Qt::QueuedConnection);
    while (answer.wait_for(MARSHAL_POLL) != std::future_status::ready)
        if (m_bClosing)
            return 0;
    return answer.get();
}

int CMediaPlayerWnd::Open(const CFoundFile& file)
{
    m_request.input.clear();
    // A running play is stopped first, and Stop returns only after WM_PLAY_DONE was handled. The
    // old thread is therefore joined and its clean copy removed before the new request is set.
    if (m_thread.joinable())
        Stop(STOP_REQUESTED);
    Reset();
    RemoveCleanCopy();
    std::string input = file.m_strPath;
    std::vector<std::string> extra;
    // A compressed body cannot be read in place: it plays from a clean copy of our own.
    if (!ToolRangeArgument(file, extra)) {
        std::string pattern = TempFolder() + "/~WuPlay.XXXXXX";
        std::string saved;
        // mkdtemp replaces the XXXXXX in place, so pattern becomes the real folder name; a failure
        // returns -1.
        if (!mkdtemp(pattern.data()))
            return -1;
        // Recorded before saving, so the folder of a failed save is still removed by the next
        // RemoveCleanCopy.
        m_strCleanFolder = pattern;
        if (SaveIntoFolder(file, m_strCleanFolder, false, saved) != SAVE_OK)
            return -1;
        input = saved;
        extra.clear();
    }
    m_request.input = input;
    m_request.extra = extra;
    m_nState = PLAYER_STARTING;
    ShowBusy(true);
    // The thread posts WM_PLAY_DONE after PlayBlocking returns, however it ended, and OnMessage
    // joins it.
    m_thread = std::thread([this]() {
        PlayBlocking();
        PostMessage(this, WM_PLAY_DONE);
    });
    return 0;
}

int CMediaPlayerWnd::Stop(int32_t reason)
{
    ShowBusy(false);
    int result = CPlayerControl::Stop(reason);
    // The stop flag ends a player that has not opened yet as well.
    m_nStop = reason;
    if (m_thread.joinable())
        WaitForMessage(WM_PLAY_DONE);
    return result;
}

int64_t CMediaPlayerWnd::OnMessage(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PLAY_DONE:
        if (m_thread.joinable())
            m_thread.join();
        ShowBusy(false);
        ForgetVideoWindow();
        RemoveCleanCopy();
        if (!m_bClosing)
            m_pView->OnPlayDone();
        return 0;
    case WM_PLAYER_INPUT:
        // Handed to the view as it came; nothing acts on it today.
        if (!m_bClosing)
            PostMessage(m_pView, WM_PLAYER_INPUT, wParam, lParam);
        return 0;
    }
    return 0;
}

bool CMediaPlayerWnd::event(QEvent* event)
{
    if (HandleMessageEvent(event))
        return true;
    return QWidget::event(event);
}

void CMediaPlayerWnd::SetZoom(int32_t percent)
{
    CPlayerControl::SetZoom(percent);
    PlaceVideo();
}

int CMediaPlayerWnd::OnStreamInfo(int32_t kind, const STREAM_BLOCK& video, const STREAM_BLOCK& audio)
{
    CPlayerControl::OnStreamInfo(kind, video, audio);
    if (kind == PLAYER_STREAM_VIDEO)
        PlaceVideo();
    return 0;
}

int CMediaPlayerWnd::OnOpened(const MEDIA_BLOCK& media, const STATUS_BLOCK& status)
{
    CPlayerControl::OnOpened(media, status);
    ShowBusy(false);
    // Only an id below WINDOWLESS_ID_BASE is wrapped as a QWindow whose geometry PlaceVideo then
    // sets. A windowless player gets no child window.
    if (m_hPlayerWnd && m_hPlayerWnd < WINDOWLESS_ID_BASE && !m_pVideoWindow)
        m_pVideoWindow = QWindow::fromWinId(static_cast<WId>(m_hPlayerWnd));
    PlaceVideo();
    // The duration from the media block is divided by 1000 before the view sees it.
    if (!m_bClosing)
        m_pView->OnPlayerOpened(static_cast<int>(GetBlockI64(media.data(), MEDIA_DURATION) / 1000));
    return 0;
}

int CMediaPlayerWnd::OnProgress(const STATUS_BLOCK& status)
{
    // The view hears of progress only when the base class returns 0 for it.
    if (CPlayerControl::OnProgress(status) == 0 && !m_bClosing)
        m_pView->OnPlayerProgress(static_cast<int>(GetBlockI64(status.data(), STATUS_POSITION) / 1000));
    return 0;
}

int CMediaPlayerWnd::OnPaused(int32_t paused)
{
    CPlayerControl::OnPaused(paused);
    if (!m_bClosing)
        m_pView->ShowState(GetState());
    return 0;
}

int CMediaPlayerWnd::OnStopped()
{
    CPlayerControl::OnStopped();
    // The play thread ends with this too: the view hears of it on the UI thread.
    if (QThread::currentThread() == thread() && !m_bClosing)
        m_pView->OnPlayerStopped();
    return 0;
}

void CMediaPlayerWnd::PlaceVideo()
{
    const int32_t width = GetBlockI32(m_video.data(), VIDEO_WIDTH);
    const int32_t height = GetBlockI32(m_video.data(), VIDEO_HEIGHT);
    VIDEO_SHAPE shape{width, height, GetBlockI32(m_video.data(), VIDEO_ASPECT_NUM),
                      GetBlockI32(m_video.data(), VIDEO_ASPECT_DEN)};
    PLACE_RECT placed;
    // Nothing changes while idle or when the placement calculation fails; the video keeps its
    // previous rectangle.
    if (GetState() == PLAYER_IDLE || !vorlix::PlaceVideo(PLACE_RECT{0, 0, this->width(), this->height()}, shape, m_nZoom, placed))
        return;
    m_fAspect = shape.aspectDen > 0 ? static_cast<float>(shape.aspectNum) / shape.aspectDen : 0.0f;
    if (placed.width != m_nPlacedWidth) {
        m_nPlacedWidth = placed.width;
        m_nPlacedHeight = placed.height;
    }
    m_rectVideo = QRect(placed.x, placed.y, placed.width, placed.height);
    if (m_pVideoWindow)
        m_pVideoWindow->setGeometry(m_rectVideo);
    update();
}

void CMediaPlayerWnd::ShowBusy(bool show)
{
    if (show) {
        m_nBusy = 0;
        m_busyTimer.start();
    } else {
        m_nBusy = -1;
        m_busyTimer.stop();
    }
    update();
}

void CMediaPlayerWnd::ForgetVideoWindow()
{
    // The player destroyed its window; only our handle of it goes.
    delete m_pVideoWindow;
    m_rectVideo = QRect();
}

void CMediaPlayerWnd::RemoveCleanCopy()
{
    if (!m_strCleanFolder.empty())
        QDir(QString::fromStdString(m_strCleanFolder)).removeRecursively();
    m_strCleanFolder.clear();
}

void CMediaPlayerWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_nBusy < 0)
        return;
    const CImageStrip& dots = PlayerArt().m_busyDots;
    // x centres the 45-pixel row of dots. In a 245-pixel-wide window x is 100, so the dots start
    // at 100, 118 and 136.
    const int y = (height() - DOT_SIZE) / 2, x = (width() - 45) / 2;
    for (int dot = 0; dot < 3; ++dot)
        dots.Draw(painter, dot == m_nBusy ? 1 : 0, QPoint(x + dot * DOT_STEP, y));
}

void CMediaPlayerWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only a wrapped video window needs placing again, and a zero-sized widget is skipped.
    if (width() > 0 && height() > 0 && m_pVideoWindow)
        PlaceVideo();
}

}  // namespace vorlix
