// Running the probe and encoder command lines in a persistent worker
// process ("codrix -serve") instead of starting a process for each: the
// FFmpeg libraries are loaded once, not twice per video. Isolation stays: a
// request that crashes the worker or hangs costs that request alone (the
// worker is killed and the next request starts a new one), and the stop
// rules of RunProcess hold (a stop gives the request 1000 ms, then the
// worker is killed).
//
// The exchange on the worker's stdin/stdout (one socket): a request is the
// argument count and each argument as a 32-bit length and its bytes (the
// first argument the tool's path, as on a command line); the reply is the
// exit code the tool would have had, 32 bits. Little-endian.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "components/component.h"

namespace vorlix {

constexpr uint32_t TOOL_REQUEST_MAX_ARGS = 64;
constexpr uint32_t TOOL_REQUEST_MAX_ARG_BYTES = 65536;
// What the worker is given per request before it counts as hanging: the
// tools' own watchdog (30 s) and some.
constexpr auto TOOL_REQUEST_TIME_LIMIT = std::chrono::seconds(35);

// The exchange, for both sides. False on a short or failed transfer or, for
// a request, on counts or lengths past the limits.
bool SendToolRequest(int fd, const std::vector<std::string>& args);
bool ReceiveToolRequest(int fd, std::vector<std::string>& args);
bool SendToolReply(int fd, int32_t exitCode);

// One worker process, used by one thread at a time.
class CToolServer {
public:
    // `serverArgs`: the worker's command line (path first); `timeLimit`:
    // how long a request may take before the worker counts as hanging.
    explicit CToolServer(std::vector<std::string> serverArgs,
                         std::chrono::milliseconds timeLimit = TOOL_REQUEST_TIME_LIMIT);
    ~CToolServer();  // ends the worker
    CToolServer(const CToolServer&) = delete;
    CToolServer& operator=(const CToolServer&) = delete;

    // Runs one command line in the worker (started first when none runs).
    // The tool's exit code, or -1 when the worker could not start, died,
    // hung past the time limit or was ended by a stop.
    int Run(const std::vector<std::string>& args, const StopFlag* stopFlag);
    bool IsRunning() const { return m_pid > 0; }

private:
    bool Start();
    void Kill();
    // The reply, or -1 when the worker ends, hangs or a stop runs out.
    int AwaitReply(const StopFlag* stopFlag);

    std::vector<std::string> m_serverArgs;
    std::chrono::milliseconds m_timeLimit;
    pid_t m_pid = -1;
    int m_fd = -1;
};

// Workers shared by the extraction threads: each request takes an idle
// worker (or starts one) and gives it back when it is still running; at
// most `maxIdle` are kept.
class CToolServerPool : public IToolRunner {
public:
    CToolServerPool(std::vector<std::string> serverArgs, size_t maxIdle,
                    std::chrono::milliseconds timeLimit = TOOL_REQUEST_TIME_LIMIT);
    int RunTool(const std::vector<std::string>& args, const StopFlag* stopFlag) override;

private:
    const std::vector<std::string> m_serverArgs;
    const size_t m_nMaxIdle;
    const std::chrono::milliseconds m_timeLimit;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<CToolServer>> m_idle;
};

// The workers extraction uses everywhere: "ENCODER -serve" with the encoder
// of ComponentPaths() (made on first use, after start-up has set the
// folders), at most two idle, one per extraction thread.
IToolRunner& SharedToolServers();

}  // namespace vorlix
