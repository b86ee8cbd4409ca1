/*
 * Holds process-wide state for stdout: whether it is a terminal and when it was last flushed.
 * PrepareOutput must run before any write. WriteOutput flushes at once on a terminal, otherwise
 * only once 250 ms have passed since the last flush. FinishOutput flushes whatever is left and
 * reports any write error.
 */
#include "cli/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

namespace vorlix {

namespace {

constexpr size_t kBlockBytes = 64 * 1024;
constexpr auto kLongestWait = std::chrono::milliseconds(250);

bool g_bTerminal = false;
std::chrono::steady_clock::time_point g_lastFlush;

}  // namespace

void PrepareOutput()
{
    g_bTerminal = isatty(STDOUT_FILENO) == 1;
    if (!g_bTerminal)
        std::setvbuf(stdout, nullptr, _IOFBF, kBlockBytes);
    g_lastFlush = std::chrono::steady_clock::now();
}

void WriteOutput(const char* data, size_t size)
{
    std::fwrite(data, 1, size, stdout);
    const auto now = std::chrono::steady_clock::now();
    // The timer is checked only when something is written, so text written just before a pause
    // waits until the next write or FinishOutput.
    if (g_bTerminal || now - g_lastFlush >= kLongestWait) {
        std::fflush(stdout);
        g_lastFlush = now;
    }
}

bool FinishOutput()
{
    // errno is cleared so a stale value is not reported. EIO stands in when the failure left errno
    // unset.
    errno = 0;
    bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!written && errno == 0)
        errno = EIO;
    return written;
}

}  // namespace vorlix
