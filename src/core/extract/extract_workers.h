// The extraction threads of one file list: they walk the list's items by
// index (thread slot s takes s, s + n, s + 2n, ...), read details and make
// thumbnails, and end once they run past the end after the scan is over.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "core/extract/file_extraction.h"

namespace vorlix {

// What the threads ask of the list that owns them. Called on the threads.
class IExtractHost {
public:
    virtual ~IExtractHost() = default;
    virtual int ExtractItemCount() = 0;
    virtual bool IsScanRunning() = 0;
    // Copies the inputs of item `index` (path, body, category, format, state,
    // details read before) into `work`; returns the item's record, or null
    // when there is no such item or another thread has it.
    virtual const CFoundFile* BeginExtractItem(int index, CFoundFile& work) = 0;
    // Hands back what the step produced for `record`; result as GetInfo's.
    virtual void EndExtractItem(const CFoundFile* record, CFoundFile& work, int result) = 0;
    // The thread of `slot` is about to end.
    virtual void OnExtractThreadEnd(int slot) = 0;
};

constexpr int MAX_EXTRACT_THREADS = 2;
constexpr int EXTRACT_POLL_MS = 200;

// Threads per list category: none for Flash, two for video.
int ExtractThreadCount(int32_t category);

class CExtractWorkers {
public:
    CExtractWorkers(IExtractHost& host, IMediaTools& tools);
    ~CExtractWorkers();  // the owner stops and joins first
    CExtractWorkers(const CExtractWorkers&) = delete;
    CExtractWorkers& operator=(const CExtractWorkers&) = delete;

    // Starts the threads of empty slots. 0, or -1 when a thread cannot start.
    int StartExtraction(int32_t category);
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
    int m_nExtractThreads = 0;
    std::thread m_threads[MAX_EXTRACT_THREADS];
    std::atomic<int> m_nThumbWidth{160};
    std::atomic<int> m_nThumbHeight{120};
    std::atomic<int> m_nFirstFrameMs{100};
};

}  // namespace vorlix
