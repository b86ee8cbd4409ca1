// The main window: no menu bar, one full-size page at a time (the browser
// now, the play window later), full-screen mode.
#pragma once

#include <QStackedWidget>
#include <QWidget>
#include <memory>
#include <vector>

#include "ui/framework/command_router.h"

namespace vorlix {

class CCacheApp;
class CFindFrame;

class CMainFrame : public QWidget, public ICommandTarget {
    Q_OBJECT
public:
    explicit CMainFrame(ICommandTarget* application);
    ~CMainFrame() override;

    // Creates the browser page on first use and shows it. 0, or -1.
    int ShowBrowser(std::vector<std::unique_ptr<CCacheApp>> apps);
    CFindFrame* FindFrame() const { return m_pFindFrame; }

    void ToggleFullScreen();
    bool IsFullScreen() const { return m_nFullScreen == 2; }

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& cmdUI) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ICommandTarget* m_pApplication;
    QStackedWidget* m_pPages;
    CFindFrame* m_pFindFrame = nullptr;
    int m_nFullScreen = 0;  // 0 normal, 1 switching, 2 full screen
    bool m_bWasMaximized = false;
};

}  // namespace vorlix
