// vorlix thumbnails: the thumbnail of every file scan would list, made by the
// window's extraction (its worker threads, tools and box-scaled decoding)
// and written as DEST/<title>.jpg while the walk goes on.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string_view>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/record_text.h"
#include "cli/scan_selection.h"
#include "cli/standard_output.h"
#include "components/component_media_tools.h"
#include "core/export/list_export.h"
#include "core/export/text_escape.h"
#include "core/extract/extract_workers.h"
#include "core/save/save_name.h"
#include "imaging/jpeg_encoder.h"
#include "platform/whole_file.h"

namespace vorlix {

namespace {

constexpr int THUMBNAIL_JPEG_QUALITY = 90;
constexpr int MAX_THUMBNAIL_SIDE = 4096;
constexpr int MAX_NUMBERED_NAMES = 10000;

// "160x120" -> 160, 120; false for anything else.
bool ParseSize(const std::string& text, int& width, int& height)
{
    const size_t x = text.find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos || !ParseInteger(text.substr(0, x), w) || !ParseInteger(text.substr(x + 1), h))
        return false;
    if (w < 1 || h < 1 || w > MAX_THUMBNAIL_SIDE || h > MAX_THUMBNAIL_SIDE)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Writes the bytes into folder as name, else as "name (2)", "name (3)", ...:
// never over a file, never half-written. 0 or the errno; savedPath is the
// path written (on failure the path it was for).
int WriteNumbered(const std::string& folder, const std::string& name, std::string_view bytes,
                  std::string& savedPath)
{
    int failure = EEXIST;
    for (int n = 1; failure == EEXIST && n <= MAX_NUMBERED_NAMES; ++n) {
        savedPath = folder + "/" + NumberedFileName(name, n);
        failure = WriteWholeFile(savedPath, bytes, false);
    }
    return failure;
}

// Takes what the walk finds, hands it to the extraction threads as their
// list would, and writes and prints each result as it comes back.
class CThumbnailRun : public IFoundFileSink, public IExtractHost {
public:
    CThumbnailRun(std::string folder, bool json, const StopFlag* stopFlag)
        : m_strFolder(std::move(folder)), m_bJson(json), m_stopFlag(stopFlag)
    {
    }

    void Begin() override {}
    void End() override {}
    int Add(std::unique_ptr<CFoundFile> record) override
    {
        // Flash movies have no thumbnail and no details to read.
        if (ExtractThreadCount(record->m_nCategory) == 0) {
            Print(*record, {});
            return 0;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        const uint64_t key = ++m_nLastKey;
        m_waiting.push_back(key);
        m_records[key] = std::move(record);
        m_workArrived.notify_one();
        return 0;
    }

    void EndScan()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bScanRunning = false;
        m_workArrived.notify_all();
    }

    bool MoreMayCome() override { return m_bScanRunning; }

    void WaitForWork(int milliseconds) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_workArrived.wait_for(lock, std::chrono::milliseconds(milliseconds),
                               [&] { return !m_waiting.empty() || !m_bScanRunning; });
    }

    std::unique_ptr<CFoundFile> BeginExtractItem(uint64_t& key) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_waiting.empty())
            return nullptr;
        key = m_waiting.front();
        m_waiting.pop_front();
        auto work = std::make_unique<CFoundFile>();
        CopyExtractInputs(*m_records[key], *work);
        return work;
    }

    void EndExtractItem(uint64_t key, std::unique_ptr<CFoundFile> finished, int result) override
    {
        CFoundFile& work = *finished;
        std::unique_ptr<CFoundFile> record;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            record = std::move(m_records[key]);
            m_records.erase(key);
        }
        if (result != 0 && IsStopped(m_stopFlag))
            return;  // cut short by a stop, not a failure
        record->m_nCategory = work.m_nCategory;
        record->m_strTitle = std::move(work.m_strTitle);
        record->m_nWidth = work.m_nWidth;
        record->m_nHeight = work.m_nHeight;
        record->m_mediaInfo = work.m_mediaInfo;
        record->m_thumbnail = std::move(work.m_thumbnail);
        record->m_wState = work.m_wState;
        // A video the probe found to hold only sound is a sound: no
        // thumbnail wanted (GetInfo still says -1 for it).
        std::string saved;
        if (!(work.m_wState & STATE_INFO_DONE)) {
            Fail("could not read the details of " + TerminalText(record->m_strPath));
        } else if (record->m_thumbnail.IsValid()) {
            std::vector<uint8_t> jpeg;
            if (!EncodeJpeg(record->m_thumbnail, THUMBNAIL_JPEG_QUALITY, jpeg)) {
                Fail("could not compress the thumbnail of " + TerminalText(record->m_strPath));
            } else if (int failure = WriteNumbered(m_strFolder, SaveFileName(*record, "jpg"),
                                                   {reinterpret_cast<const char*>(jpeg.data()), jpeg.size()}, saved)) {
                Fail("could not write the thumbnail of " + TerminalText(record->m_strPath) + " to " +
                     TerminalText(saved) + ": " + std::strerror(failure));
                saved.clear();
            }
        } else if (record->m_nCategory != CATEGORY_AUDIO) {
            Fail("no thumbnail could be made of " + TerminalText(record->m_strPath));
        }
        Print(*record, saved);
    }

    void OnExtractThreadEnd(int slot) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ended.push_back(slot);
        m_threadEnded.notify_all();
    }

    // Joins the threads as they end; a raised stop flag is passed on to them.
    void WaitForThreads(CExtractWorkers& workers)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (workers.IsBusy()) {
            m_threadEnded.wait_for(lock, std::chrono::milliseconds(100), [&] { return !m_ended.empty(); });
            if (IsStopped(m_stopFlag))
                workers.RequestStop(STOP_REQUESTED);
            while (!m_ended.empty()) {
                const int slot = m_ended.front();
                m_ended.pop_front();
                lock.unlock();
                workers.OnExtractDone(slot);
                lock.lock();
            }
        }
    }

    int Failures() const
    {
        std::lock_guard<std::mutex> lock(m_outputMutex);
        return m_nFailures;
    }

