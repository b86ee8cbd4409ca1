// The main window: no menu bar, one full-size page at a time (the browser
// now, the play window later), full-screen mode, the update checks.
#pragma once

#include <QStackedWidget>
#include <QWidget>
#include <memory>
#include <vector>

#include "ui/framework/command_router.h"
#include "ui/framework/message_target.h"

namespace vorlix {

class CCacheApp;
class CFindFrame;

class CMainFrame : public QWidget, public ICommandTarget, public CMessageTarget {
    Q_OBJECT
public:
    explicit CMainFrame(ICommandTarget* application);
    ~CMainFrame() override;

    // Creates the browser page on first use and shows it. 0, or -1.
    int ShowBrowser(std::vector<std::unique_ptr<CCacheApp>> apps);
    CFindFrame* FindFrame() const { return m_pFindFrame; }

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
    ICommandTarget* m_pApplication;
    QStackedWidget* m_pPages;
    CFindFrame* m_pFindFrame = nullptr;
    int m_nFullScreen = 0;  // 0 normal, 1 switching, 2 full screen
    bool m_bWasMaximized = false;
    QString m_strUpdateFeed;
    QString m_strProductPage;
};

}  // namespace vorlix
