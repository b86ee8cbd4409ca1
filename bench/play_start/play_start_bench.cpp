// Time to the first frame on the screen, as a user sees it:
//   bench_play_start window FOLDER RUNS   open the first video of a folder's
//                                         list in the window, as a double-click does
//   bench_play_start mpv FILE RUNS        `mpv FILE` started as from a shell
// A frame counts as shown when a strongly coloured pixel (the test pattern)
// appears where the video goes. Prints the median and the runs in ms.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

#include "app/main_frame.h"
#include "components/component_paths.h"
#include "core/model/found_file.h"
#include "core/sources/cache_app.h"
#include "ui/browser/file_view.h"
#include "ui/browser/filter_panel.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/browser/find_frame.h"
#include "ui/common/app_resources.h"
#include "ui/common/app_settings.h"
#include "ui/play/media_player_wnd.h"
#include "ui/play/media_view.h"
#include "ui/play/play_frame.h"

namespace {

using namespace vorlix;

// Every wait in this file gives up after this many milliseconds; Until then returns -1, and main
// treats any -1 as failure.
constexpr int TIMEOUT_MS = 30000;

// Grabs the given rectangle of the primary screen in global coordinates (window id 0 is the whole
// screen) and samples every fourth pixel in each direction, one pixel in sixteen, to keep each
// poll cheap.
bool HasColour(const QRect& area)
{
    const QImage image = QGuiApplication::primaryScreen()
                             ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) {
            const QRgb p = image.pixel(x, y);
            const int hi = std::max({qRed(p), qGreen(p), qBlue(p)}), lo = std::min({qRed(p), qGreen(p), qBlue(p)});
            // A pixel counts only when its largest and smallest channels differ by more than 120,
            // so black, white and greys never count: (200, 60, 60) gives 140 and counts, while
            // (130, 130, 130) gives 0.
            if (hi - lo > 120)
                return true;
        }
    return false;
}

// Milliseconds from `start` until `shown` says so, -1 on time-out.
template <typename Shown>
double Until(const QElapsedTimer& start, Shown shown)
{
    // Each round processes events for at most 1 ms before asking `shown`. The time is measured
    // from `start`, so anything done before the call, such as starting mpv or opening the item, is
    // included.
    while (start.elapsed() < TIMEOUT_MS) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (shown())
            return start.nsecsElapsed() / 1e6;
    }
    return -1;
}

std::vector<double> RunMpv(const QString& file, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess mpv;
        QElapsedTimer start;
        start.start();
        mpv.start(QStringLiteral("mpv"), {QStringLiteral("--really-quiet"), file});
        // The whole primary screen is watched, so a strongly coloured pixel anywhere counts, not
        // only inside mpv's window.
        times.push_back(Until(start, []() { return HasColour(QGuiApplication::primaryScreen()->geometry()); }));
        // Killing mpv and waiting for it to finish reaps the process before the next run, and
        // qWait then pauses 300 ms while still processing events.
        mpv.kill();
        mpv.waitForFinished();
        QTest::qWait(300);
    }
    return times;
}

// Builds resources in a temporary settings file and points the player path and component folder at
// this program's directory. It turns zoom and tips off, shows the browser over the whole screen,
// and waits for the video category's scan and extraction to end before any run is timed.
std::vector<double> RunWindow(const QString& folder, int runs)
{
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("resources.conf")), QSettings::IniFormat);
    AppResources().Build(store);
    const std::string program = QCoreApplication::applicationDirPath().toStdString();
    AppResources().m_strPlayerPath = QString::fromStdString(ResolveComponentPaths(program).player);
    SetComponentFolder(program);
    AppSettings().m_nZoom = 0;
    AppSettings().m_nShowTips = 0;
    auto app = std::make_unique<CCacheApp>("Folder", IMAGE_NEUTRAL_SMALL, IMAGE_NEUTRAL_LARGE);
    app->m_cacheFolders.push_back(folder.toStdString());
    std::vector<std::unique_ptr<CCacheApp>> apps;
    apps.push_back(std::move(app));
    CMainFrame main(nullptr);
    main.ShowBrowser(std::move(apps));
    main.setGeometry(QGuiApplication::primaryScreen()->geometry());
    main.show();
    QTest::qWaitForWindowExposed(&main);
    QTest::qWaitFor([&]() { return main.FindFrame()->AppView() != nullptr; }, TIMEOUT_MS);
    CFilterTreeNode* node = main.FindFrame()->Panel()->ApplicationNodes().at(0);
    // Category nodes are indexed from CATEGORY_VIDEO - 1, so the category constants count from 1.
    main.FindFrame()->Panel()->SelectNode(node->m_categories[CATEGORY_VIDEO - 1]);
    QTest::qWaitFor([&]() { return node->m_nScanState == SCANSTATE_ENDED; }, TIMEOUT_MS);
    auto* files = static_cast<CFileView*>(node->m_categories[CATEGORY_VIDEO - 1]->m_pView);
    QTest::qWaitFor([&]() { return !files->IsExtractBusy(); }, TIMEOUT_MS);
    std::vector<double> times;
    // An empty list skips every run and leaves `times` empty, which main reports as a failure.
    for (int i = 0; i < runs && files->count() > 0; ++i) {
        QElapsedTimer start;
        start.start();
        // What a double-click on the item runs.
        if (main.ShowPlayer() == 0)
            main.OpenItem(files, 0);
        CMediaView* media = nullptr;
        times.push_back(Until(start, [&]() {
            // The media view is looked up again each round because the play frame may not exist
            // until the item opens. It is kept in `media` so the code after the wait can tell
            // whether anything opened.
            media = main.PlayFrame() ? static_cast<CMediaView*>(main.PlayFrame()->ViewOf(CATEGORY_VIDEO)) : nullptr;
            const QWidget* player = media ? media->Player() : nullptr;
            return player && HasColour(QRect(player->mapToGlobal(QPoint(0, 0)), player->size()));
        }));
        // With no media view after the time-out there is nothing to go back from, and
        // `media->Player()` below would dereference null.
        if (!media)
            break;
        // Going back and waiting until the play thread is gone makes the next run start from the
        // browser with no playback left over.
        main.PlayFrame()->GoBack();
        QTest::qWaitFor([&]() { return !media->Player()->HasPlayThread(); }, TIMEOUT_MS);
        QTest::qWait(300);
    }
    return times;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 4)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]), path = QString::fromLocal8Bit(argv[2]);
    // A count that is below 1, or is not a number (atoi returns 0), becomes a single run.
    const int runs = std::max(1, atoi(argv[3]));
    // Any mode other than "mpv" runs the window benchmark; the path is a folder there and a single
    // file for mpv.
    std::vector<double> times = mode == QLatin1String("mpv") ? RunMpv(path, runs) : RunWindow(path, runs);
    if (times.empty() || std::count(times.begin(), times.end(), -1.0) > 0) {
        std::fprintf(stderr, "bench_play_start: no frame within %d ms\n", TIMEOUT_MS);
        return 1;
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    // The median is the middle element of the sorted copy, so with an even count it is the upper
    // middle one: four runs print sorted[2]. The runs then follow in the order they ran.
    std::printf("%.1f", sorted[sorted.size() / 2]);
    for (double t : times)
        std::printf(" %.1f", t);
    std::printf("\n");
    return 0;
}
