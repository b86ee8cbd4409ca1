/*
 * Drives the player tool plavrix end to end through CPlayerControl. CPlayWindow stands in for the
 * play window: it listens on a copy-data channel under its id, backed by a real X11 window when a
 * display exists, and queues every record it receives. WaitFor pops records, checks their fixed
 * header and hands each decoded notification to control.Dispatch, so the control's state follows
 * the player. Each test calls Init, sets the drivers and input, sets the state to PLAYER_STARTING
 * and then runs PlayBlocking on a thread. The tests issue commands while playing and must Stop and
 * join that thread before they end.
 */
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "components/component_paths.h"
#include "components/player_control.h"
#include "test_files.h"
#include "tool_run.h"

// Last: Xlib defines names such as None that clash with GoogleTest.
#include <X11/Xlib.h>

namespace vorlix {
namespace {

using test::Fixture;

// The program's play window: an X11 window when there is a display, else
// only a channel endpoint with an id of this process.
class CPlayWindow {
public:
    CPlayWindow()
    {
        // XOpenDisplay is only attempted when DISPLAY is set, so a headless run falls back to a
        // plain channel id.
        m_pDisplay = std::getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr;
        if (m_pDisplay) {
            // The X window id doubles as the channel id, so the player can place its video window
            // inside it, as ParentOf later checks.
            m_id = XCreateSimpleWindow(m_pDisplay, DefaultRootWindow(m_pDisplay), 0, 0, 320, 240, 0, 0, 0);
            XMapWindow(m_pDisplay, m_id);
            // XSync makes sure the window exists on the server before its id is handed to the
            // player.
            XSync(m_pDisplay, False);
        } else {
            m_id = (static_cast<uint64_t>(getpid()) << 8) + 99;
        }
        // The callback runs on the listener thread. It returns 1 for every record and wakes any
        // waiter in Next.
        m_listener.Listen(m_id, [this](const COPYDATA_RECORD& record) {
            // A window busy for a while, once.
            if (m_nBusyType != 0 && record.data.size() > 8 && GetBlockI32(record.data.data(), 4) == m_nBusyType) {
                // The busy type is cleared before sleeping, so only the first matching record is
                // delayed. The sleep happens outside the lock, so Next is not blocked meanwhile.
                m_nBusyType = 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(m_nBusyMs));
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            m_records.push_back(record);
            m_changed.notify_all();
            return int64_t{1};
        });
    }
    ~CPlayWindow()
    {
        m_listener.Close();
        if (m_pDisplay) {
            XDestroyWindow(m_pDisplay, m_id);
            XCloseDisplay(m_pDisplay);
        }
    }
    bool HasDisplay() const { return m_pDisplay != nullptr; }
    uint64_t Id() const { return m_id; }

    // The next record, or an empty one after a generous wait.
    COPYDATA_RECORD Next()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // If nothing arrives within 20 s, an empty record is returned; callers treat empty data as
        // a timeout.
        if (!m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return !m_records.empty(); }))
            return {};
        COPYDATA_RECORD record = m_records.front();
        m_records.pop_front();
        return record;
    }

    // The pointer moves into `window`, as a user's mouse would.
    void MovePointerInto(uint64_t window)
    {
        // The pointer is placed at (4,4) inside the window. This needs a display, so it is only
        // called after HasDisplay.
        XWarpPointer(m_pDisplay, 0, window, 0, 0, 0, 0, 4, 4);
        XFlush(m_pDisplay);
    }

    uint64_t ParentOf(uint64_t window) const
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        // A failed query returns 0; the children list is freed because only the parent is needed.
        if (!XQueryTree(m_pDisplay, window, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        return parent;
    }

    // The next notification of this type is answered only after `ms`.
    std::atomic<int32_t> m_nBusyType{0};
    int m_nBusyMs = 0;

private:
    Display* m_pDisplay = nullptr;
    uint64_t m_id = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<COPYDATA_RECORD> m_records;
    CCopyDataListener m_listener;
};

// Reads the 32-bit field at a byte offset in the record's data.
int32_t I32(const COPYDATA_RECORD& r, size_t offset)
{
    return GetBlockI32(r.data.data(), offset);
}

int64_t I64(const COPYDATA_RECORD& r, size_t offset)
{
    return GetBlockI64(r.data.data(), offset);
}