private:
    // One line per file: the details, the thumbnail written ("-" for none)
    // and the file; or one JSON object.
    void Print(const CFoundFile& record, const std::string& thumbnail)
    {
        std::string line;
        if (m_bJson) {
            // The row of scan --json --details, and the thumbnail written.
            line = m_json.Row(record);
            if (!thumbnail.empty()) {
                std::string member = ",\"thumbnail_file\":";
                AppendJsonString(member, thumbnail);
                line.insert(line.rfind('}'), member);
            }
        } else {
            line = std::string(CategoryName(record.m_nCategory)) + " " + DetailsColumns(record) +
                   (thumbnail.empty() ? "-" : TerminalText(thumbnail)) + "  " + TerminalText(record.m_strPath) + "\n";
        }
        std::lock_guard<std::mutex> lock(m_outputMutex);
        WriteOutput(line);
    }

    void Fail(const std::string& message)
    {
        std::lock_guard<std::mutex> lock(m_outputMutex);
        ++m_nFailures;
        std::fprintf(stderr, "vorlix: %s\n", message.c_str());
    }

    const std::string m_strFolder;
    const bool m_bJson;
    const CListWriter m_json{ListFormat::JsonLines, false};
    std::atomic<bool> m_bScanRunning{true};
    const StopFlag* m_stopFlag;

    std::mutex m_mutex;  // guards the records, the queue and the ended slots
    std::condition_variable m_threadEnded;
    std::condition_variable m_workArrived;
    uint64_t m_nLastKey = NO_EXTRACT_KEY;
    std::deque<uint64_t> m_waiting;
    std::map<uint64_t, std::unique_ptr<CFoundFile>> m_records;
    std::deque<int> m_ended;

    mutable std::mutex m_outputMutex;  // one line at a time, and the count
    int m_nFailures = 0;
};

}  // namespace

int RunThumbnailsCommand(const CHostEnvironment& environment, const std::vector<std::string>& words,
                         const StopFlag* stopFlag)
{
    CArguments arguments;
    std::string error;
    std::set<std::string> valueOptions = SELECTION_VALUE_OPTIONS;
    valueOptions.insert({"--to", "--size"});
    std::set<std::string> flagOptions = SELECTION_FLAG_OPTIONS;
    flagOptions.insert("--json");
    if (!arguments.Parse(words, valueOptions, flagOptions, error))
        return UsageError(error);
    EXTRACT_SETTINGS settings;
    for (const std::string& size : arguments.Values("--size"))
        if (!ParseSize(size, settings.thumbWidth, settings.thumbHeight))
            return UsageError("--size takes WIDTHxHEIGHT, each 1 to " + std::to_string(MAX_THUMBNAIL_SIDE));
    std::string target;
    if (int code = TargetFolder(arguments, "thumbnails", target))
        return code;
    SCAN_SELECTION selection;
    if (int code = SelectScan(environment, arguments, "thumbnails", selection))
        return code;
    if (int code = KeepTargetOutOfWalk(target, selection))
        return code;

    CComponentMediaTools tools;
    CThumbnailRun run(target, arguments.Has("--json"), stopFlag);
    CExtractWorkers workers(run, tools);
    workers.SetSettings(settings);
    // The threads start with the walk and take each file as it is found.
    if (workers.StartThreads(MAX_EXTRACT_THREADS) != 0) {
        workers.RequestStop(STOP_REQUESTED);
        run.EndScan();
        run.WaitForThreads(workers);
        return Failure("cannot start the extraction threads");
    }
    for (CCacheApp* app : selection.apps) {
        if (IsStopped(stopFlag))
            break;
        app->Scan(selection.filter, run, stopFlag);
    }
    run.EndScan();
    run.WaitForThreads(workers);
    if (!FinishOutput())
        return Failure(std::string("could not write the list: ") + std::strerror(errno));
    return IsStopped(stopFlag) || run.Failures() > 0 ? 1 : 0;
}

}  // namespace vorlix
