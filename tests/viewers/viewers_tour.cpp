// Not a test: shows a picture and a Flash movie of the browsers' caches in the
// play window, and a cached picture's Properties, and grabs the screen, for
// docs/screenshots: viewers_screenshot_tour OUTPUT_FOLDER. Run by
// docs/screenshots/make.sh.
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "app/finder_app.h"
#include "app/main_frame.h"
#include "core/model/found_file.h"
#include "ui/browser/file_view.h"
#include "ui/browser/filter_panel.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/browser/find_frame.h"
#include "ui/browser/properties_dialog.h"
#include "ui/common/app_settings.h"
#include "ui/framework/command_ids.h"
#include "ui/play/play_frame.h"

namespace {

using namespace vorlix;

// Unlike the Shoot in tour_shot.h, there is no settle wait here, so each caller waits before
// calling.
void Shoot(const QString& folder, const QString& name)
{
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + name);
}

// The first application whose list of the category has items.
CFileView* OpenList(CFindFrame* frame, int32_t category)
{
    // Tries the applications in tree order; selecting a category node makes its application scan.
    // An application whose scan has not ended within 20 s is skipped.
    for (CFilterTreeNode* app : frame->Panel()->ApplicationNodes()) {
        frame->Panel()->SelectNode(app->m_categories[category - 1]);
        if (!QTest::qWaitFor([app]() { return app->m_nScanState == SCANSTATE_ENDED; }, 20000))
            continue;
        auto* files = static_cast<CFileView*>(app->m_categories[category - 1]->m_pView);
        (void)QTest::qWaitFor([files]() { return !files->IsExtractBusy(); }, 60000);
        if (files->count() > 0)
            return files;
    }
    return nullptr;
}

// The largest picture of the list shows best.
int LargestPicture(const CFileView* files)
{
    // Compares pixel areas as int64 so that large sides cannot overflow. Ties keep the earlier
    // row, and a list with one item or none gives 0.
    int best = 0;
    for (int i = 1; i < files->count(); ++i)
        if (int64_t{files->File(i)->m_nWidth} * files->File(i)->m_nHeight >
            int64_t{files->File(best)->m_nWidth} * files->File(best)->m_nHeight)
            best = i;
    return best;
}

bool Show(CMainFrame* main, CFileView* files, int row, const std::vector<int>& commands, const QString& folder,
          const QString& name)
{
    // Returns false without a grab when there is no list or ShowPlayer returns non-zero.
    if (!files || main->ShowPlayer() != 0)
        return false;
    main->OpenItem(files, row);
    // Commands run through the play frame's router in the given order, such as background then
    // zoom, before the 400 ms settle and the grab.
    for (int id : commands)
        main->PlayFrame()->Router()->Execute(id);
    QTest::qWait(400);
    Shoot(folder, name);
    // Goes back to the browser so the next step starts from the lists.
    main->PlayFrame()->GoBack();
    QTest::qWait(200);
    return true;
}

bool ShowProperties(CMainFrame* main, CFileView* files, int row, const QString& folder)
{
    CPropertiesDlg dialog(files->File(row), main);
    // DoModal blocks, so the grab and the close are queued first on a timer tied to the dialog,
    // giving it 600 ms to paint.
    QTimer::singleShot(600, &dialog, [&]() {
        Shoot(folder, QStringLiteral("properties.png"));
        dialog.accept();
    });
    dialog.DoModal();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    CFinderApp finder;
    if (!finder.InitInstance())
        return 1;
    CMainFrame* main = finder.MainFrame();
    main->setGeometry(QGuiApplication::primaryScreen()->geometry());
    QTest::qWait(300);
    CFindFrame* frame = main->FindFrame();
    CFileView* images = OpenList(frame, CATEGORY_IMAGE);
    // Without an image list the row is -1, and the && chain below stops before using it.
    const int picture = images ? LargestPicture(images) : -1;
    // Each step runs only if the one before it succeeded. A null Flash list makes Show return
    // false.
    const bool shown =
        images && Show(main, images, picture, {ID_BACKGROUND_HATCH, ID_ZOOM_100}, folder, "view_image.png") &&
        Show(main, images, picture, {ID_BACKGROUND_BLACK, ID_ZOOM_FIT}, folder, "view_image_fit.png") &&
        Show(main, OpenList(frame, CATEGORY_FLASH), 0, {}, folder, "view_flash.png") &&
        ShowProperties(main, images, picture, folder);
    // The background commands above write m_nBackground, which is set back to 0 before exit.
    AppSettings().m_nBackground = 0;
    finder.ExitInstance();
    // Exits with 1 unless every screen was taken.
    return shown ? 0 : 1;
}
