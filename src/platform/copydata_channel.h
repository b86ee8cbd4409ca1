// Window-to-window records between processes: what WM_COPYDATA and posted
// messages are between the program and the player. Each receiving window
// listens on a Unix socket named after its window id; a record is one
// little-endian frame, and every frame is answered with an i64 result.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace vorlix {

enum : uint32_t { WM_COPYDATA_MESSAGE = 0x004A };

constexpr size_t COPYDATA_HEADER_SIZE = 28;           // u32, i64, i64, u32, u32
constexpr size_t COPYDATA_MAX_FRAME = 64 * 1024;      // header included
constexpr int COPYDATA_SEND_TIMEOUT_MS = 5000;

struct COPYDATA_RECORD {
    uint32_t message = WM_COPYDATA_MESSAGE;
    int64_t wParam = 0;
    int64_t lParam = 0;
    uint32_t dwData = 0;
    std::vector<uint8_t> data;  // cbData bytes
};

// The folder of the endpoints ($XDG_RUNTIME_DIR/vorlix or /tmp/vorlix-<uid>),
// created with mode 0700 when missing; "" when it is missing and cannot be
// made, or is not a folder of ours with that mode.
std::string CopyDataFolder();
// The socket of window `windowId` on this process's X display ($DISPLAY);
// "" when there is no usable folder.
std::string CopyDataEndpoint(uint64_t windowId);

// Frame encoding, shared by both ends. DecodeFrameHeader checks the header
// alone: false for a frame over the size limit, or bytes on a message that
// carries none.
std::vector<uint8_t> EncodeFrame(const COPYDATA_RECORD& record);
bool DecodeFrameHeader(const uint8_t* header, COPYDATA_RECORD& record, uint32_t& cbData);

enum class CopyDataDelivery {
    ANSWERED,     // handled, result set
    NO_ANSWER,    // handed over, but no answer in time (a busy receiver) or a cut connection
    UNREACHABLE,  // no endpoint, nobody listening: the window is gone
};
// Sends a record and tells how far it got.
CopyDataDelivery CopyDataDeliver(uint64_t windowId, const COPYDATA_RECORD& record, int64_t& result,
                                 int timeoutMs = COPYDATA_SEND_TIMEOUT_MS);
// Sends a record and waits for the receiver's result. Returns false when the
// window has no endpoint, or on any failure or time-out.
bool CopyDataSend(uint64_t windowId, const COPYDATA_RECORD& record, int64_t& result,
                  int timeoutMs = COPYDATA_SEND_TIMEOUT_MS);
// Hands a record over without waiting for its handling.
bool CopyDataPost(uint64_t windowId, const COPYDATA_RECORD& record);

// Receives records for one window. Each record is handed to the handler on
// the listener's own thread, one at a time; whoever needs them on another
// thread (the UI) marshals them from inside the handler, which blocks the
// sender until it returns. Peers of another user, malformed frames and frames
// over the size limit end their connection unanswered.
class CCopyDataListener {
public:
    using Handler = std::function<int64_t(const COPYDATA_RECORD&)>;

    CCopyDataListener() = default;
    ~CCopyDataListener();
    CCopyDataListener(const CCopyDataListener&) = delete;
    CCopyDataListener& operator=(const CCopyDataListener&) = delete;

    // Starts listening for window `windowId`. Returns false when the endpoint
    // cannot be made.
    bool Listen(uint64_t windowId, Handler handler);
    // Stops the thread and removes the socket; safe to call twice.
    void Close();

private:
    void Serve();
    void ServeConnection(int fd);

    std::string m_strPath;
    Handler m_handler;
    int m_nSocket = -1;
    int m_wakePipe[2] = {-1, -1};
    std::thread m_thread;
};

}  // namespace vorlix
