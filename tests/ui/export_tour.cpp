// Grabs the screen at Export List's dialog over a file list, and at the
// application list with a custom folder, for docs/screenshots.
// export_tour OUTPUT_FOLDER CUSTOM_FOLDER; run by docs/screenshots/make.sh.
#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include "tour_shot.h"
#include "app/finder_app.h"
#include "app/main_frame.h"
#include "ui/browser/app_view.h"
#include "ui/browser/export_list_dialog.h"
#include "ui/browser/file_view.h"
#include "ui/browser/filter_panel.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/browser/find_frame.h"
#include "ui/browser/scan_view.h"
#include "ui/framework/command_ids.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString custom = QString::fromLocal8Bit(argv[2]);
    QSettings(QStringLiteral("Ketrova"), QStringLiteral("Vorlix"))
        .setValue(QStringLiteral("Settings/AutoCheckUpdate"), 0);
    vorlix::CFinderApp finder;
    if (!finder.InitInstance())
        return 1;
    vorlix::CMainFrame* main = finder.MainFrame();
    main->setGeometry(QGuiApplication::primaryScreen()->geometry());
    vorlix::CFindFrame* frame = main->FindFrame();
    QTest::qWait(300);

    // The application list with a folder of the user's added.
    frame->AppView()->m_chooseFolder = [&]() { return custom; };
    frame->Router()->Execute(vorlix::ID_ADD_CUSTOM_FOLDER);
    Shoot(folder, "custom_folder.png");

    vorlix::CFilterTreeNode* app = nullptr;
    for (vorlix::CFilterTreeNode* node : frame->Panel()->ApplicationNodes())
        if (node->m_strName == QLatin1String("Firefox"))
            app = node;
    if (!app)
        return 1;
    frame->Panel()->SelectNode(app->m_categories[0]);
    auto* scan = static_cast<vorlix::CScanView*>(app->m_pView);
    auto* images = static_cast<vorlix::CFileView*>(app->m_categories[0]->m_pView);
    if (!QTest::qWaitFor([&]() { return !scan->IsScanBusy() && images->count() >= 2 && !images->IsExtractBusy(); }, 20000))
        return 1;
    images->item(0)->setSelected(true);
    images->item(1)->setSelected(true);
    QTest::qWait(500);

    // Export List's dialog, as the list's command opens it.
    {
        vorlix::CExportListDlg dialog({vorlix::ListFormat::Html, true, true}, 2, images->count(), main);
        dialog.show();
        dialog.move(main->geometry().center() - dialog.rect().center());
        Shoot(folder, "export_list_dialog.png");
    }
    // Forget the custom folder again: the screenshot run leaves no setting behind.
    for (vorlix::CFilterTreeNode* node : frame->Panel()->ApplicationNodes())
        if (node->m_strName == QFileInfo(custom).fileName())
            frame->AppView()->RemoveCustomFolder(node);
    finder.ExitInstance();
    return 0;
}
