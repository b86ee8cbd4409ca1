// Scans a folder from the browser window while a 1 ms timer ticks on the UI
// thread; prints the longest gap between ticks, the 99th percentile and the
// scan time. bench_ui_stall FOLDER
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSettings>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "ui/common/app_resources.h"
#include "core/sources/cache_app.h"
#include "ui/browser/file_view.h"
#include "ui/browser/filter_panel.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/browser/find_frame.h"
#include "ui/browser/scan_view.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_ui_stall FOLDER\n");
        return 2;
    }
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vorlix-bench"));
    vorlix::AppResources().Build(store);
    std::vector<std::unique_ptr<vorlix::CCacheApp>> apps;
    apps.push_back(std::make_unique<vorlix::CCacheApp>("Bench", vorlix::IMAGE_NEUTRAL_SMALL,
                                                        vorlix::IMAGE_NEUTRAL_LARGE));
    apps.back()->m_cacheFolders.push_back(argv[1]);
    vorlix::CFindFrame frame(nullptr, std::move(apps));
    frame.resize(1280, 800);
    frame.show();
    vorlix::CFilterTreeNode* app = frame.Panel()->ApplicationNodes().front();
    // "Scan all files": every file of the tree is a candidate.
    frame.Panel()->SizeList()->setCurrentIndex(0);

    std::vector<qint64> gaps;
    QElapsedTimer clock;
    qint64 last = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&]() {
        const qint64 now = clock.nsecsElapsed();
        gaps.push_back(now - last);
        last = now;
    });
    clock.start();
    ticker.start(1);
    frame.Panel()->SelectNode(app);
    // Show the category that grows, so its list is painted while it fills.
    frame.Panel()->SelectNode(app->m_categories[0]);
    auto* scan = static_cast<vorlix::CScanView*>(app->m_pView);
    // A plain event loop: QTest's waits sleep between rounds and would add stalls of their own.
    QEventLoop loop;
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, [&]() {
        if (app->m_nScanState == vorlix::SCANSTATE_ENDED && !scan->IsScanBusy())
            loop.quit();
    });
    done.start(20);
    loop.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    ticker.stop();

    int found = 0;
    for (vorlix::CFilterTreeNode* category : app->m_categories)
        found += static_cast<vorlix::CFileView*>(category->m_pView)->count();
    std::sort(gaps.begin(), gaps.end());
    const double longest = gaps.empty() ? 0 : gaps.back() / 1e6;
    const double p99 = gaps.empty() ? 0 : gaps[gaps.size() * 99 / 100] / 1e6;
    std::printf("records %d, scan %.2f s, ticks %zu, longest gap %.1f ms, 99th percentile %.2f ms\n", found,
                seconds, gaps.size(), longest, p99);
    return 0;
}
