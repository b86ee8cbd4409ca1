#include "platform/signal_removed_file.h"

#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace vorlix {

namespace {

enum : int { SLOT_FREE, SLOT_FILLING, SLOT_ARMED };

// Fixed storage: the handler may only read memory that is never freed.
struct REMOVAL_SLOT {
    std::atomic<int> state{SLOT_FREE};
    char path[PATH_MAX];
};

constexpr int REMOVAL_SLOTS = 64;
REMOVAL_SLOT g_slots[REMOVAL_SLOTS];

// The signals whose default action ends the process (SIGKILL cannot be caught).
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,   SIGALRM,
                                  SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};

void RemoveArmedFiles(int signalNumber)
{
    for (REMOVAL_SLOT& slot : g_slots)
        if (slot.state.load(std::memory_order_acquire) == SLOT_ARMED)
            unlink(slot.path);
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
    raise(signalNumber);  // delivered with the default action once we return
}

// Takes over only signals nobody else handles: a program that stops on
// SIGINT by itself (the command line) keeps doing so.
void InstallHandlers()
{
    for (int signalNumber : kEndingSignals) {
        struct sigaction current{};
        if (sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
            (current.sa_flags & SA_SIGINFO))
            continue;
        struct sigaction action{};
        action.sa_handler = RemoveArmedFiles;
        sigemptyset(&action.sa_mask);
        sigaction(signalNumber, &action, nullptr);
    }
}

}  // namespace

bool CSignalRemovedFile::Arm(const std::string& path)
{
    Disarm();
    static std::once_flag installed;
    std::call_once(installed, InstallHandlers);
    if (path.size() >= PATH_MAX)
        return false;
    for (int i = 0; i < REMOVAL_SLOTS; ++i) {
        int expected = SLOT_FREE;
        if (!g_slots[i].state.compare_exchange_strong(expected, SLOT_FILLING, std::memory_order_acquire))
            continue;
        std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
        g_slots[i].state.store(SLOT_ARMED, std::memory_order_release);
        m_nSlot = i;
        return true;
    }
    return false;
}

int CSignalRemovedFile::CreateArmed(std::string& pathPattern, int flags)
{
    sigset_t ending, previous;
    sigemptyset(&ending);
    for (int signalNumber : kEndingSignals)
        sigaddset(&ending, signalNumber);
    pthread_sigmask(SIG_BLOCK, &ending, &previous);
    int fd = mkostemp(pathPattern.data(), flags);
    if (fd >= 0)
        Arm(pathPattern);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return fd;
}

void CSignalRemovedFile::Disarm()
{
    if (m_nSlot >= 0)
        g_slots[m_nSlot].state.store(SLOT_FREE, std::memory_order_release);
    m_nSlot = -1;
}

}  // namespace vorlix
