// The window the player tool plays into: an X11 child of the media view.
// It runs the player on a thread of its own, receives the player's
// notifications on its copydata endpoint and hands them to the view on the
// UI thread, places the player's video window by the zoom, and shows three
// busy dots while the player starts.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <string>
#include <thread>

#include "components/player_control.h"
#include "platform/copydata_channel.h"
#include "ui/framework/message_target.h"

class QWindow;

namespace vorlix {

class CFoundFile;
class CMediaView;

// Posted by the play thread when the player has ended.
constexpr uint32_t WM_PLAY_DONE = WM_WORKER_DONE;

class CMediaPlayerWnd : public QWidget, public CMessageTarget, public CPlayerControl {
    Q_OBJECT
public:
    explicit CMediaPlayerWnd(CMediaView* view);
    ~CMediaPlayerWnd() override;

    // The player's path and options from the settings; false when the
    // window cannot receive the player's records.
    bool Create(const std::string& playerPath);
    // Stops what plays and starts the file: 0, or -1 when it cannot start.
    int Open(const CFoundFile& file);
    // Stops and waits until the player has ended (OnPlayDone has run).
    int Stop(int32_t reason) override;
    void SetZoom(int32_t percent) override;
    bool HasPlayThread() const { return m_thread.joinable(); }
    int Busy() const { return m_nBusy; }
    // The player's video window, placed by the zoom; 0 before it opened.
    QRect VideoRect() const { return m_rectVideo; }

    int OnStreamInfo(int32_t kind, const STREAM_BLOCK& video, const STREAM_BLOCK& audio) override;
    int OnOpened(const MEDIA_BLOCK& media, const STATUS_BLOCK& status) override;
    int OnProgress(const STATUS_BLOCK& status) override;
    int OnPaused(int32_t paused) override;
    int OnStopped() override;

protected:
    bool event(QEvent* event) override;
    int64_t OnMessage(uint32_t message, WPARAM wParam, LPARAM lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // On the listener's thread: a record of the player, handled on the UI thread.
    int64_t OnRecord(const COPYDATA_RECORD& record);
    void PlaceVideo();
    void ShowBusy(bool show);
    void ForgetVideoWindow();
    void RemoveCleanCopy();

    CMediaView* m_pView;
    CCopyDataListener m_listener;
    std::thread m_thread;
    std::atomic<bool> m_bClosing{false};
    QTimer m_busyTimer;
    int m_nBusy = -1;  // the lit dot, -1 hidden
    QPointer<QWindow> m_pVideoWindow;
    QRect m_rectVideo;
    std::string m_strCleanFolder;  // a compressed body's clean copy while it plays
};

}  // namespace vorlix
