// Walks the window through the states shown in docs/screenshots and grabs the
// screen at each: screenshot_tour OUTPUT_FOLDER. Run by docs/screenshots/make.sh.
#include <QApplication>
#include <QListWidget>
#include <QScreen>
#include <QTest>

#include "app/finder_app.h"
#include "app/main_frame.h"
#include "core/sources/cache_app.h"
#include "ui/browser/app_view.h"
#include "ui/browser/clear_cache_dialog.h"
#include "ui/browser/filter_panel.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/browser/find_frame.h"
#include "ui/browser/scan_view.h"

namespace {

void Shoot(const QString& folder, const char* name)
{
    QTest::qWait(600);
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + QLatin1String(name));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    vorlix::CFinderApp finder;
    if (!finder.InitInstance())
        return 1;
    vorlix::CMainFrame* main = finder.MainFrame();
    main->setGeometry(QGuiApplication::primaryScreen()->geometry());
    vorlix::CFindFrame* frame = main->FindFrame();
    QTest::qWait(300);
    frame->AppView()->setCurrentRow(0);
    Shoot(folder, "applications.png");

    vorlix::CFilterTreeNode* app = frame->Panel()->ApplicationNodes().front();
    for (vorlix::CFilterTreeNode* node : frame->Panel()->ApplicationNodes())
        if (node->m_strName == QLatin1String("Firefox"))
            app = node;
    frame->Panel()->SelectNode(app);
    if (!QTest::qWaitFor([app]() { return app->m_nScanState == vorlix::SCANSTATE_ENDED; }, 10000))
        return 1;
    static_cast<vorlix::CScanView*>(app->m_pView)->setCurrentRow(0);
    Shoot(folder, "scan.png");

    frame->Panel()->SelectNode(app->m_categories[1]);
    Shoot(folder, "video_list.png");

    frame->Panel()->SelectNode(frame->Panel()->RootNode());
    {
        vorlix::CClearCacheDialog dialog(frame->AppView(), app);
        dialog.show();
        dialog.move(main->geometry().center() - dialog.rect().center());
        Shoot(folder, "clear_cache.png");
    }
    finder.ExitInstance();
    return 0;
}
