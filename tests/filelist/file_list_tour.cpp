// Not a test: shows the file lists of real Chromium and Firefox caches as a
// grid and as a list and grabs the screen at each, for docs/screenshots:
// filelist_screenshot_tour OUTPUT_FOLDER [PREFIX]. With PREFIX only
// Chromium's lists are shown, saved as PREFIX_*.png. Run by
// docs/screenshots/make.sh.
#include <QApplication>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include "ui/common/app_settings.h"
#include "app/finder_app.h"
#include "app/main_frame.h"
#include "ui/browser/file_view.h"
#include "ui/browser/filter_panel.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/browser/find_frame.h"
#include "ui/browser/scan_view.h"
#include "ui/framework/command_ids.h"

namespace {

using namespace vorlix;

// Waits 600 ms so the window has painted. It then grabs window 0, the whole primary screen, and
// saves it as folder/name in the format of the name's suffix.
void Shoot(const QString& folder, const QString& name)
{
    QTest::qWait(600);
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + name);
}

// Returns the first application node with this name, or null when none has it.
CFilterTreeNode* AppNamed(CFindFrame* frame, const char* name)
{
    for (CFilterTreeNode* node : frame->Panel()->ApplicationNodes())
        if (node->m_strName == QLatin1String(name))
            return node;
    return nullptr;
}

// Shows one category list of the application in both styles.
bool ShowLists(CFindFrame* frame, const char* name, const QString& folder, const QString& prefix)
{
    // Returns false when the application is not listed, when its scan has not ended within 20 s,
    // or when any category list is still extracting after 60 s. No shot is taken of a half-filled
    // list.
    CFilterTreeNode* app = AppNamed(frame, name);
    if (!app)
        return false;
    frame->Panel()->SelectNode(app->m_categories[0]);
    if (!QTest::qWaitFor([app]() { return app->m_nScanState == SCANSTATE_ENDED; }, 20000))
        return false;
    for (CFilterTreeNode* category : app->m_categories) {
        auto* files = static_cast<CFileView*>(category->m_pView);
        if (!QTest::qWaitFor([files]() { return !files->IsExtractBusy(); }, 60000))
            return false;
    }
    // categories[0] holds the images and categories[1] the videos, as the shot names say. The
    // first image is selected so the grid shows a selection.
    auto* images = static_cast<CFileView*>(app->m_categories[0]->m_pView);
    if (images->count() > 0)
        images->item(0)->setSelected(true);
    frame->Router()->Execute(ID_GRID_VIEW);
    // ID_SHOW_TITLE runs only when the setting is off, so the grid shots show titles.
    if (!AppSettings().m_bShowTitle)
        frame->Router()->Execute(ID_SHOW_TITLE);
    Shoot(folder, prefix + QStringLiteral("_image_grid.png"));
    frame->Panel()->SelectNode(app->m_categories[1]);
    frame->Router()->Execute(ID_GRID_VIEW);
    Shoot(folder, prefix + QStringLiteral("_video_grid.png"));
    frame->Router()->Execute(ID_LIST_VIEW);
    Shoot(folder, prefix + QStringLiteral("_video_list.png"));
    frame->Panel()->SelectNode(app->m_categories[0]);
    Shoot(folder, prefix + QStringLiteral("_image_list.png"));
    // Leaves the image list in grid style.
    frame->Router()->Execute(ID_GRID_VIEW);
    return true;
}

}  // namespace

// Returns 2 for a wrong argument count, 1 when the program fails to start or a list cannot be
// shown, and 0 otherwise.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2 && argc != 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // No update check from a screenshot run.
    QSettings(QStringLiteral("Ketrova"), QStringLiteral("Vorlix")).setValue(QStringLiteral("Settings/AutoCheckUpdate"), 0);
    CFinderApp finder;
    if (!finder.InitInstance())
        return 1;
    CMainFrame* main = finder.MainFrame();
    // The main frame covers the whole primary screen, because every shot grabs the whole screen.
    main->setGeometry(QGuiApplication::primaryScreen()->geometry());
    CFindFrame* frame = main->FindFrame();
    QTest::qWait(300);
    // Without PREFIX both applications are shot; the second only if the first succeeded.
    const bool shown = argc == 3 ? ShowLists(frame, "Chromium", folder, QString::fromLocal8Bit(argv[2]))
                                 : ShowLists(frame, "Chromium", folder, QStringLiteral("chromium")) &&
                                       ShowLists(frame, "Firefox", folder, QStringLiteral("firefox"));
    // Shuts the program down whether or not the shots were taken.
    finder.ExitInstance();
    return shown ? 0 : 1;
}
