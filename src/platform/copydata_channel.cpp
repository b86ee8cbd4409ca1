/*
 * Carries message records between windows of different processes over Unix stream sockets. A
 * sender builds the endpoint path from the window id and display, connects, and writes one
 * EncodeFrame frame. CopyDataDeliver then waits for an eight-byte little-endian result.
 * CCopyDataListener binds that path and runs Serve on its own thread. Serve accepts peers of the
 * same user, decodes frames for the handler and writes each result back. Close wakes the thread
 * through a pipe, joins it, closes the descriptors and removes the socket file; Listen and the
 * destructor both call it.
 */
#include "platform/copydata_channel.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vorlix {

namespace {

// A connected peer gets this long for each frame it has started.
constexpr int FRAME_READ_TIMEOUT_MS = 2000;

// Lowest byte first: 0x004A is written as 4A 00 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutI64(std::vector<uint8_t>& out, int64_t v)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
}

uint32_t GetU32(const uint8_t* p)
{
    // The top byte is widened before its shift, because an int shifted left by 24 could reach the
    // sign bit.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

int64_t GetI64(const uint8_t* p)
{
    uint64_t v = 0;
    // Built from the highest byte down, so p[0] ends as the lowest byte, matching PutI64.
    for (int i = 7; i >= 0; --i)
        v = v << 8 | p[i];
    return static_cast<int64_t>(v);
}

// Reads exactly `size` bytes unless the peer closes, fails or is too slow.
bool ReadAll(int fd, uint8_t* buffer, size_t size, int timeoutMs)
{
    // One deadline covers the whole read, so a peer that trickles bytes cannot stretch it past
    // timeoutMs.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t done = 0;
    while (done < size) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        int r = poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        ssize_t n = read(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A read of 0 means the peer closed before `size` bytes arrived.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        // With MSG_NOSIGNAL, a closed peer makes send fail with EPIPE instead of raising SIGPIPE.
        ssize_t n = send(fd, data + done, size - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool MakeAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    // sun_path needs room for the terminating zero. Because of the memset, the copied path stays
    // terminated.
    if (path.empty() || path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    return true;
}

// Connects to a window's endpoint and writes one frame.
int ConnectAndWrite(uint64_t windowId, const COPYDATA_RECORD& record)
{
    sockaddr_un address;
    if (!MakeAddress(CopyDataEndpoint(windowId), address))
        return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    std::vector<uint8_t> frame = EncodeFrame(record);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        !WriteAll(fd, frame.data(), frame.size())) {
        close(fd);
        return -1;
    }
    // The descriptor stays open for the caller, who either reads the answer or just closes it.
    return fd;
}

bool IsPrivateFolder(const std::string& path)
{
    struct stat st;
    // lstat does not follow a link, so a link fails S_ISDIR. The mode must be exactly 0700.
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 0777) == 0700;
}

}  // namespace

std::string CopyDataFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An empty XDG_RUNTIME_DIR counts as unset.
    std::string folder = runtime && *runtime ? std::string(runtime) + "/vorlix"
                                             : "/tmp/vorlix-" + std::to_string(getuid());
    // An existing path is accepted here and then judged by IsPrivateFolder.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // Someone else's folder, a link or a loose mode would let others in.
    return IsPrivateFolder(folder) ? folder : std::string();
}

std::string CopyDataEndpoint(uint64_t windowId)
{
    std::string folder = CopyDataFolder();
    if (folder.empty())
        return folder;
    // X11 window ids are unique on one display only: two displays of one
    // user (a second session, test servers side by side) must not share names.
    std::string display;
    if (const char* name = std::getenv("DISPLAY"))
        for (const char* c = name; *c && display.size() < 64; ++c)
            display += std::isalnum(static_cast<unsigned char>(*c)) || *c == '.' ? *c : '_';
    return folder + "/wnd-" + (display.empty() ? "" : display + "-") + std::to_string(windowId);
}

std::vector<uint8_t> EncodeFrame(const COPYDATA_RECORD& record)
{
    std::vector<uint8_t> out;
    out.reserve(COPYDATA_HEADER_SIZE + record.data.size());
    PutU32(out, record.message);
    PutI64(out, record.wParam);
    PutI64(out, record.lParam);
    PutU32(out, record.dwData);
    PutU32(out, static_cast<uint32_t>(record.data.size()));
    out.insert(out.end(), record.data.begin(), record.data.end());
    return out;
}

