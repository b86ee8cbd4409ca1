// The extraction threads of one file list: each asks the list for the next
// record waiting for details, reads them and makes the thumbnail, and ends
// once nothing waits after the scan is over. Records are named by a key
// that stays with the record, never by their place in the list, so sorting
// or removing items meanwhile neither skips a record nor lands a result on
// another one.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "core/extract/file_extraction.h"

namespace vorlix {

// What the threads ask of the list that owns them. Called on the threads.
class IExtractHost {
public:
    virtual ~IExtractHost() = default;
    // Records may still come (the scan runs, or the list holds records it
    // has not handed out yet); a thread that finds none waits and asks again.
    virtual bool MoreMayCome() = 0;
    // Waits up to `milliseconds` for a record to come (or less).
    virtual void WaitForWork(int milliseconds);
    // Takes the next waiting record: a copy of its inputs (path, body,
    // category, format, state, details read before) to work on, and its key;
    // nullptr when no record waits.
    virtual std::unique_ptr<CFoundFile> BeginExtractItem(uint64_t& key) = 0;
    // Hands back what the step produced for the record of `key`, wherever it
    // is now (nothing happens when it is gone); result as GetInfo's.
    virtual void EndExtractItem(uint64_t key, std::unique_ptr<CFoundFile> work, int result) = 0;
    // The thread of `slot` is about to end.
    virtual void OnExtractThreadEnd(int slot) = 0;
};

constexpr uint64_t NO_EXTRACT_KEY = 0;
constexpr int MAX_EXTRACT_THREADS = 2;
constexpr int EXTRACT_POLL_MS = 200;

// Threads per list category: none for Flash, two for video.
int ExtractThreadCount(int32_t category);

// What a step needs of a record, copied into the work record of a thread.
void CopyExtractInputs(const CFoundFile& record, CFoundFile& work);

class CExtractWorkers {
public:
    CExtractWorkers(IExtractHost& host, IMediaTools& tools);
    ~CExtractWorkers();  // the owner stops and joins first
    CExtractWorkers(const CExtractWorkers&) = delete;
    CExtractWorkers& operator=(const CExtractWorkers&) = delete;

    // Starts the threads of empty slots. 0, or -1 when a thread cannot start.
    int StartExtraction(int32_t category) { return StartThreads(ExtractThreadCount(category)); }
    // The same for the first `count` slots (records of every category).
    int StartThreads(int count);
    // Sets the stop value; the running tools end soon after. The owner then
    // waits for each slot's end notice and calls OnExtractDone.
    void RequestStop(int32_t value) { m_bStopExtract = value; }
    // Joins the thread of a slot that reported its end. -1 for a bad slot.
    int OnExtractDone(int slot);
    bool HasThread(int slot) const;
    bool IsBusy() const { return HasThread(0) || HasThread(1); }

    void SetSettings(const EXTRACT_SETTINGS& settings);
    const StopFlag* Stop() const { return &m_bStopExtract; }

    // Body of the thread in `slot`.
    int ExtractLoop(int slot);

private:
    EXTRACT_SETTINGS Settings() const;

    IExtractHost& m_host;
    IMediaTools& m_tools;
    StopFlag m_bStopExtract{STOP_NONE};
    std::thread m_threads[MAX_EXTRACT_THREADS];
    std::atomic<int> m_nThumbWidth{160};
    std::atomic<int> m_nThumbHeight{120};
    std::atomic<int> m_nFirstFrameMs{100};
};

}  // namespace vorlix
