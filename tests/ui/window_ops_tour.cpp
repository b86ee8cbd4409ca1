// Grabs the screen at the window's batch operations for docs/screenshots:
// a scan tile's menu, Save All's progress dialog and the lists after a
// Clear. window_ops_tour OUTPUT_FOLDER; run by docs/screenshots/make.sh.
#include <QApplication>
#include <QContextMenuEvent>
#include <QProgressBar>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "tour_shot.h"
#include "app/finder_app.h"
#include "app/main_frame.h"
#include "ui/browser/app_view.h"
#include "ui/browser/clear_cache_dialog.h"
#include "ui/browser/file_saver.h"
#include "ui/browser/file_view.h"
#include "ui/browser/filter_panel.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/browser/find_frame.h"
#include "ui/browser/save_all_dialog.h"
#include "ui/browser/scan_view.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QSettings(QStringLiteral("Ketrova"), QStringLiteral("Vorlix"))
        .setValue(QStringLiteral("Settings/AutoCheckUpdate"), 0);
    vorlix::CFinderApp finder;
    if (!finder.InitInstance())
        return 1;
    vorlix::CMainFrame* main = finder.MainFrame();
    main->setGeometry(QGuiApplication::primaryScreen()->geometry());
    vorlix::CFindFrame* frame = main->FindFrame();
    QTest::qWait(300);
    vorlix::CFilterTreeNode* app = nullptr;
    for (vorlix::CFilterTreeNode* node : frame->Panel()->ApplicationNodes())
        if (node->m_strName == QLatin1String("Firefox"))
            app = node;
    if (!app)
        return 1;
    frame->Panel()->SelectNode(app);
    auto* scan = static_cast<vorlix::CScanView*>(app->m_pView);
    if (!QTest::qWaitFor([scan]() { return !scan->IsScanBusy(); }, 10000))
        return 1;
    QTest::qWait(1000);

    // The image tile's menu, from the keyboard: Play All, Save All... and
    // Delete All Files are there to use.
    scan->setCurrentRow(0);
    QTimer::singleShot(0, [&]() {
        Shoot(folder, "scan_tile_menu.png");
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(1, 1), scan->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(scan, &menu);

    // Save All's progress dialog over the image list, part-way.
    auto* images = static_cast<vorlix::CFileView*>(app->m_categories[0]->m_pView);
    std::vector<std::unique_ptr<vorlix::CFoundFile>> copies;
    for (int i = 0; i < images->count(); ++i)
        copies.push_back(vorlix::SaveCopy(*images->File(i)));
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    {
        vorlix::CSaveAllDialog progress(main, std::move(copies), pictures.toStdString(), false);
        progress.Bar()->setValue(2);
        progress.show();
        progress.move(main->geometry().center() - progress.rect().center());
        Shoot(folder, "save_all_progress.png");
    }

    // Clear the cache: the tiles and the tree count what is left.
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [&]() {
        if (auto* dialog = qobject_cast<vorlix::CClearCacheDialog*>(QApplication::activeModalWidget())) {
            clicker.stop();
            dialog->OnClear();
        }
    });
    clicker.start(50);
    frame->AppView()->ClearCache(app);
    scan->setCurrentRow(0);
    Shoot(folder, "scan_after_clear.png");
    finder.ExitInstance();
    return 0;
}
