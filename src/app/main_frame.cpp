/*
 * Hosts the browser page and the play page in one stacked widget, creating each on first use and
 * switching between them. Full screen is a three-state toggle. It is driven by application-wide
 * shortcuts, and by Escape and middle clicks caught in an application event filter. Posted
 * messages and commands come through the message and command routing, with this frame and the
 * application set as the pages' outer targets. The destructor deletes the pages explicitly, the
 * player first. Closing the window on the play page only goes back to the list.
 */
#include "app/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/play_views.h"
#include "app/product.h"
#include "app/update_check.h"
#include "core/sources/cache_app.h"
#include "ui/browser/file_view.h"
#include "ui/browser/find_frame.h"
#include "ui/common/app_settings.h"
#include "ui/framework/command_ids.h"
#include "ui/play/play_frame.h"
#include "ui/play/play_view.h"

namespace vorlix {

CMainFrame::CMainFrame(ICommandTarget* application)
    : m_pApplication(application),
      m_strUpdateFeed(QLatin1String(kUpdateFeed)),
      m_strProductPage(QLatin1String(kProductPage))
{
    setWindowTitle(QLatin1String(kAppName));
    setWindowIcon(QIcon(QStringLiteral(":/ui/app_icon_32.png")));
    m_pPages = new QStackedWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pPages);
    // Both Return and keypad Enter, each with Ctrl or Alt, toggle full screen from any window of
    // the application.
    for (const char* keys : {"Ctrl+Return", "Ctrl+Enter", "Alt+Return", "Alt+Enter"}) {
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(keys)), this);
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, &CMainFrame::ToggleFullScreen);
    }
    // Sees every event of the application; eventFilter uses it for Escape and middle clicks.
    qApp->installEventFilter(this);
    SetPlayerHost(this);
}

CMainFrame::~CMainFrame()
{
    // Unregistered first, so that neither the player host nor the event filter still points at
    // this frame while its pages go.
    SetPlayerHost(nullptr);
    qApp->removeEventFilter(this);
    // The play page stops its players before the lists whose records it shows go.
    delete m_pPlayFrame;
    m_pPlayFrame = nullptr;
    // The lists wait for their workers in a local event loop; while they do,
    // their commands are still routed to this frame, so it must be whole.
    delete m_pFindFrame;
    m_pFindFrame = nullptr;
}

int CMainFrame::ShowBrowser(std::vector<std::unique_ptr<CCacheApp>> apps)
{
    // Only the first call uses apps; later calls just show the existing page and drop the vector.
    if (!m_pFindFrame) {
        m_pFindFrame = new CFindFrame(m_pPages, std::move(apps));
        m_pFindFrame->SetOuterTargets({this, m_pApplication});
        m_pPages->addWidget(m_pFindFrame);
    }
    m_pPages->setCurrentWidget(m_pFindFrame);
    return 0;
}

int CMainFrame::ShowPlayer()
{
    if (!m_pPlayFrame) {
        m_pPlayFrame = new CPlayFrame(m_pPages, &CreatePlayView);
        m_pPlayFrame->SetOuterTargets({this, m_pApplication});
        // Clears the pointer if the page is deleted elsewhere, so a later call recreates it.
        connect(m_pPlayFrame, &QObject::destroyed, this, [this]() { m_pPlayFrame = nullptr; });
        m_pPages->addWidget(m_pPlayFrame);
    }
    m_pPages->setCurrentWidget(m_pPlayFrame);
    return 0;
}

void CMainFrame::OpenItem(CFileView* list, int index)
{
    // Needs the play page to exist, so ShowPlayer must come first.
    AfterOpen(m_pPlayFrame->OpenItem(list, index));
}

void CMainFrame::PlaySelected(CFileView* list)
{
    AfterOpen(m_pPlayFrame->PlaySelected(list));
}

void CMainFrame::PlayAll(CFileView* list)
{
    AfterOpen(m_pPlayFrame->PlayAll(list));
}

void CMainFrame::AfterOpen(int result)
{
    // Only a result of 0 goes back to the list; the message is added only when the page had no
    // active view.
    if (result != 0)
        return;
    // Taken before GoBack, so the check sees the view the open produced.
    const bool noView = !m_pPlayFrame->ActiveView();
    m_pPlayFrame->GoBack();
    if (noView)
        QMessageBox::information(this, QStringLiteral("Vorlix"),
                                 QStringLiteral("Files of this kind cannot be shown yet."));
}

