// Walks the window through the states shown in docs/screenshots and grabs the
// screen at each: screenshot_tour OUTPUT_FOLDER. Run by docs/screenshots/make.sh.
#include <QApplication>
#include <QListWidget>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <fstream>

#include "tour_shot.h"
#include "app/about_dialog.h"
#include "app/finder_app.h"
#include "app/main_frame.h"
#include "app/settings_dialog.h"
#include "app/update_progress_dialog.h"
#include "app/update_result_dialog.h"
#include "core/sources/cache_app.h"
#include "ui/browser/app_view.h"
#include "ui/browser/clear_cache_dialog.h"
#include "ui/browser/filter_panel.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/browser/find_frame.h"
#include "ui/browser/scan_view.h"
#include "test_server.h"

namespace {

// Scans the top-level widgets and returns the first visible one of type T, or nullptr if there is
// none.
template <class T>
T* VisibleWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<T*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

template <class T>
T* WaitForWindow()
{
    // Polls for up to 10 seconds and then looks the window up a second time; it returns nullptr if
    // none appeared.
    return QTest::qWaitFor([]() { return VisibleWindow<T>() != nullptr; }, 10000) ? VisibleWindow<T>() : nullptr;
}

// Moves the dialog so that its centre lands on the centre of `over`'s geometry.
void Centre(QWidget* dialog, const QWidget* over)
{
    dialog->move(over->geometry().center() - dialog->rect().center());
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Exit code 2 means the output folder argument was missing or there were extra ones.
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The update checks shown below ask a server of our own on 127.0.0.1.
    QSettings(QStringLiteral("Ketrova"), QStringLiteral("Vorlix"))
        .setValue(QStringLiteral("Settings/AutoCheckUpdate"), 0);
    // The scratch folder holds newer.xml, and the test server publishes it through --feeds. Its
    // version, 3.2.0, makes the later check report a newer release.
    vorlix::test::CScratchFolder feeds;
    std::ofstream(feeds.File("newer.xml"))
        << "<Updates><Application Version=\"3.2.0\"><URL>https://www.vorlix.example/vorlix/download</URL>"
           "<Description>Finds the pictures and videos of today's browsers.\\n"
           "Faster thumbnails in long lists.\\nThe Settings dialog applies new sizes at once.</Description>"
           "</Application></Updates>";
    vorlix::test::CTestServer server({"--feeds", feeds.Path()});
    vorlix::CFinderApp finder;
    // Exit code 1 marks any step that failed: here start-up, and below a scan or dialog that never
    // finished.
    if (!finder.InitInstance())
        return 1;
    vorlix::CMainFrame* main = finder.MainFrame();
    // The main window fills the primary screen, so every whole-screen grab shows only the program.
    main->setGeometry(QGuiApplication::primaryScreen()->geometry());
    vorlix::CFindFrame* frame = main->FindFrame();
    // Gives the window 300 ms to lay itself out before the first shot.
    QTest::qWait(300);
    frame->AppView()->setCurrentRow(0);
    Shoot(folder, "applications.png");

    // Starts from the first application node, and the loop swaps in one named Firefox if it
    // exists. If several nodes share that name, the last one wins.
    vorlix::CFilterTreeNode* app = frame->Panel()->ApplicationNodes().front();
    for (vorlix::CFilterTreeNode* node : frame->Panel()->ApplicationNodes())
        if (node->m_strName == QLatin1String("Firefox"))
            app = node;
    frame->Panel()->SelectNode(app);
    // The scan view is only filled once the scan has ended, so the shot waits for it for up to 10
    // seconds.
    if (!QTest::qWaitFor([app]() { return app->m_nScanState == vorlix::SCANSTATE_ENDED; }, 10000))
        return 1;
    static_cast<vorlix::CScanView*>(app->m_pView)->setCurrentRow(0);
    Shoot(folder, "scan.png");

    // Selects the node's second category, whose list is saved as video_list.png.
    frame->Panel()->SelectNode(app->m_categories[1]);
    Shoot(folder, "video_list.png");

    frame->Panel()->SelectNode(frame->Panel()->RootNode());
    {
        // Each dialog sits in its own block so it is destroyed before the next one is shown and
        // shot.
        vorlix::CClearCacheDialog dialog(frame->AppView(), app);
        dialog.show();
        dialog.move(main->geometry().center() - dialog.rect().center());
        Shoot(folder, "clear_cache.png");
    }
    QCursor::setPos(main->geometry().bottomRight() - QPoint(4, 4));  // no link under the pointer
    {
        vorlix::CAboutDlg dialog(main);
        dialog.show();
        Centre(&dialog, main);
        Shoot(folder, "about.png");
    }
    {
        vorlix::CSettingsDlg dialog(main);
        dialog.SetValues({{160, 120}, {80, 60}, 1});
        dialog.show();
        Centre(&dialog, main);
        Shoot(folder, "settings.png");
    }

    // A check by hand against a server that answers one byte a minute, then cancelled.
    const QString productPage = QStringLiteral("https://www.vorlix.example/vorlix/");
    // `/stall` keeps the check running, so the progress dialog stays up long enough to be grabbed.
    main->SetUpdateAddresses(QString::fromStdString(server.URL("/stall?size=100")), productPage);
    main->CheckForUpdates(0, false);
    // If the dialog never shows, its shot is skipped but the tour goes on.
    if (auto* progress = WaitForWindow<vorlix::CUpdateProgressDialog>()) {
        Centre(progress, main);
        // Waits 1.5 s so the shot shows the check after some progress has been made.
        QTest::qWait(1500);
        Shoot(folder, "update_progress.png");
        // reject() cancels the check. The next wait covers the time the dialog stays open while
        // the fetch gives up.
        progress->reject();
    }
    if (!QTest::qWaitFor([]() { return !VisibleWindow<vorlix::CUpdateProgressDialog>(); }, 10000))
        return 1;

    // This time the feed answers with newer.xml, so a result dialog appears instead of a progress
    // dialog.
    main->SetUpdateAddresses(QString::fromStdString(server.URL("/feed?name=newer.xml")), productPage);
    main->CheckForUpdates(0, false);
    if (auto* result = WaitForWindow<vorlix::CUpdateResultDialog>()) {
        Centre(result, main);
        Shoot(folder, "update_result.png");
        result->reject();
    }
    // The result dialog was rejected above, so nothing remains open when the program is shut down.
    finder.ExitInstance();
    return 0;
}
