// Starting a tool as a child process and waiting for it, with the stop-flag
// rules of the component runner.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace vorlix {

// Runs `path` with `args` (args[0] included) with every standard stream on
// /dev/null and waits. Without a stop flag the wait has no limit. With one, it
// is polled every 100 ms; once it holds 2 or 3 the child gets 1000 ms more and
// is then killed. Returns the exit code, or -1 when the child could not be
// started, was killed, died of a signal or could not be waited for.
int RunProcess(const std::string& path, const std::vector<std::string>& args,
               const std::atomic<int32_t>* stopFlag);

// Starts like RunProcess without waiting. With `channel` >= 0 that
// descriptor becomes the child's stdin and stdout (stderr stays on
// /dev/null). 0 with `pid` set, or -1.
int StartProcess(const std::string& path, const std::vector<std::string>& args, int channel, pid_t& pid);
// Gives the child `wait` to end: its exit code (-1 as for RunProcess); when
// it is still running then, it is killed and -1 returned.
int WaitOrKill(pid_t pid, std::chrono::milliseconds wait);
// Kills the child and reaps it.
void KillProcess(pid_t pid);

// Puts SIGCHLD back to its default disposition. Inherited as ignored, it
// makes the kernel reap our children, and no tool's exit code could be read.
void RestoreChildSignal();

}  // namespace vorlix
