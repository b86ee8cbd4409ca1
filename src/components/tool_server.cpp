/*
 * Runs tool commands in long-lived worker processes over a Unix socket pair instead of starting a
 * process per command. A request is a little-endian argument count followed by length-prefixed
 * arguments; the reply is one little-endian 32-bit exit code. CToolServer owns one worker,
 * starting it on first use, and sends a request and polls for the reply against a time limit and
 * the stop flag. It kills the worker on any failure. CToolServerPool gives each call an idle
 * server or a new one, and keeps it afterwards only while its worker runs and the idle list has
 * room.
 */
#include "components/tool_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "components/component_paths.h"
#include "platform/process_runner.h"

namespace vorlix {

namespace {

// How often the stop flag and deadlines are checked while waiting for a reply.
constexpr int POLL_INTERVAL_MS = 100;
// Time a worker gets to exit after its input closes, and how long a run may go on after a stop is
// seen.
constexpr auto STOP_GRACE = std::chrono::milliseconds(1000);

// Moves all `size` bytes with `transfer` (a send or a read), retrying on
// interruption; false when it fails or the other side is gone.
template <typename Transfer>
bool TransferAll(char* bytes, size_t size, Transfer transfer)
{
    while (size > 0) {
        ssize_t n = transfer(bytes, size);
        // EINTR retries the same call without moving the position.
        if (n < 0 && errno == EINTR)
            continue;
        // 0 counts as failure, e.g. read at end of stream, so the loop cannot spin.
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// send without SIGPIPE: a worker that died must not end us.
bool SendAll(int fd, const void* data, size_t size)
{
    return TransferAll(const_cast<char*>(static_cast<const char*>(data)), size,
                       [fd](const char* bytes, size_t count) { return send(fd, bytes, count, MSG_NOSIGNAL); });
}

bool ReceiveAll(int fd, void* data, size_t size)
{
    return TransferAll(static_cast<char*>(data), size,
                       [fd](char* bytes, size_t count) { return read(fd, bytes, count); });
}

void PutU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(value >> (8 * i) & 0xFF);
}

bool ReceiveU32(int fd, uint32_t& value)
{
    unsigned char bytes[4];
    if (!ReceiveAll(fd, bytes, sizeof bytes))
        return false;
    // Bytes 2A 00 00 00 give 42; the top byte is widened before its shift.
    value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

}  // namespace

bool SendToolRequest(int fd, const std::vector<std::string>& args)
{
    // Limits are checked while the whole message is built, before anything is sent, so an oversize
    // argument never leaves half a request on the socket.
    if (args.empty() || args.size() > TOOL_REQUEST_MAX_ARGS)
        return false;
    std::string message;
    PutU32(message, static_cast<uint32_t>(args.size()));
    for (const std::string& arg : args) {
        if (arg.size() > TOOL_REQUEST_MAX_ARG_BYTES)
            return false;
        PutU32(message, static_cast<uint32_t>(arg.size()));
        message += arg;
    }
    return SendAll(fd, message.data(), message.size());
}

bool ReceiveToolRequest(int fd, std::vector<std::string>& args)
{
    args.clear();
    uint32_t count = 0;
    // The count and each length are checked before anything is sized, so the sender cannot make
    // this side allocate past the limits.
    if (!ReceiveU32(fd, count) || count == 0 || count > TOOL_REQUEST_MAX_ARGS)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        if (!ReceiveU32(fd, length) || length > TOOL_REQUEST_MAX_ARG_BYTES)
            return false;
        std::string arg(length, '\0');
        if (!ReceiveAll(fd, arg.data(), length))
            return false;
        args.push_back(std::move(arg));
    }
    return true;
}

bool SendToolReply(int fd, int32_t exitCode)
{
    std::string message;
    // The signed code travels as its 32-bit pattern and AwaitReply casts it back, so -1 arrives as
    // -1.
    PutU32(message, static_cast<uint32_t>(exitCode));
    return SendAll(fd, message.data(), message.size());
}

CToolServer::CToolServer(std::vector<std::string> serverArgs, std::chrono::milliseconds timeLimit)
    : m_serverArgs(std::move(serverArgs)), m_timeLimit(timeLimit)
{
}

CToolServer::~CToolServer()
{
    if (!IsRunning())
        return;
    // End of input ends an idle worker; one that does not go is killed.
    close(m_fd);
    m_fd = -1;
    WaitOrKill(m_pid, STOP_GRACE);
    m_pid = -1;
}

bool CToolServer::Start()
{
    // Never a bare name, which would run a file of that name from the
    // current folder.
    if (m_serverArgs.empty() || m_serverArgs.front().find('/') == std::string::npos)
        return false;
    int pair[2];
    // SOCK_CLOEXEC keeps both ends out of other children; pair[1] is given to the worker.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return false;
    pid_t pid = -1;
    if (StartProcess(m_serverArgs.front(), m_serverArgs, pair[1], pid) != 0) {
        close(pair[0]);
        close(pair[1]);
        return false;
    }
    // Closing our copy of the worker's end lets a read on pair[0] see end of stream once the
    // worker exits.
    close(pair[1]);
    m_fd = pair[0];
    m_pid = pid;
    return true;
}

void CToolServer::Kill()
{
    if (m_pid > 0)
        KillProcess(m_pid);
    if (m_fd >= 0)
        close(m_fd);
    m_pid = -1;
    m_fd = -1;
}

int CToolServer::Run(const std::vector<std::string>& args, const StopFlag* stopFlag)
{
    if (!IsRunning() && !Start())
        return -1;
    if (!SendToolRequest(m_fd, args)) {
        // The worker is killed rather than reused after a request that may be half written.
        Kill();
        return -1;
    }
    return AwaitReply(stopFlag);
}

int CToolServer::AwaitReply(const StopFlag* stopFlag)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point limit = Clock::now() + m_timeLimit;
    // No stop deadline until the flag is first seen; then the worker gets STOP_GRACE, e.g. a stop
    // seen at 3.0 s kills it at 4.0 s unless it replied.
    Clock::time_point stopLimit = Clock::time_point::max();
    for (;;) {
        pollfd ready = {m_fd, POLLIN, 0};
        const int polled = poll(&ready, 1, POLL_INTERVAL_MS);
        if (polled > 0) {
            uint32_t code = 0;
            // Readable can also mean the socket closed; ReceiveU32 then fails.
            if (!ReceiveU32(m_fd, code)) {
                Kill();  // the worker died with the request
                return -1;
            }
            return static_cast<int32_t>(code);
        }
        // EINTR only restarts the wait, and the deadline checks below still run.
        if (polled < 0 && errno != EINTR) {
            Kill();
            return -1;
        }
        const Clock::time_point now = Clock::now();
        if (stopLimit == Clock::time_point::max() && IsStopped(stopFlag))
            stopLimit = now + STOP_GRACE;
        if (now >= limit || now >= stopLimit) {
            // The worker is killed, since a late reply would otherwise be read as the answer to
            // the next request.
            Kill();
            return -1;
        }
    }
}

CToolServerPool::CToolServerPool(std::vector<std::string> serverArgs, size_t maxIdle,
                                 std::chrono::milliseconds timeLimit)
    : m_serverArgs(std::move(serverArgs)), m_nMaxIdle(maxIdle), m_timeLimit(timeLimit)
{
}

int CToolServerPool::RunTool(const std::vector<std::string>& args, const StopFlag* stopFlag)
{
    std::unique_ptr<CToolServer> server;
    {
        // Only the list is locked; the run itself happens outside the mutex, so several tools can
        // run at once.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_idle.empty()) {
            server = std::move(m_idle.back());
            m_idle.pop_back();
        }
    }
    if (!server)
        server = std::make_unique<CToolServer>(m_serverArgs, m_timeLimit);
    const int code = server->Run(args, stopFlag);
    // A server whose worker was killed, or one beyond m_nMaxIdle, is dropped and its destructor
    // ends it.
    if (server->IsRunning()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_idle.size() < m_nMaxIdle)
            m_idle.push_back(std::move(server));
    }
    return code;
}

IToolRunner& SharedToolServers()
{
    // Built on first use and shared by every caller: at most 2 idle workers, each started as the
    // encoder with -serve.
    static CToolServerPool pool({ComponentPaths().encoder, "-serve"}, 2);
    return pool;
}

}  // namespace vorlix
