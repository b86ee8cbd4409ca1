/*
 * Push appends under the mutex and wakes the delivery thread. Deliver takes notifications off the
 * front one at a time and hands each to the window outside the lock, so a slow window blocks only
 * that thread and never the caller of Push.
 */
#include "notify_queue.h"

namespace vorlix {

// m_thread is the last member, so the queue, mutex and flags all exist before Deliver starts.
CNotifyQueue::CNotifyQueue(uint64_t window) : m_nWindow(window), m_thread([this] { Deliver(); }) {}

CNotifyQueue::~CNotifyQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bClosing = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void CNotifyQueue::Push(const PLAYER_NOTIFY& notify)
{
    if (m_bGone)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (notify.type == PLAYER_NOTIFY_PROGRESS && !m_queue.empty() && m_queue.back().type == PLAYER_NOTIFY_PROGRESS)
            m_queue.back() = notify;
        else
            m_queue.push_back(notify);
    }
    m_wake.notify_one();
}

void CNotifyQueue::Deliver()
{
    for (;;) {
        PLAYER_NOTIFY notify;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_bClosing || !m_queue.empty(); });
            // Empty after waking means closing: anything still queued is delivered before the
            // thread ends.
            if (m_queue.empty())
                return;
            notify = m_queue.front();
            m_queue.pop_front();
        }
        COPYDATA_RECORD record;
        record.dwData = PLAYER_NOTIFY_DATA;
        record.data = EncodePlayerNotify(notify);
        int64_t result = 0;
        // No answer in time is a busy window: the record was handed over, go on.
        if (CopyDataDeliver(m_nWindow, record, result) == CopyDataDelivery::UNREACHABLE) {
            // Once this is set, Push drops new notifications without taking the lock.
            m_bGone = true;
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.clear();
        }
    }
}

}  // namespace vorlix
