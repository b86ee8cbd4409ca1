// One folder of pictures, scanned and given thumbnails either in the browser
// window (offscreen, its picture list showing) or without a window: the scan
// thread hands each record to the same extraction thread through the same
// exchange. Prints one line of name=value pairs for run.sh to compare.
//   window:   seconds until every thumbnail is made, the UI thread's CPU
//             seconds, resident memory per record; then every thumbnail is
//             made anew, the list scrolled to its middle, and the seconds
//             until that screen has all its new thumbnails.
//   headless: seconds until every thumbnail is made.
// Usage: bench_big_list window|headless FOLDER
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

#include "core/extract/extract_exchange.h"
#include "core/scan/found_file_sink.h"
#include "core/sources/cache_app.h"
#include "components/component_media_tools.h"
#include "ui/common/app_resources.h"
#include "ui/browser/file_view.h"
#include "ui/browser/filter_panel.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/browser/find_frame.h"
#include "ui/browser/scan_view.h"

using namespace vorlix;

namespace {

long ResidentBytes()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * 4096;
}

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

std::unique_ptr<CCacheApp> FolderApp(const char* folder)
{
    auto app = std::make_unique<CCacheApp>("Bench", IMAGE_NEUTRAL_SMALL, IMAGE_NEUTRAL_LARGE);
    app->m_cacheFolders.push_back(folder);
    return app;
}

// The scan's records go straight to the extraction thread.
class CHandingSink : public IFoundFileSink {
public:
    explicit CHandingSink(CExtractExchange& exchange) : m_exchange(exchange) {}
    void Begin() override {}
    void End() override {}
    int Add(std::unique_ptr<CFoundFile> record) override
    {
        if (record->m_nCategory != CATEGORY_IMAGE)
            return 0;
        std::vector<EXTRACT_TICKET> ticket;
        ticket.push_back({++m_nRecords, std::move(record)});
        m_exchange.Hand(std::move(ticket));
        return 0;
    }
    uint64_t m_nRecords = 0;

private:
    CExtractExchange& m_exchange;
};

int Headless(const char* folder)
{
    CExtractExchange exchange([] {}, [](int) {});
    CComponentMediaTools tools;
    CHandingSink sink(exchange);
    std::unique_ptr<CCacheApp> app = FolderApp(folder);
    CScanFilter filter;
    filter.m_dwCategories = 1;  // pictures
    StopFlag stop{STOP_NONE};
    QElapsedTimer clock;
    clock.start();
    CExtractWorkers workers(exchange, tools);
    workers.StartExtraction(CATEGORY_IMAGE);
    app->Scan(filter, sink, &stop);
    exchange.SetMoreMayCome(false);
    workers.OnExtractDone(0);
    const double seconds = clock.nsecsElapsed() / 1e9;
    std::printf("records=%llu made=%zu seconds=%.3f\n", static_cast<unsigned long long>(sink.m_nRecords),
                exchange.TakeResults().size(), seconds);
    return 0;
}

// Every item between the top of the viewport and its bottom has its (new) thumbnail.
bool ScreenShows(CFileView* files)
{
    const QModelIndex top = files->indexAt(QPoint(2, 2));
    if (!top.isValid())
        return false;
    for (int row = top.row(); row < files->count(); ++row) {
        if (!files->visualRect(files->model()->index(row, 0)).intersects(files->viewport()->rect()))
            break;
        if (!(files->File(row)->m_wState & STATE_THUMB_DONE))
            return false;
    }
    return true;
}

int Window(const char* folder)
{
    const long residentBefore = ResidentBytes();
    QTemporaryDir home;
    QSettings store(home.filePath(QStringLiteral("resources.conf")), QSettings::IniFormat);
    AppResources().Build(store);
    std::vector<std::unique_ptr<CCacheApp>> apps;
    apps.push_back(FolderApp(folder));
    CFindFrame frame(nullptr, std::move(apps));
    frame.resize(1280, 800);
    frame.show();
    CFilterTreeNode* app = frame.Panel()->ApplicationNodes().front();
    frame.Panel()->SizeList()->setCurrentIndex(0);  // "Scan all files"
    const long residentEmpty = ResidentBytes();

    QElapsedTimer clock;
    const double cpuBefore = ThreadCpuSeconds();
    clock.start();
    frame.Panel()->SelectNode(app);
    frame.Panel()->SelectNode(app->m_categories[0]);
    auto* files = static_cast<CFileView*>(app->m_categories[0]->m_pView);
    auto* scan = static_cast<CScanView*>(app->m_pView);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        const bool scanned = app->m_nScanState == SCANSTATE_ENDED && !scan->IsScanBusy();
        if (scanned && !files->IsExtractBusy() && files->WaitingCount() == 0)
            loop.quit();
    });
    poll.start(20);
    loop.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    const double cpu = ThreadCpuSeconds() - cpuBefore;
    int made = 0;
    for (int row = 0; row < files->count(); ++row)
        made += files->File(row)->HasThumbnail() ? 1 : 0;
    const long resident = ResidentBytes();

    // Everything waits again; the screen in the middle must come first.
    files->RemakeThumbnails();
    files->verticalScrollBar()->setValue(files->verticalScrollBar()->maximum() / 2);
    const qint64 scrolled = clock.nsecsElapsed();
    while (!ScreenShows(files))
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double screenSeconds = (clock.nsecsElapsed() - scrolled) / 1e9;
    files->StopExtraction(STOP_REQUESTED);
    std::printf("records=%d made=%d seconds=%.3f ui_cpu=%.3f far_screen=%.3f kb_per_record=%.1f "
                "window_kb=%.0f\n",
                files->count(), made, seconds, cpu, screenSeconds,
                (resident - residentEmpty) / 1024.0 / std::max(1, files->count()),
                (residentEmpty - residentBefore) / 1024.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 3 || (std::strcmp(argv[1], "window") != 0 && std::strcmp(argv[1], "headless") != 0)) {
        std::fprintf(stderr, "usage: bench_big_list window|headless FOLDER\n");
        return 2;
    }
    return std::strcmp(argv[1], "window") == 0 ? Window(argv[2]) : Headless(argv[2]);
}
