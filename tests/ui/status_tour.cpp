// Grabs the screen at the browser's status bar and list widths for
// docs/screenshots: details being made with their progress, the list view
// with a selected picture's description, and the Options menu with its
// radio choice of views. ui_status_tour OUTPUT_FOLDER; run by
// docs/screenshots/make.sh over a fake cache of many 1280 x 720 pictures.
#include <QApplication>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/finder_app.h"
#include "app/main_frame.h"
#include "ui/browser/file_view.h"
#include "ui/browser/filter_panel.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/browser/find_bar.h"
#include "ui/browser/find_frame.h"
#include "ui/browser/find_status_bar.h"
#include "ui/browser/scan_view.h"
#include "ui/framework/command_ids.h"
#include "ui/framework/command_router.h"

namespace {

using namespace vorlix;

QPixmap Grab()
{
    return QGuiApplication::primaryScreen()->grabWindow(0);
}

void Save(const QPixmap& shot, const QString& folder, const char* name)
{
    shot.save(folder + QLatin1Char('/') + QLatin1String(name));
}

// The whole screen, and the status bar alone.
void ShootWithStatusBar(CFindFrame* frame, const QString& folder, const char* name, const char* barName)
{
    const QPixmap shot = Grab();
    Save(shot, folder, name);
    const QRect bar(frame->StatusBar()->mapToGlobal(QPoint(0, 0)), frame->StatusBar()->size());
    Save(shot.copy(bar), folder, barName);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QSettings(QStringLiteral("Ketrova"), QStringLiteral("Vorlix"))
        .setValue(QStringLiteral("Settings/AutoCheckUpdate"), 0);
    CFinderApp finder;
    if (!finder.InitInstance())
        return 1;
    CMainFrame* main = finder.MainFrame();
    main->setGeometry(QGuiApplication::primaryScreen()->geometry());
    CFindFrame* frame = main->FindFrame();
    QTest::qWait(300);
    CFilterTreeNode* app = nullptr;
    for (CFilterTreeNode* node : frame->Panel()->ApplicationNodes())
        if (node->m_strName == QLatin1String("Firefox"))
            app = node;
    if (!app)
        return 1;

    // Details being made: the Results pane counts them.
    frame->Panel()->SelectNode(app->m_categories[0]);
    CFindStatusBar* status = frame->StatusBar();
    if (!QTest::qWaitFor([status]() { return status->PaneText(2).startsWith(QLatin1String("Making details")); },
                         20000))
        return 1;
    QTest::qWait(400);
    ShootWithStatusBar(frame, folder, "status_progress.png", "status_bar_progress.png");

    // The list view once the details are made, a picture selected.
    auto* images = static_cast<CFileView*>(app->m_categories[0]->m_pView);
    if (!QTest::qWaitFor([images]() { return !images->IsExtractBusy(); }, 120000))
        return 1;
    frame->Router()->Execute(ID_LIST_VIEW);
    images->setFocus();
    images->setCurrentRow(0);
    QTest::qWait(600);
    ShootWithStatusBar(frame, folder, "list_columns.png", "status_bar_results.png");

    // The Options menu: Grid View and List View are one choice.
    auto* options = qobject_cast<QToolButton*>(
        frame->Bar()->MenuBar()->widgetForAction(frame->Router()->Action(ID_OPTIONS_MENU)));
    if (!options)
        return 1;
    QTimer::singleShot(600, [&]() {
        Save(Grab(), folder, "options_menu.png");
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    QTest::mouseClick(options, Qt::LeftButton);
    finder.ExitInstance();
    return 0;
}