void CMainFrame::ToggleFullScreen()
{
    if (m_nFullScreen != 0) {
        m_nFullScreen = 0;
        if (m_bWasMaximized)
            showMaximized();
        else
            showNormal();
    } else {
        // State 1 while showFullScreen runs, so IsFullScreen stays false until the switch is done.
        m_nFullScreen = 1;
        // Remembered so that leaving full screen, or saving on close, restores the maximized
        // state.
        m_bWasMaximized = isMaximized();
        showFullScreen();
        m_nFullScreen = 2;
    }
    if (m_pPlayFrame)
        m_pPlayFrame->SetFullScreen(m_nFullScreen == 2);
}

void CMainFrame::CenterOnScreen()
{
    // Without a primary screen the window stays where it is; otherwise its current size is centred
    // on the available area.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

int CMainFrame::CheckForUpdates(int32_t every, bool automatic)
{
    return StartUpdateCheck(this, m_strUpdateFeed, m_strProductPage, QLatin1String(kVersion), every, automatic);
}

void CMainFrame::SetUpdateAddresses(const QString& feedURL, const QString& productPage)
{
    m_strUpdateFeed = feedURL;
    m_strProductPage = productPage;
}

bool CMainFrame::event(QEvent* event)
{
    // Posted messages are taken first; any other event goes to QWidget.
    return HandleMessageEvent(event) || QWidget::event(event);
}

int64_t CMainFrame::OnMessage(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    // Posted at start-up when the automatic check is on; other first parameters are not ours.
    if (message == WM_CHECK_UPDATE && wParam == 0)
        CheckForUpdates(AppSettings().m_nAutoCheckUpdateEvery, lParam != 0);
    // Every message returns 0, whether handled or not.
    return 0;
}

bool CMainFrame::OnCommand(int id)
{
    switch (id) {
    case ID_FULL_SCREEN:
        ToggleFullScreen();
        return true;
    case ID_SWITCH_PAGE:
        // Switches only when both pages exist; otherwise the command does nothing but is still
        // consumed.
        if (m_pFindFrame && m_pPlayFrame)
            m_pPages->setCurrentWidget(m_pPages->currentWidget() == m_pFindFrame
                                           ? static_cast<QWidget*>(m_pPlayFrame)
                                           : static_cast<QWidget*>(m_pFindFrame));
        return true;
    }
    return false;
}

bool CMainFrame::OnUpdateCommand(CCmdUI& cmdUI)
{
    switch (cmdUI.m_nID) {
    case ID_FULL_SCREEN:
        cmdUI.Enable(true);
        return true;
    case ID_SWITCH_PAGE:
        cmdUI.Enable(m_pFindFrame && m_pPlayFrame);
        return true;
    }
    return false;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Escape leaves full screen and goes no further; a middle click anywhere toggles it.
    if (event->type() == QEvent::KeyPress && IsFullScreen() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        ToggleFullScreen();
        return true;
    }
    // Seen at the window, before it is delivered (and maybe passed up) to widgets.
    if (event->type() == QEvent::MouseButtonRelease && watched->isWindowType() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
        // Queued, so the toggle runs after this release has been delivered.
        QMetaObject::invokeMethod(this, &CMainFrame::ToggleFullScreen, Qt::QueuedConnection);
    }
    // Middle clicks still go on to the widgets.
    return QWidget::eventFilter(watched, event);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Closing from the play page only goes back to the file list.
    if (m_pPlayFrame && m_pPages->currentWidget() == m_pPlayFrame) {
        // Queued, so the play page handles the go-back command after the close event has returned.
        QMetaObject::invokeMethod(m_pPlayFrame, [frame = m_pPlayFrame]() { frame->Router()->Execute(ID_GO_BACK); },
                                  Qt::QueuedConnection);
        event->ignore();
        return;
    }
    // Closing from the browser ends the program: every scan stops, nothing is asked.
    if (m_pFindFrame)
        m_pFindFrame->CloseScans();
    // In full screen, the state from before full screen is saved, not the full-screen window's
    // own.
    AppSettings().m_bMaximized = IsFullScreen() ? m_bWasMaximized : isMaximized();
    event->accept();
}

}  // namespace vorlix
