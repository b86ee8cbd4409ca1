/*
 * Moves batches between the walking and identifying threads. A batch owns a duplicated folder
 * descriptor, and moves leave the source at -1 so exactly one object closes it. The queue is a
 * mutex-guarded deque of at most MAX_BATCHES. Push waits for room, and Pop waits for a batch or
 * for Finish. Close discards what is queued and wakes both sides.
 */
#include "core/scan/folder_batch.h"

#include <unistd.h>

#include <utility>

namespace vorlix {

FOLDER_BATCH::FOLDER_BATCH(FOLDER_BATCH&& other) noexcept
    : dirFd(std::exchange(other.dirFd, -1)), folder(std::move(other.folder)),
      filesSeen(std::exchange(other.filesSeen, 0)), blockEntries(std::move(other.blockEntries)),
      candidates(std::move(other.candidates))
{
}

FOLDER_BATCH& FOLDER_BATCH::operator=(FOLDER_BATCH&& other) noexcept
{
    if (this != &other) {
        // The descriptor already held is closed before taking the other's, or it would stay open.
        if (dirFd >= 0)
            close(dirFd);
        dirFd = std::exchange(other.dirFd, -1);
        folder = std::move(other.folder);
        filesSeen = std::exchange(other.filesSeen, 0);
        blockEntries = std::move(other.blockEntries);
        candidates = std::move(other.candidates);
    }
    return *this;
}

FOLDER_BATCH::~FOLDER_BATCH()
{
    if (dirFd >= 0)
        close(dirFd);
}

bool CFolderBatchQueue::Push(FOLDER_BATCH batch)
{
    std::unique_lock lock(m_mutex);
    // With 16 batches queued the walker blocks here until a Pop makes room or Close ends the wait.
    m_changed.wait(lock, [this] { return m_bClosed || m_batches.size() < MAX_BATCHES; });
    if (m_bClosed)
        return false;
    m_batches.push_back(std::move(batch));
    m_changed.notify_all();
    return true;
}

bool CFolderBatchQueue::Pop(FOLDER_BATCH& batch)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_bClosed || m_bFinished || !m_batches.empty(); });
    // After Finish, queued batches are still handed out; only an empty queue returns false. A
    // closed queue returns false even with batches left.
    if (m_bClosed || m_batches.empty())
        return false;
    batch = std::move(m_batches.front());
    m_batches.pop_front();
    m_changed.notify_all();
    return true;
}

void CFolderBatchQueue::Finish()
{
    std::lock_guard lock(m_mutex);
    m_bFinished = true;
    m_changed.notify_all();
}

void CFolderBatchQueue::Close()
{
    std::lock_guard lock(m_mutex);
    m_bClosed = true;
    // Clearing destroys the batches, which closes their descriptors.
    m_batches.clear();
    m_changed.notify_all();
}

bool CFolderBatchQueue::Closed() const
{
    return m_bClosed.load(std::memory_order_relaxed);
}

}  // namespace vorlix