// Waits for the next notification of `type`, dispatching every record on the
// way as the play window does; checks the fixed header of each.
COPYDATA_RECORD WaitFor(CPlayWindow& window, CPlayerControl& control, int32_t type)
{
    // Every record on the way is dispatched, not only the awaited type, so the control never
    // misses a state change. On a timeout the function records a failure and returns the empty
    // record.
    for (;;) {
        COPYDATA_RECORD record = window.Next();
        if (record.data.empty()) {
            ADD_FAILURE() << "no notification of type " << type;
            return record;
        }
        EXPECT_EQ(record.message, WM_COPYDATA_MESSAGE);
        EXPECT_EQ(record.dwData, 1020u);
        EXPECT_EQ(record.data.size(), 1520u);
        // The field at offset 0 must echo the control's context, proving the notification belongs
        // to this player.
        EXPECT_EQ(I32(record, 0), control.Context());
        PLAYER_NOTIFY notify;
        if (DecodePlayerNotify(record, notify))
            control.Dispatch(notify);
        // The type at offset 4 is compared even when decoding fails, so an undecodable record of
        // the right type still ends the wait.
        if (I32(record, 4) == type)
            return record;
    }
}

TEST(Plavrix, PlaysAndFollowsCommandsEndToEnd)
{
    CPlayWindow window;
    CPlayerControl control;
    // The setup order follows StartPlaying: Init, drivers, input, then PLAYER_STARTING before the
    // thread begins.
    control.Init(ResolveComponentPaths(VORLIX_BIN_DIR).player, window.Id());
    control.m_strVideoDriver = window.HasDisplay() ? "x11" : "null";
    control.m_strAudioDriver = "null";
    control.m_request.input = Fixture("long.webm");
    control.m_nState = PLAYER_STARTING;
    int result = 0;
    // PlayBlocking runs until playback ends. Its result is 1 after a requested stop and 0 after
    // playing to the end.
    std::thread play([&] { result = control.PlayBlocking(); });

    COPYDATA_RECORD stream = WaitFor(window, control, PLAYER_NOTIFY_STREAM);
    EXPECT_EQ(I32(stream, 8), 1);              // video
    EXPECT_EQ(I32(stream, 1176 + 108), 48);    // width
    EXPECT_EQ(I32(stream, 1176 + 112), 32);    // height
    EXPECT_EQ(I32(stream, 1176 + 116), 3);     // display aspect 3:2
    EXPECT_EQ(I32(stream, 1176 + 120), 2);

    COPYDATA_RECORD opened = WaitFor(window, control, PLAYER_NOTIFY_OPENED);
    uint32_t video = static_cast<uint32_t>(I32(opened, 1064));
    EXPECT_NE(video, 0u);
    // Times are in microseconds: the duration must be about 10 s, within 0.2 s.
    EXPECT_NEAR(static_cast<double>(I64(opened, 1072 + 72)), 10e6, 0.2e6);  // duration
    EXPECT_TRUE(control.IsPlaying());
    EXPECT_EQ(control.m_hPlayerWnd, video);
    if (window.HasDisplay()) {
        EXPECT_EQ(window.ParentOf(video), window.Id()) << "the video window lives in the play window";
    }

    EXPECT_EQ(control.Seek(3000000, false), 1);
    COPYDATA_RECORD progress = WaitFor(window, control, PLAYER_NOTIFY_PROGRESS);
    // Progress reports from before the seek can still be queued, so they are skipped until one
    // reaches 3 s or the wait times out.
    while (I64(progress, 1448 + 16) < 3000000 && !progress.data.empty())
        progress = WaitFor(window, control, PLAYER_NOTIFY_PROGRESS);
    EXPECT_GE(I64(progress, 1448 + 16), 3000000);
    // The upper bound keeps the position before the 10 s end, so the seek did not run to the end
    // of the clip.
    EXPECT_LT(I64(progress, 1448 + 16), 10000000);

    EXPECT_EQ(control.SetVolume(50), 1);
    EXPECT_EQ(control.TogglePause(), 1);
    COPYDATA_RECORD pause = WaitFor(window, control, PLAYER_NOTIFY_PAUSE);
    // The pause notification carries 1 at offset 8 when playback is paused.
    EXPECT_EQ(I32(pause, 8), 1);
    EXPECT_TRUE(control.IsPaused());

    EXPECT_EQ(control.Stop(2), 1);
    WaitFor(window, control, PLAYER_NOTIFY_STOPPED);
    play.join();
    EXPECT_EQ(result, 1);  // a stop was asked
    EXPECT_EQ(control.GetState(), PLAYER_IDLE);
}

// Starts `input` for the window and waits until it has opened.
COPYDATA_RECORD StartPlaying(CPlayWindow& window, CPlayerControl& control, const std::string& input, int& result,
                             std::thread& play, const char* videoDriver = "null")
{
    // The thread captures control and result by reference, so both must outlive it; every caller
    // joins play before returning.
    control.Init(ResolveComponentPaths(VORLIX_BIN_DIR).player, window.Id());
    control.m_strVideoDriver = videoDriver;
    control.m_strAudioDriver = "null";
    control.m_request.input = input;
    control.m_nState = PLAYER_STARTING;
    play = std::thread([&] { result = control.PlayBlocking(); });
    return WaitFor(window, control, PLAYER_NOTIFY_OPENED);
}

