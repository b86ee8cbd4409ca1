// The main window: no menu bar, one full-size page at a time (the browser
// or the play window), full-screen mode, the update checks.
#pragma once

#include <QStackedWidget>
#include <QWidget>
#include <memory>
#include <vector>

#include "ui/browser/player_host.h"
#include "ui/framework/command_router.h"
#include "ui/framework/message_target.h"

namespace vorlix {

class CCacheApp;
class CFindFrame;
class CPlayFrame;

class CMainFrame : public QWidget, public ICommandTarget, public CMessageTarget, public IPlayerHost {
    Q_OBJECT
public:
    explicit CMainFrame(ICommandTarget* application);
    ~CMainFrame() override;

    // Creates the browser page on first use and shows it. 0, or -1.
    int ShowBrowser(std::vector<std::unique_ptr<CCacheApp>> apps);
    CFindFrame* FindFrame() const { return m_pFindFrame; }
    CPlayFrame* PlayFrame() const { return m_pPlayFrame; }

    // IPlayerHost: the play page, created on first use, then the file list's request.
    int ShowPlayer() override;
    void OpenItem(CFileView* list, int index) override;
    void PlaySelected(CFileView* list) override;
    void PlayAll(CFileView* list) override;

    void ToggleFullScreen();
    bool IsFullScreen() const { return m_nFullScreen == 2; }
    void CenterOnScreen();

    // Starts an update check owned by this window: 1 when an automatic one was
    // not due, else 0.
    int CheckForUpdates(int32_t every, bool automatic);
    // Where the checks look (the build settings unless changed).
    void SetUpdateAddresses(const QString& feedURL, const QString& productPage);

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& cmdUI) override;

protected:
    bool event(QEvent* event) override;
    int64_t OnMessage(uint32_t message, WPARAM wParam, LPARAM lParam) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Back to the list, and why, when the play page could not show the file.
    void AfterOpen(int result);

    ICommandTarget* m_pApplication;
    QStackedWidget* m_pPages;
    CFindFrame* m_pFindFrame = nullptr;
    CPlayFrame* m_pPlayFrame = nullptr;
    int m_nFullScreen = 0;  // 0 normal, 1 switching, 2 full screen
    bool m_bWasMaximized = false;
    QString m_strUpdateFeed;
    QString m_strProductPage;
};

}  // namespace vorlix
