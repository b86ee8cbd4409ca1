// 1. Memory: 20 000 image records made by the extraction step from a mix of
//    pictures, their thumbnails kept compact as the list keeps them, against
//    keeping the same thumbnails whole and as padded box canvases.
// 2. Paint: one full 1280x800 viewport of a 50 000-item grid, against Qt's
//    own icon-mode list with the same thumbnails as QIcons; then our grid
//    again while its extraction thread makes the thumbnails and each frame
//    also takes in their results (longest frame and mean).
// Usage: bench_file_grid IMAGE_FOLDER
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "ui/common/app_resources.h"
#include "ui/common/app_settings.h"
#include "core/sources/cache_app.h"
#include "core/extract/file_extraction.h"
#include "core/model/found_file.h"
#include "ui/browser/file_view.h"
#include "ui/browser/filter_panel.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/browser/find_frame.h"

using namespace vorlix;

namespace {

constexpr int RECORDS = 20000;
constexpr int GRID_ITEMS = 50000;
constexpr int FRAMES = 50;

long ResidentBytes()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * 4096;
}

std::vector<std::string> Pictures(const QString& folder)
{
    std::vector<std::string> paths;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        paths.push_back((folder + QLatin1Char('/') + name).toStdString());
    return paths;
}

std::unique_ptr<CFoundFile> ImageRecord(const std::string& path, int index)
{
    auto file = std::make_unique<CFoundFile>();
    file->m_strPath = path;
    file->m_strFormat = "jpg";
    file->m_nCategory = CATEGORY_IMAGE;
    file->m_nSize = 1000 + index;
    file->m_timeModified = 1700000000 + index;
    return file;
}

// As the list keeps a thumbnail.
void Compact(CFoundFile& file)
{
    if (file.m_compactThumbnail.Encode(file.m_thumbnail))
        file.m_thumbnail.Destroy();
}

void MeasureMemory(const std::vector<std::string>& pictures)
{
    std::vector<std::unique_ptr<CFoundFile>> records;
    records.reserve(RECORDS);
    const long before = ResidentBytes();
    int64_t pixelBytes = 0, compactBytes = 0;
    for (int i = 0; i < RECORDS; ++i) {
        auto file = ImageRecord(pictures[i % pictures.size()], i);
        ReadImage(*file, EXTRACT_SETTINGS{});
        pixelBytes += file->m_thumbnail.ByteSize();
        Compact(*file);
        compactBytes += file->m_compactThumbnail.ByteSize();
        records.push_back(std::move(file));
    }
    const long after = ResidentBytes();
    // What padded box canvases would hold instead: 160 x 120 x 4 for every picture.
    const double padded = 160.0 * 120 * 4 * RECORDS;
    std::printf("memory: %d records, %.1f KB resident per record (thumbnails compact %.1f KB, whole %.1f KB: "
                "ratio %.2f); padded canvases would need %.1f KB of pixels: ratio %.2f\n",
                RECORDS, (after - before) / 1024.0 / RECORDS, compactBytes / 1024.0 / RECORDS,
                pixelBytes / 1024.0 / RECORDS, double(compactBytes) / pixelBytes, padded / 1024 / RECORDS,
                compactBytes / padded);
}

