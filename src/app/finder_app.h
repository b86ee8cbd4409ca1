// The application object: starts and ends the window, owns the settings'
// loading and saving and runs the application-wide commands.
#pragma once

#include <memory>

#include "ui/framework/command_router.h"

class QSettings;

namespace vorlix {

class CMainFrame;

class CFinderApp : public ICommandTarget {
public:
    CFinderApp();
    ~CFinderApp() override;

    // Builds the resources, loads the settings and opens the main window.
    // False when the program cannot start.
    bool InitInstance();
    // Saves the settings.
    void ExitInstance();

    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& cmdUI) override;

private:
    void RunAbout();
    // Only the sizes that changed reach the browser window.
    void RunSettings();

    std::unique_ptr<QSettings> m_pStore;
    std::unique_ptr<CMainFrame> m_pMainFrame;
};

}  // namespace vorlix
