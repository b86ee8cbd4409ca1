/*
 * Starts tools with posix_spawn and reaps them, either with a blocking waitpid or by polling with
 * WNOHANG. RunProcess puts all three streams on /dev/null, then either waits without limit or
 * polls the stop flag. A flag of 2 or 3 hands over to WaitOrKill, which polls every 10 ms until
 * its deadline, then sends SIGKILL and reaps. A child that did not exit normally, or could not be
 * waited for, always yields -1.
 */
#include "platform/process_runner.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace vorlix {

namespace {

constexpr auto POLL_INTERVAL = std::chrono::milliseconds(100);
constexpr auto GRACE_PERIOD = std::chrono::milliseconds(1000);

int ExitCode(int status)
{
    // A child ended by a signal has no exit status, so it reads as -1, the same as a failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Non-blocking reap; true once the child has ended, with its exit code. A
// child we cannot wait for (ECHILD: SIGCHLD was ignored and the kernel
// reaped it) tells us nothing, so it counts as failed, never as exit 0.
bool Reaped(pid_t pid, int& exitCode)
{
    for (;;) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            exitCode = ExitCode(status);
            return true;
        }
        if (r == 0)
            return false;
        if (errno != EINTR) {
            exitCode = -1;
            return true;
        }
    }
}

// The exit code, or -1 when the child cannot be waited for.
int BlockingWait(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return ExitCode(status);
}

int WaitWithStopFlag(pid_t pid, const std::atomic<int32_t>* stopFlag)
{
    int exitCode = -1;
    for (;;) {
        int32_t stop = stopFlag->load(std::memory_order_relaxed);
        // Only 2 and 3 end the wait early; any other value keeps polling until the child ends on
        // its own.
        if (stop == 2 || stop == 3)
            return WaitOrKill(pid, GRACE_PERIOD);
        if (Reaped(pid, exitCode))
            return exitCode;
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
}

}  // namespace

void RestoreChildSignal()
{
    signal(SIGCHLD, SIG_DFL);
}

int StartProcess(const std::string& path, const std::vector<std::string>& args, int channel, pid_t& pid)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    // With no args, the path itself becomes argv[0], so the child never gets an empty argument
    // list.
    if (argv.empty())
        argv.push_back(const_cast<char*>(path.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (channel >= 0) {
        // The channel becomes both stdin and stdout; these copies survive the closefrom below,
        // which only closes descriptors from 3 on.
        posix_spawn_file_actions_adddup2(&actions, channel, 0);
        posix_spawn_file_actions_adddup2(&actions, channel, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // No handle inheritance: nothing of ours beyond the three streams.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // The child starts with no blocked signals and every signal at its default disposition,
    // whatever masks or ignored signals this process had.
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    int rc = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // posix_spawn returns an error number instead of setting errno; here it is folded into -1.
    return rc == 0 ? 0 : -1;
}

int RunProcess(const std::string& path, const std::vector<std::string>& args,
               const std::atomic<int32_t>* stopFlag)
{
    pid_t pid = 0;
    if (StartProcess(path, args, -1, pid) != 0)
        return -1;
    if (!stopFlag)
        return BlockingWait(pid);
    return WaitWithStopFlag(pid, stopFlag);
}

int WaitOrKill(pid_t pid, std::chrono::milliseconds wait)
{
    int exitCode = -1;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < deadline) {
        if (Reaped(pid, exitCode))
            return exitCode;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last check after the deadline, so a child that exited during the final sleep is not
    // killed.
    if (Reaped(pid, exitCode))
        return exitCode;
    KillProcess(pid);
    return -1;
}

void KillProcess(pid_t pid)
{
    kill(pid, SIGKILL);
    // Reaping after SIGKILL keeps the killed child from remaining a zombie.
    BlockingWait(pid);
}

}  // namespace vorlix