TEST(Plavrix, RelativeSeeksAreExact)
{
    // Key frames every 2 s: +1 s from 1.3 s must land near 2.3 s, not on 4.0 s.
    CPlayWindow window;
    CPlayerControl control;
    int result = 0;
    std::thread play;
    StartPlaying(window, control, Fixture("long.webm"), result, play);
    // Pausing first keeps the position from moving between the two seeks.
    EXPECT_EQ(control.TogglePause(), 1);
    WaitFor(window, control, PLAYER_NOTIFY_PAUSE);
    EXPECT_EQ(control.Seek(1300000, false), 1);
    // The relative seek of +1 s from 1.3 s must land near 2.3 s. The 2.2 to 3.3 s window excludes
    // the 4.0 s key frame.
    EXPECT_EQ(control.Seek(1000000, true), 1);
    // The pause gives both seeks time to take effect before playback resumes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(control.TogglePause(), 1);
    WaitFor(window, control, PLAYER_NOTIFY_PAUSE);
    COPYDATA_RECORD progress = WaitFor(window, control, PLAYER_NOTIFY_PROGRESS);
    EXPECT_GE(I64(progress, 1448 + 16), 2200000);
    EXPECT_LT(I64(progress, 1448 + 16), 3300000);
    control.Stop(2);
    play.join();
}

TEST(Plavrix, ABusyWindowDoesNotEndPlayback)
{
    // The window answers its first progress report only after the send time-out.
    CPlayWindow window;
    // The delay exceeds the send timeout by 1 s. m_nBusyMs is set before the type because the
    // listener reads it once it sees the type.
    window.m_nBusyMs = COPYDATA_SEND_TIMEOUT_MS + 1000;
    window.m_nBusyType = PLAYER_NOTIFY_PROGRESS;
    CPlayerControl control;
    // Starting at -1 keeps a thread that never stored its result from passing as 0.
    int result = -1;
    std::thread play;
    StartPlaying(window, control, Fixture("clip.webm"), result, play);
    WaitFor(window, control, PLAYER_NOTIFY_STOPPED);
    play.join();
    EXPECT_EQ(result, 0) << "played to the end";
}

TEST(Plavrix, PostsInputWhenThePointerComesToThePicture)
{
    CPlayWindow window;
    // Moving the pointer needs a real X window, so headless runs skip this test.
    if (!window.HasDisplay())
        GTEST_SKIP() << "no X display";
    CPlayerControl control;
    int result = 0;
    std::thread play;
    const COPYDATA_RECORD opened = StartPlaying(window, control, Fixture("long.webm"), result, play, "x11");
    window.MovePointerInto(static_cast<uint32_t>(I32(opened, 1064)));
    COPYDATA_RECORD record = window.Next();
    // Copy-data notifications are skipped until a record of another message kind arrives. An empty
    // record also ends the loop and fails the checks below.
    while (!record.data.empty() && record.message == WM_COPYDATA_MESSAGE)
        record = window.Next();
    EXPECT_EQ(record.message, WM_PLAYER_INPUT);
    EXPECT_EQ(record.wParam, 0x0200);
    EXPECT_TRUE(record.data.empty());
    control.Stop(2);
    play.join();
}

// Exit code 1 means the input cannot be played and 2 means a bad command line.
TEST(Plavrix, RefusesWhatItCannotPlay)
{
    test::CScratchFolder dir;
    std::string text = dir.Write("notes.txt", "nothing to play here\n");
    struct CASE {
        const char* name;
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {"text", {"-videodriver", "null", "-audiodriver", "null", text}, 1},
        {"missing file", {"-videodriver", "null", "-audiodriver", "null", dir.Path() + "/none"}, 1},
        {"unknown option", {"-videodriver", "null", Fixture("clip.mp4"), "-fullscreen", "1"}, 2},
        {"bad time", {"-videodriver", "null", Fixture("clip.mp4"), "-ss", "soon"}, 2},
        {"no input", {"-videodriver", "null"}, 2},
    };
    for (const CASE& c : cases) {
        test::TOOL_RESULT r = test::RunTool("plavrix", c.args);
        EXPECT_TRUE(r.exited) << c.name;
        EXPECT_EQ(r.code, c.code) << c.name;
    }
}

TEST(Plavrix, PlaysByteRangesToTheEnd)
{
    test::CScratchFolder dir;
    std::string body = test::ReadText(Fixture("tone.ogg"));
    // "HEADER" is 6 bytes, so the range starts at offset 6 and its length stops before "TRAILER".
    // Exit 0 means the tone played to its end.
    std::string container = dir.Write("container", "HEADER" + body + "TRAILER");
    test::TOOL_RESULT r = test::RunTool(
        "plavrix", {"-videodriver", "null", "-audiodriver", "null", container, "-range",
                    "6:" + std::to_string(body.size())});
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.code, 0);
}

}  // namespace
}  // namespace vorlix
