// The hand-over between a list and its extraction threads, so that neither
// waits for the other per record: the list hands out tickets (a record's key
// and a copy of its inputs) in the order it wants them made, the threads
// take them one by one and leave their results in a batch the list collects
// when it likes. Tickets not yet started can be taken back (to hand out
// others first, or when the threads stop) and no result is ever lost.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <memory>
#include <vector>

#include "core/extract/extract_workers.h"

namespace vorlix {

struct EXTRACT_TICKET {
    uint64_t key;
    std::unique_ptr<CFoundFile> work;
};

struct EXTRACT_RESULT {
    uint64_t key;
    std::unique_ptr<CFoundFile> work;
    int result;
};

class CExtractExchange : public IExtractHost {
public:
    // `onFirstResult` runs on a thread when a result arrives in an empty
    // batch, `onThreadEnd` when a thread is about to end: the owner posts
    // itself a message in both.
    // With `compactThumbnails` a thread also packs the thumbnail it made
    // (into m_compactThumbnail) before it hands it back.
    CExtractExchange(std::function<void()> onFirstResult, std::function<void(int slot)> onThreadEnd,
                     bool compactThumbnails = false);

    // The owner's side.
    void Hand(std::vector<EXTRACT_TICKET> tickets);
    // The keys of the tickets no thread has taken yet, in their order.
    std::vector<uint64_t> Recall();
    size_t TicketCount() const;
    // False once the owner has nothing more to hand out: a thread that finds
    // no ticket then ends.
    void SetMoreMayCome(bool more);
    std::vector<EXTRACT_RESULT> TakeResults();
    // Wakes the threads waiting for tickets (to see a stop).
    void WakeAll();

    // IExtractHost, on the threads.
    bool MoreMayCome() override;
    void WaitForWork(int milliseconds) override;
    std::unique_ptr<CFoundFile> BeginExtractItem(uint64_t& key) override;
    void EndExtractItem(uint64_t key, std::unique_ptr<CFoundFile> work, int result) override;
    void OnExtractThreadEnd(int slot) override;

private:
    const std::function<void()> m_onFirstResult;
    const std::function<void(int)> m_onThreadEnd;
    const bool m_bCompactThumbnails;
    mutable std::mutex m_mutex;
    std::condition_variable m_ticketsArrived;
    std::deque<EXTRACT_TICKET> m_tickets;
    std::vector<EXTRACT_RESULT> m_results;
    bool m_bMoreMayCome = true;
};

}  // namespace vorlix