double PaintMs(QAbstractItemView* view)
{
    QImage target(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer timer;
    timer.start();
    for (int frame = 0; frame < FRAMES; ++frame) {
        // A different row each frame, as while scrolling.
        view->verticalScrollBar()->setValue(frame * 37);
        QPainter painter(&target);
        view->viewport()->render(&painter);
    }
    return timer.nsecsElapsed() / 1e6 / FRAMES;
}

// Frames of scrolling while the list's thread makes thumbnails: each frame
// takes in what arrived, scrolls on and paints.
void MeasureWhileExtracting(CFileView* files, double quietMs)
{
    files->StartExtraction();
    QImage target(files->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    double longest = 0, total = 0;
    for (int frame = 0; frame < FRAMES * 4; ++frame) {
        QElapsedTimer timer;
        timer.start();
        QApplication::processEvents();
        files->verticalScrollBar()->setValue(frame * 53);
        QPainter painter(&target);
        files->viewport()->render(&painter);
        painter.end();
        const double ms = timer.nsecsElapsed() / 1e6;
        longest = std::max(longest, ms);
        total += ms;
        // A frame's time at 60 Hz, so the thread runs between frames as it would.
        QThread::msleep(16);
    }
    std::printf("paint while extracting: %.2f ms per frame, longest %.2f ms; quiet %.2f ms: ratio %.2f\n",
                total / (FRAMES * 4), longest, quietMs, total / (FRAMES * 4) / quietMs);
    files->StopExtraction(STOP_REQUESTED);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_file_grid IMAGE_FOLDER\n");
        return 2;
    }
    const std::vector<std::string> pictures = Pictures(QString::fromLocal8Bit(argv[1]));
    if (pictures.empty())
        return 2;
    MeasureMemory(pictures);

    QTemporaryDir home;
    QSettings store(home.filePath(QStringLiteral("resources.conf")), QSettings::IniFormat);
    AppResources().Build(store);
    std::vector<std::unique_ptr<CCacheApp>> apps;
    apps.push_back(std::make_unique<CCacheApp>("Bench", IMAGE_NEUTRAL_SMALL, IMAGE_NEUTRAL_LARGE));
    CFindFrame frame(nullptr, std::move(apps));
    frame.show();
    CFilterTreeNode* node = frame.Panel()->ApplicationNodes().at(0)->m_categories[0];
    while (!frame.AppView())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    frame.Panel()->SelectNode(node);
    auto* files = static_cast<CFileView*>(node->m_pView);
    // Let the first (empty) scan run and end before the items go in.
    CFilterTreeNode* appNode = node->m_pParent;
    while (appNode->m_nScanState != SCANSTATE_ENDED || files->IsExtractBusy())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    files->StopExtraction(STOP_REQUESTED);
    // Thumbnails for the rows the frames show; the rest draw the category picture.
    QListWidget plain;
    plain.setViewMode(QListView::IconMode);
    plain.setUniformItemSizes(true);
    plain.setIconSize(QSize(160, 120));
    plain.setGridSize(QSize(192, 160));
    for (int i = 0; i < GRID_ITEMS; ++i) {
        auto file = ImageRecord(pictures[i % pictures.size()], i);
        file->m_strTitle = "picture " + std::to_string(i) + ".jpg";
        QIcon icon;
        if (i < 2000) {
            ReadImage(*file, EXTRACT_SETTINGS{});
            icon = QIcon(QPixmap::fromImage(QImage(file->m_thumbnail.Bits(), file->m_thumbnail.Width(),
                                                   file->m_thumbnail.Height(), file->m_thumbnail.BytesPerLine(),
                                                   QImage::Format_RGBA8888)));
            Compact(*file);
        }
        files->AddFile(std::move(file));
        plain.addItem(new QListWidgetItem(icon, QStringLiteral("picture %1.jpg").arg(i)));
    }
    // Both viewports exactly 1280 x 800.
    plain.show();
    frame.resize(1500, 900);
    QApplication::processEvents();
    for (int pass = 0; pass < 2; ++pass) {  // the second after the scroll bars came
        frame.resize(frame.size() + QSize(1280, 800) - files->viewport()->size());
        plain.resize(plain.size() + QSize(1280, 800) - plain.viewport()->size());
        QApplication::processEvents();
    }
    PaintMs(files);  // warm-up: layout and caches
    PaintMs(&plain);
    const double ours = PaintMs(files);
    const double theirs = PaintMs(&plain);
    std::printf("paint: %d items, viewport %dx%d, %.2f ms per frame; Qt's icon list %.2f ms: ratio %.2f\n",
                files->count(), files->viewport()->width(), files->viewport()->height(), ours, theirs,
                ours / theirs);
    MeasureWhileExtracting(files, ours);
    return 0;
}