bool DecodeFrameHeader(const uint8_t* header, COPYDATA_RECORD& record, uint32_t& cbData)
{
    record.message = GetU32(header);
    record.wParam = GetI64(header + 4);
    record.lParam = GetI64(header + 12);
    record.dwData = GetU32(header + 20);
    cbData = GetU32(header + 24);
    // With the 28-byte header, cbData may be at most 65508.
    if (cbData > COPYDATA_MAX_FRAME - COPYDATA_HEADER_SIZE)
        return false;
    // Only WM_COPYDATA_MESSAGE frames may carry data bytes.
    return record.message == WM_COPYDATA_MESSAGE || cbData == 0;
}

CopyDataDelivery CopyDataDeliver(uint64_t windowId, const COPYDATA_RECORD& record, int64_t& result, int timeoutMs)
{
    int fd = ConnectAndWrite(windowId, record);
    if (fd < 0)
        return CopyDataDelivery::UNREACHABLE;
    uint8_t answer[8];
    bool ok = ReadAll(fd, answer, sizeof(answer), timeoutMs);
    // The connection serves one frame only, so it closes whether or not the answer came.
    close(fd);
    if (!ok)
        return CopyDataDelivery::NO_ANSWER;
    result = GetI64(answer);
    return CopyDataDelivery::ANSWERED;
}

bool CopyDataSend(uint64_t windowId, const COPYDATA_RECORD& record, int64_t& result, int timeoutMs)
{
    return CopyDataDeliver(windowId, record, result, timeoutMs) == CopyDataDelivery::ANSWERED;
}

bool CopyDataPost(uint64_t windowId, const COPYDATA_RECORD& record)
{
    int fd = ConnectAndWrite(windowId, record);
    if (fd < 0)
        return false;
    // The written frame stays in the socket buffer after close, so the listener still reads and
    // handles it. Only its answer has no reader.
    close(fd);
    return true;
}

CCopyDataListener::~CCopyDataListener()
{
    Close();
}

bool CCopyDataListener::Listen(uint64_t windowId, Handler handler)
{
    // Closing first means a second Listen replaces the previous thread and socket.
    Close();
    sockaddr_un address;
    std::string path = CopyDataEndpoint(windowId);
    if (!MakeAddress(path, address))
        return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    unlink(path.c_str());  // left over from a window of a process that died
    // Up to 16 connections can wait while one is being served.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 16) != 0 ||
        pipe2(m_wakePipe, O_CLOEXEC) != 0) {
        close(fd);
        return false;
    }
    m_nSocket = fd;
    m_strPath = path;
    m_handler = std::move(handler);
    // Started last, after every member Serve reads has been set.
    m_thread = std::thread([this] { Serve(); });
    return true;
}

void CCopyDataListener::Close()
{
    if (m_thread.joinable()) {
        // One byte on the pipe ends Serve's poll. The result of the write is ignored.
        char wake = 1;
        (void)!write(m_wakePipe[1], &wake, 1);
        m_thread.join();
    }
    // Each descriptor is reset to -1, so a second Close closes nothing again.
    for (int* fd : {&m_nSocket, &m_wakePipe[0], &m_wakePipe[1]}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
    if (!m_strPath.empty())
        unlink(m_strPath.c_str());
    m_strPath.clear();
}

void CCopyDataListener::Serve()
{
    for (;;) {
        pollfd p[2] = {{m_nSocket, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        int r = poll(p, 2, -1);
        if (r < 0 && errno == EINTR)
            continue;
        // The wake pipe is checked before accepting, so a pending stop wins over waiting peers.
        if (r < 0 || (p[1].revents & POLLIN))
            return;
        if (!(p[0].revents & POLLIN))
            continue;
        int client = accept4(m_nSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        ucred peer{};
        socklen_t length = sizeof(peer);
        // Peers whose uid cannot be read, or differs from ours, are closed without a byte being
        // read.
        if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == getuid())
            ServeConnection(client);
        close(client);
    }
}

void CCopyDataListener::ServeConnection(int fd)
{
    uint8_t header[COPYDATA_HEADER_SIZE];
    // A peer may send several frames; each gets its answer before the next.
    while (ReadAll(fd, header, sizeof(header), FRAME_READ_TIMEOUT_MS)) {
        COPYDATA_RECORD record;
        uint32_t cbData = 0;
        if (!DecodeFrameHeader(header, record, cbData))
            return;
        record.data.resize(cbData);
        if (cbData > 0 && !ReadAll(fd, record.data.data(), cbData, FRAME_READ_TIMEOUT_MS))
            return;
        // Runs on the listener thread, and the peer waits until it returns.
        int64_t result = m_handler(record);
        std::vector<uint8_t> answer;
        PutI64(answer, result);
        if (!WriteAll(fd, answer.data(), answer.size()))
            return;
    }
}

}  // namespace vorlix
