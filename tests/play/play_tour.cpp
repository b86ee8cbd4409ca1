// Not a test: plays a video and a sound of a real Chromium cache in the play
// window and grabs the screen, for docs/screenshots:
// play_screenshot_tour OUTPUT_FOLDER. Run by docs/screenshots/make.sh.
#include <QApplication>
#include <QScreen>
#include <QTest>

#include "app/finder_app.h"
#include "app/main_frame.h"
#include "core/model/found_file.h"
#include "ui/browser/file_view.h"
#include "ui/browser/filter_panel.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/browser/find_frame.h"
#include "ui/common/app_settings.h"
#include "ui/framework/command_ids.h"
#include "ui/play/media_player_wnd.h"
#include "ui/play/media_view.h"
#include "ui/play/play_frame.h"
#include "ui/play/player_bar.h"

namespace {

using namespace vorlix;

// Window id 0 grabs the whole primary screen. QPixmap::save picks the image format from the file
// name's suffix.
void Shoot(const QString& folder, const QString& name)
{
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + name);
}

// Looks for the application node named Chromium and selects its node for the category;
// m_categories is indexed from category 1, hence category - 1. It returns nullptr if there is no
// such node or its scan does not end within 20 s. The 60 s extraction wait's result is ignored, so
// a slow extraction still returns the list.
CFileView* OpenList(CFindFrame* frame, int32_t category)
{
    for (CFilterTreeNode* app : frame->Panel()->ApplicationNodes()) {
        if (app->m_strName != QLatin1String("Chromium"))
            continue;
        frame->Panel()->SelectNode(app->m_categories[category - 1]);
        if (!QTest::qWaitFor([app]() { return app->m_nScanState == SCANSTATE_ENDED; }, 20000))
            return nullptr;
        auto* files = static_cast<CFileView*>(app->m_categories[category - 1]->m_pView);
        (void)QTest::qWaitFor([files]() { return !files->IsExtractBusy(); }, 60000);
        return files;
    }
    return nullptr;
}

// Plays the list's first item, pausing `pauseAfterMs` after it opened.
bool PlayAndShoot(CMainFrame* main, CFileView* files, int pauseAfterMs, const QString& folder, const QString& name)
{
    // A missing or empty list counts as failure, which stops the tour in main.
    if (!files || files->count() == 0)
        return false;
    files->clearSelection();
    files->item(0)->setSelected(true);
    // ID_PLAY plays the selection, which the two lines above reduce to item 0.
    main->FindFrame()->Router()->Execute(ID_PLAY);
    // Video and audio share one view, so ViewOf(CATEGORY_VIDEO) serves both the video and the
    // sound shot.
    auto* media = static_cast<CMediaView*>(main->PlayFrame()->ViewOf(CATEGORY_VIDEO));
    if (!media || !QTest::qWaitFor([media]() { return media->Player()->IsPlaying(); }, 20000))
        return false;
    QTest::qWait(pauseAfterMs);
    main->PlayFrame()->Router()->Execute(ID_PLAY_PAUSE);
    (void)QTest::qWaitFor([media]() { return media->Player()->IsPaused(); }, 5000);
    // The mouse over the seek bar shows its thumb.
    const QRect seek = media->Bar()->Item(CPlayerBar::SEEK)->GetRect();
    // Puts the pointer a third of the way along the seek bar, at its vertical centre.
    QTest::mouseMove(media->Bar(), QPoint(seek.x() + seek.width() / 3, seek.center().y()));
    QTest::qWait(400);
    Shoot(folder, name);
    // The next shot depends on the previous player's thread having ended, which the 10 s wait
    // below checks.
    main->PlayFrame()->GoBack();
    return QTest::qWaitFor([media]() { return !media->Player()->HasPlayThread(); }, 10000);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Exactly one argument, the output folder, is accepted; a usage error exits with 2, unlike the
    // 1 used for failures.
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    CFinderApp finder;
    if (!finder.InitInstance())
        return 1;
    AppSettings().m_nZoom = 0;
    CMainFrame* main = finder.MainFrame();
    // Covering the whole screen means the full-screen grab shows only this window.
    main->setGeometry(QGuiApplication::primaryScreen()->geometry());
    QTest::qWait(300);
    CFindFrame* frame = main->FindFrame();
    // && skips the sound shot if the video shot fails.
    const bool shown =
        PlayAndShoot(main, OpenList(frame, CATEGORY_VIDEO), 150, folder, QStringLiteral("play_video.png")) &&
        PlayAndShoot(main, OpenList(frame, CATEGORY_AUDIO), 400, folder, QStringLiteral("play_audio.png"));
    // ExitInstance runs whether or not the shots succeeded.
    finder.ExitInstance();
    return shown ? 0 : 1;
}
