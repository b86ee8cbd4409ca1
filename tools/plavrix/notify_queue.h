// The player's notifications to the program's play window, sent in order by
// a thread of their own, so that a window that is busy for a while neither
// stalls playback nor ends it: a progress report that is still waiting is
// replaced by the newer one, everything else waits its turn. Only a window
// that can no longer be reached ends the session.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "components/player_protocol.h"

namespace vorlix {

class CNotifyQueue {
public:
    explicit CNotifyQueue(uint64_t window);
    // Hands over what is still waiting first.
    ~CNotifyQueue();
    CNotifyQueue(const CNotifyQueue&) = delete;
    CNotifyQueue& operator=(const CNotifyQueue&) = delete;

    void Push(const PLAYER_NOTIFY& notify);
    // True once a notification could not reach the window.
    bool IsWindowGone() const { return m_bGone; }

private:
    void Deliver();

    uint64_t m_nWindow;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<PLAYER_NOTIFY> m_queue;
    bool m_bClosing = false;
    std::atomic<bool> m_bGone{false};
    std::thread m_thread;
};

}  // namespace vorlix
