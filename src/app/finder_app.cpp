/*
 * Starts the program in order: it opens the settings store, builds the resources, loads the
 * settings, and then creates the main window with the catalogue of cache apps found on the host.
 * Settings are saved when the desktop session asks, and again in ExitInstance after the window is
 * destroyed. The command handlers open the mail and web links, run the About and Settings dialogs,
 * and start update checks through the main window.
 */
#include "app/finder_app.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSettings>
#include <QUrl>

#include "app/about_dialog.h"
#include "app/main_frame.h"
#include "app/product.h"
#include "app/settings_dialog.h"
#include "core/sources/cache_app.h"
#include "core/sources/cache_app_list.h"
#include "platform/host_environment.h"
#include "ui/browser/find_frame.h"
#include "ui/common/app_resources.h"
#include "ui/common/app_settings.h"
#include "ui/framework/command_ids.h"
#include "ui/framework/messages.h"

namespace vorlix {

CFinderApp::CFinderApp() = default;

CFinderApp::~CFinderApp() = default;

bool CFinderApp::InitInstance()
{
    m_pStore = std::make_unique<QSettings>(QStringLiteral("Ketrova"), QString::fromLatin1(kAppName));
    // The resources are built before anything uses them; on failure nothing else is created.
    if (!AppResources().Build(*m_pStore))
        return false;
    // Loaded before the window exists, so that m_bMaximized can choose how the window is first
    // shown.
    AppSettings().Load(*m_pStore);

    m_pMainFrame = std::make_unique<CMainFrame>(this);
    CCacheAppList catalog;
    catalog.Build(CHostEnvironment());
    m_pMainFrame->ShowBrowser(std::move(catalog.m_apps));
    m_pMainFrame->resize(1000, 680);
    m_pMainFrame->CenterOnScreen();
    if (AppSettings().m_bMaximized)
        m_pMainFrame->showMaximized();
    else
        m_pMainFrame->show();
    if (AppSettings().m_bAutoCheckUpdate)
        PostMessage(m_pMainFrame.get(), WM_CHECK_UPDATE, 0, 1);

    // The desktop session ends: keep what the user changed.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, [this](QSessionManager&) {
        AppSettings().Save(*m_pStore);
    });
    return true;
}

void CFinderApp::ExitInstance()
{
    // The window is destroyed before the settings are written.
    m_pMainFrame.reset();
    // Null only when InitInstance never ran.
    if (m_pStore)
        AppSettings().Save(*m_pStore);
}

bool CFinderApp::OnCommand(int id)
{
    switch (id) {
    case ID_EMAIL_US:
        // The subject is left as it is, like the desktop's own mail links.
        QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:%1?subject=About %2 %3")
                                           .arg(QLatin1String(kSupportEmail), QLatin1String(kAppName),
                                                QLatin1String(kVersion))));
        return true;
    case ID_WEB_SITE:
        QDesktopServices::openUrl(QUrl(QLatin1String(kWebSite)));
        return true;
    case ID_APP_ABOUT:
        RunAbout();
        return true;
    case ID_SETTINGS:
        RunSettings();
        return true;
    case ID_CHECK_UPDATES:
        if (m_pMainFrame)
            m_pMainFrame->CheckForUpdates(0, false);
        return true;
    }
    // False for any id not listed above.
    return false;
}

bool CFinderApp::OnUpdateCommand(CCmdUI& cmdUI)
{
    switch (cmdUI.m_nID) {
    case ID_EMAIL_US:
    case ID_WEB_SITE:
    case ID_APP_ABOUT:
    case ID_SETTINGS:
    case ID_CHECK_UPDATES:
        cmdUI.Enable(true);
        return true;
    }
    return false;
}

void CFinderApp::RunAbout()
{
    CAboutDlg dialog(m_pMainFrame.get());
    // The dialog's e-mail link runs the same mailto command as the menu does.
    QObject::connect(&dialog, &CAboutDlg::emailClicked, [this]() { OnCommand(ID_EMAIL_US); });
    dialog.exec();
}

void CFinderApp::RunSettings()
{
    CAppSettings& settings = AppSettings();
    CSettingsDlg dialog(m_pMainFrame.get());
    // The dialog starts from the current settings.
    dialog.SetValues({settings.m_sizeThumbnailL, settings.m_sizeThumbnailS, settings.m_bAutoCheckUpdate});
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The command comes through the browser window, so it exists.
    CFindFrame* browser = m_pMainFrame->FindFrame();
    // ApplySettings itself stores only the update flag; the sizes reach the browser through these
    // two setters, and only when they changed.
    ApplySettings(
        dialog.Values(), settings, [browser](SIZE32 size) { browser->SetLargeThumbnailSize(size.cx, size.cy); },
        [browser](SIZE32 size) { browser->SetSmallThumbnailSize(size.cx, size.cy); });
}

}  // namespace vorlix
