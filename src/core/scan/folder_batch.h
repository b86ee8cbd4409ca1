// What the walk of a scan hands on to identification: the files of one
// folder that passed the size and time filters, in the folder's order, and
// a queue that carries them from the walking thread to the identifying one.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "core/containers/container_entry.h"

namespace vorlix {

struct FOLDER_BATCH {
    struct CANDIDATE {
        std::string name;
        int64_t size;
        int64_t modified;
    };

    FOLDER_BATCH() = default;
    FOLDER_BATCH(FOLDER_BATCH&& other) noexcept;
    FOLDER_BATCH& operator=(FOLDER_BATCH&& other) noexcept;
    ~FOLDER_BATCH();

    bool Empty() const { return filesSeen == 0 && candidates.empty() && blockEntries.empty(); }

    int dirFd = -1;  // a descriptor of its own for the folder, closed with the batch
    std::string folder;
    int filesSeen = 0;  // files looked at, candidates or not
    std::vector<CONTAINER_ENTRY> blockEntries;  // a block-file cache's, before the files
    std::vector<CANDIDATE> candidates;
};

// First in, first out; holds a few batches only (each keeps a folder open,
// and the walk need not run far ahead of the reads).
class CFolderBatchQueue {
public:
    // Waits for room; false once the reader closed the queue.
    bool Push(FOLDER_BATCH batch);
    // Waits for a batch; false when the walk finished and all are taken.
    bool Pop(FOLDER_BATCH& batch);
    // The walk has no more.
    void Finish();
    // The reader takes no more: a waiting or later Push returns false.
    void Close();
    bool Closed() const;

private:
    static constexpr size_t MAX_BATCHES = 16;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<FOLDER_BATCH> m_batches;
    bool m_bFinished = false;
    std::atomic<bool> m_bClosed{false};  // read by the walk at every entry, without the lock
};

}  // namespace vorlix
