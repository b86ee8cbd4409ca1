/*
 * Builds the fixtures that window tests scan. WriteMediaFolder fills a folder with files whose
 * first bytes either mark them as media or do not. MakeFolderApp wraps one such folder in a
 * catalog entry and makes it that entry's only cache folder. CEndlessApp's Scan and ClearCaches
 * each loop until the caller's stop flag is set, and leave counters and a flag behind for a test
 * to read.
 */
#include "test_apps.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <thread>

namespace vorlix::test {

namespace {

// Writes head, then zero bytes up to size. A head that is already longer than size is written
// whole, so an empty head with size 0 makes an empty file.
void WriteFile(const QString& path, const QByteArray& head, int size)
{
    QByteArray bytes = head;
    if (bytes.size() < size)
        bytes.append(size - bytes.size(), '\0');
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

}  // namespace

void WriteMediaFolder(const QString& folder)
{
    QDir().mkpath(folder + QStringLiteral("/sub"));
    WriteFile(folder + QStringLiteral("/a"), QByteArray("\x89PNG\r\n\x1a\n", 8), 2000);
    WriteFile(folder + QStringLiteral("/sub/b"), QByteArray("GIF89a"), 1500);
    WriteFile(folder + QStringLiteral("/c"), QByteArray("FLV\x01\x05"), 3000);
    WriteFile(folder + QStringLiteral("/d"), QByteArray("ID3\x03"), 4000);
    WriteFile(folder + QStringLiteral("/sub/e"), QByteArray("FWS\x09"), 5000);
    WriteFile(folder + QStringLiteral("/notes.txt"), QByteArray("just some text of no interest"), 2000);
    // A recognised head on a file of only 10 bytes, so only its size can keep it out of a scan.
    WriteFile(folder + QStringLiteral("/short"), QByteArray("GIF89a"), 10);
    WriteFile(folder + QStringLiteral("/empty"), QByteArray(), 0);
}

std::unique_ptr<CCacheApp> MakeFolderApp(const std::string& name, const QString& folder, uint32_t flags)
{
    auto app = std::make_unique<CCacheApp>(name, IMAGE_NEUTRAL_SMALL, IMAGE_NEUTRAL_LARGE, flags);
    app->LoadImages();
    app->m_cacheFolders.push_back(folder.toStdString());
    return app;
}

CEndlessApp::CEndlessApp() : CCacheApp("Endless", IMAGE_NEUTRAL_SMALL, IMAGE_NEUTRAL_LARGE) {}

int CEndlessApp::Scan(const CScanFilter&, IFoundFileSink& sink, const StopFlag* stopFlag)
{
    // Begin and End bracket the loop, and m_nEnds counts the End calls, so a test can tell that
    // the scan returned after being stopped.
    sink.Begin();
    while (!IsStopped(stopFlag)) {
        sink.FileSeen();
        auto record = std::make_unique<CFoundFile>();
        record->m_strPath = "/endless/image";
        record->m_nCategory = CATEGORY_IMAGE;
        // A non-zero result from Add counts as a refusal, but the loop carries on, so m_nRefused
        // keeps counting every record the sink turns away until the stop.
        if (sink.Add(std::move(record)) != 0)
            ++m_nRefused;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    sink.End();
    ++m_nEnds;
    return 0;
}

int CEndlessApp::ClearCaches(const StopFlag* stopFlag, const ClearFailure& onFailure)
{
    // The failure is reported before the wait, so a test sees it while ClearCaches is still
    // running; m_bClearing then shows that the loop has been reached.
    if (!m_strStuck.empty())
        onFailure(m_strStuck, "Permission denied");
    m_bClearing = true;
    while (!IsStopped(stopFlag))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Returns 1 only when a stuck path was reported.
    return m_strStuck.empty() ? 0 : 1;
}

}  // namespace vorlix::test
