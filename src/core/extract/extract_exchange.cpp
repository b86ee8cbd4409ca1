/*
 * Hands work between a producer and extraction threads under one mutex. The producer queues
 * tickets with Hand, and workers take them one at a time with BeginExtractItem and return them
 * with EndExtractItem. Workers sleep in WaitForWork until a ticket arrives or m_bMoreMayCome is
 * cleared. The consumer collects results with TakeResults and is signalled through onFirstResult
 * only when the result list goes from empty to non-empty. Recall withdraws tickets not yet
 * started.
 */
#include "core/extract/extract_exchange.h"

#include <chrono>

namespace vorlix {

CExtractExchange::CExtractExchange(std::function<void()> onFirstResult, std::function<void(int slot)> onThreadEnd,
                                   bool compactThumbnails)
    : m_onFirstResult(std::move(onFirstResult)),
      m_onThreadEnd(std::move(onThreadEnd)),
      m_bCompactThumbnails(compactThumbnails)
{
}

void CExtractExchange::Hand(std::vector<EXTRACT_TICKET> tickets)
{
    if (tickets.empty())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& ticket : tickets)
            m_tickets.push_back(std::move(ticket));
    }
    // Waiters are notified after the lock is released, so they can take it at once.
    m_ticketsArrived.notify_all();
}

std::vector<uint64_t> CExtractExchange::Recall()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<uint64_t> keys;
    keys.reserve(m_tickets.size());
    for (const auto& ticket : m_tickets)
        keys.push_back(ticket.key);
    // The keys come back in queue order, and clearing the queue destroys the tickets' work
    // objects.
    m_tickets.clear();
    return keys;
}

size_t CExtractExchange::TicketCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tickets.size();
}

void CExtractExchange::SetMoreMayCome(bool more)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bMoreMayCome = more;
    }
    // Only clearing the flag wakes waiters, so they can see that no more work is coming.
    if (!more)
        m_ticketsArrived.notify_all();
}

std::vector<EXTRACT_RESULT> CExtractExchange::TakeResults()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<EXTRACT_RESULT> results;
    results.swap(m_results);
    return results;
}

void CExtractExchange::WakeAll()
{
    m_ticketsArrived.notify_all();
}

bool CExtractExchange::MoreMayCome()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bMoreMayCome;
}

void CExtractExchange::WaitForWork(int milliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // This also returns on timeout, so the caller must still check BeginExtractItem or
    // MoreMayCome.
    m_ticketsArrived.wait_for(lock, std::chrono::milliseconds(milliseconds),
                              [this] { return !m_tickets.empty() || !m_bMoreMayCome; });
}

std::unique_ptr<CFoundFile> CExtractExchange::BeginExtractItem(uint64_t& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // When the queue is empty, key is left untouched.
    if (m_tickets.empty())
        return nullptr;
    key = m_tickets.front().key;
    std::unique_ptr<CFoundFile> work = std::move(m_tickets.front().work);
    m_tickets.pop_front();
    return work;
}

void CExtractExchange::EndExtractItem(uint64_t key, std::unique_ptr<CFoundFile> work, int result)
{
    // Compaction runs outside the lock, and the full thumbnail is dropped only after compact
    // encoding succeeds; work must be non-null.
    if (m_bCompactThumbnails && work->m_thumbnail.IsValid() && work->m_compactThumbnail.Encode(work->m_thumbnail))
        work->m_thumbnail.Destroy();
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // first is decided under the same lock as the push, so one caller per emptying sees the
        // empty list. TakeResults empties the list, which lets the next result fire the callback
        // again, outside the lock.
        first = m_results.empty();
        m_results.push_back({key, std::move(work), result});
    }
    if (first)
        m_onFirstResult();
}

void CExtractExchange::OnExtractThreadEnd(int slot)
{
    m_onThreadEnd(slot);
}

}  // namespace vorlix
