/*
 * Tests the player side: how CPlayComponent turns settings and a PLAY_REQUEST into a command line,
 * and how CPlayerControl reacts to notifications and sends commands. Notification records built
 * here are passed through Dispatch, which updates the state and copies the video, audio, media and
 * status blocks. Commands are received by CFakePlayerWindow, which listens under a numeric id, and
 * are compared byte for byte with ExpectedCommand. Commands go out only after an opened
 * notification has supplied the player window. PlayBlocking is run against a shell script that
 * sleeps until a stop value is set.
 */
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "components/player_control.h"
#include "test_files.h"

namespace vorlix {
namespace {

// Builds the line for a player at a fixed path and an input with a space, so quoting shows, after
// setUp has changed the player or the request. It checks that the line ends in " -context N" for
// this player's own context and returns the line without that suffix, so rows need not know the
// context value.
std::string PlayerLine(const std::function<void(CPlayComponent&, PLAY_REQUEST&)>& setUp)
{
    CPlayComponent player;
    player.Init("/opt/v/Components/plavrix", 0);
    PLAY_REQUEST request;
    request.input = "/cache/f 1";
    setUp(player, request);
    std::string line = test::Shown(player.BuildCommandLine(request));
    std::string context = " -context " + std::to_string(player.Context());
    EXPECT_TRUE(line.ends_with(context)) << line;
    return line.substr(0, line.size() - context.size());
}

struct PLAYER_ROW {
    const char* name;
    std::function<void(CPlayComponent&, PLAY_REQUEST&)> set;
    // An empty expected string stands for the default base line.
    const char* expected;  // after the player path
};

TEST(PlayerCommandLine, EachRowOfTheTable)
{
    // The default line: both drivers, the quoted input and effect 0, in that order.
    const char* base = " -videodriver windib -audiodriver waveout \"/cache/f 1\" -effect 0";
    // Worked cases: start 90000 and duration 5000 give -ss 0:01:30.000 and -t 0:00:05.000. sync 2
    // and 3 give audio and ext, while 4 adds nothing. rotate 270, vFlip and gray join into one -vf
    // as transpose=2,vflip,hue=s=0. Volume is clamped to 0..200 and mute forces 0. audioDelay 250
    // is repeated for six channels and audioTrim 1500 becomes 1.500000. Extra arguments and the
    // play window come after -effect.
    const PLAYER_ROW rows[] = {
        {"defaults", [](CPlayComponent&, PLAY_REQUEST&) {}, ""},
        {"no video", [](CPlayComponent&, PLAY_REQUEST& r) { r.videoFlags = 0x40000000; },
         " -vn -videodriver windib -audiodriver waveout \"/cache/f 1\" -effect 0"},
        {"no audio", [](CPlayComponent&, PLAY_REQUEST& r) { r.audioFlags = 0x40000000; },
         " -videodriver windib -an -audiodriver waveout \"/cache/f 1\" -effect 0"},
        {"no drivers", [](CPlayComponent& p, PLAY_REQUEST&) { p.m_strVideoDriver.clear(); p.m_strAudioDriver.clear(); },
         " \"/cache/f 1\" -effect 0"},
        {"threads", [](CPlayComponent& p, PLAY_REQUEST&) { p.m_nThreads = 2; },
         " -videodriver windib -audiodriver waveout -threads 2 \"/cache/f 1\" -effect 0"},
        {"start and length", [](CPlayComponent&, PLAY_REQUEST& r) { r.start = 90000; r.duration = 5000; },
         " -videodriver windib -audiodriver waveout \"/cache/f 1\" -ss 0:01:30.000 -t 0:00:05.000 -effect 0"},
        {"sync audio", [](CPlayComponent&, PLAY_REQUEST& r) { r.sync = 2; },
         " -videodriver windib -audiodriver waveout \"/cache/f 1\" -sync audio -effect 0"},
        {"sync ext", [](CPlayComponent&, PLAY_REQUEST& r) { r.sync = 3; },
         " -videodriver windib -audiodriver waveout \"/cache/f 1\" -sync ext -effect 0"},
        {"sync out of range", [](CPlayComponent&, PLAY_REQUEST& r) { r.sync = 4; }, ""},
        {"picture filters", [](CPlayComponent&, PLAY_REQUEST& r) { r.rotate = 270; r.vFlip = r.gray = 1; },
         " -videodriver windib -audiodriver waveout \"/cache/f 1\" -vf transpose=2,vflip,hue=s=0 -effect 0"},
        {"mute wins over volume", [](CPlayComponent& p, PLAY_REQUEST&) { p.m_nMute = 1; p.m_nVolume = 150; },
         " -videodriver windib -audiodriver waveout \"/cache/f 1\" -volume 0 -effect 0"},
        {"volume", [](CPlayComponent& p, PLAY_REQUEST&) { p.m_nVolume = 150; },
         " -videodriver windib -audiodriver waveout \"/cache/f 1\" -volume 150 -effect 0"},
        {"volume above the range", [](CPlayComponent& p, PLAY_REQUEST&) { p.m_nVolume = 500; },
         " -videodriver windib -audiodriver waveout \"/cache/f 1\" -volume 200 -effect 0"},
        {"negative volume", [](CPlayComponent& p, PLAY_REQUEST&) { p.m_nVolume = -20; },
         " -videodriver windib -audiodriver waveout \"/cache/f 1\" -volume 0 -effect 0"},
        {"no effect", [](CPlayComponent& p, PLAY_REQUEST&) { p.m_nEffect = -1; },
         " -videodriver windib -audiodriver waveout \"/cache/f 1\""},
        {"audio filters", [](CPlayComponent&, PLAY_REQUEST& r) { r.audioDelay = 250; r.audioTrim = 1500; },
         " -videodriver windib -audiodriver waveout \"/cache/f 1\" -effect 0 "
         "-af adelay=250|250|250|250|250|250,atrim=1.500000"},
        {"extra", [](CPlayComponent&, PLAY_REQUEST& r) { r.extra = {"-range", "5:10"}; },
         " -videodriver windib -audiodriver waveout \"/cache/f 1\" -effect 0 -range 5:10"},
        {"play window", [](CPlayComponent& p, PLAY_REQUEST&) { p.m_hPlayWnd = 4194311; },
         " -videodriver windib -audiodriver waveout \"/cache/f 1\" -effect 0 -playwindow 4194311"},
    };
    for (const PLAYER_ROW& row : rows) {
        // Rows with an empty expected string compare against base.
        std::string expected = std::string(*row.expected ? row.expected : base);
        EXPECT_EQ(PlayerLine(row.set), "/opt/v/Components/plavrix" + expected) << row.name;
    }
}

TEST(PlayerCommandLine, TypicalLineOfThePlayerView)
{
    // Effect 2 brings its colour and block options directly after -effect. The volume comes before
    // the effect and the play window comes last.
    std::string line = PlayerLine([](CPlayComponent& p, PLAY_REQUEST&) {
        p.m_nEffect = 2;
        p.m_nColor1 = 65280;
        p.m_nColor2 = 49152;
        p.m_nColor3 = 8421504;
        p.m_nBlockSize = 7;
        p.m_nBlockSpace = 1;
        p.m_nVolume = 80;
        p.m_hPlayWnd = 77;
    });
    EXPECT_EQ(line, "/opt/v/Components/plavrix -videodriver windib -audiodriver waveout \"/cache/f 1\" "
                    "-volume 80 -effect 2 -color1 65280 -color2 49152 -color3 8421504 -blocksize 7 -blockspace 1 "
                    "-playwindow 77");
}

// Each player instance gets its own non-zero context.
TEST(PlayerControl, ContextsAreDistinctAndNonZero)
{
    CPlayComponent a, b;
    EXPECT_NE(a.Context(), 0);
    EXPECT_NE(a.Context(), b.Context());
}

// Builds a minimal notification with context 1; every other field keeps its default.
PLAYER_NOTIFY Notify(int32_t type, int32_t argument = 0)
{
    PLAYER_NOTIFY n;
    n.context = 1;
    n.type = type;
    n.argument = argument;
    return n;
}

PLAYER_NOTIFY VideoStream(int32_t width, int32_t height)
{
    // A video-stream notification with the width and height written into the video block at their
    // offsets.
    PLAYER_NOTIFY n = Notify(PLAYER_NOTIFY_STREAM, PLAYER_STREAM_VIDEO);
    SetBlockI32(n.video.data(), VIDEO_WIDTH, width);
    SetBlockI32(n.video.data(), VIDEO_HEIGHT, height);
    return n;
}

PLAYER_NOTIFY Progress(int64_t positionUs)
{
    // A progress notification carrying a position in microseconds in the status block.
    PLAYER_NOTIFY n = Notify(PLAYER_NOTIFY_PROGRESS);
    SetBlockI64(n.status.data(), STATUS_POSITION, positionUs);
    return n;
}

TEST(PlayerControl, StateFollowsTheNotifications)
{
    CPlayerControl control;
    // The starting state already counts as active, before any notification arrives.
    control.m_nState = PLAYER_STARTING;
    EXPECT_TRUE(control.IsActive());
    EXPECT_EQ(control.Dispatch(Progress(5)), 1);  // not playing yet: ignored
    EXPECT_EQ(GetBlockI64(control.m_status.data(), STATUS_POSITION), 0);

    // With zoom 0, an even 320x240 stream keeps zoom 0 but clears the placed width from 9 to 0.
    control.SetZoom(0);
    control.m_nPlacedWidth = 9;
    EXPECT_EQ(control.Dispatch(VideoStream(320, 240)), 0);
    EXPECT_EQ(control.GetZoom(), 0);
    EXPECT_EQ(control.m_nPlacedWidth, 0);
    EXPECT_EQ(control.Dispatch(VideoStream(321, 240)), 0);
    EXPECT_EQ(control.GetZoom(), 100);  // odd sizes are shown unscaled
    EXPECT_EQ(GetBlockI32(control.m_video.data(), VIDEO_WIDTH), 321);
    // An audio-stream notification copies its block into m_audio.
    PLAYER_NOTIFY audio = Notify(PLAYER_NOTIFY_STREAM, PLAYER_STREAM_AUDIO);
    audio.audio[0] = 'a';
    control.Dispatch(audio);
    EXPECT_EQ(control.m_audio[0], 'a');

    // The opened notification moves the state to playing and stores the player window and the
    // media block.
    PLAYER_NOTIFY opened = Notify(PLAYER_NOTIFY_OPENED);
    opened.window = 4242;
    SetBlockI64(opened.media.data(), MEDIA_DURATION, 2000000);
    EXPECT_EQ(control.Dispatch(opened), 0);
    EXPECT_TRUE(control.IsPlaying());
    EXPECT_EQ(control.m_hPlayerWnd, 4242u);
    EXPECT_EQ(GetBlockI64(control.m_media.data(), MEDIA_DURATION), 2000000);

    EXPECT_EQ(control.Dispatch(Progress(700000)), 0);
    EXPECT_EQ(GetBlockI64(control.m_status.data(), STATUS_POSITION), 700000);
    control.Dispatch(Notify(PLAYER_NOTIFY_PAUSE, 1));
    EXPECT_TRUE(control.IsPaused());
    // While paused, progress returns 1 and is ignored, so the position stays at 700000.
    EXPECT_EQ(control.Dispatch(Progress(800000)), 1);
    EXPECT_EQ(GetBlockI64(control.m_status.data(), STATUS_POSITION), 700000);
    control.Dispatch(Notify(PLAYER_NOTIFY_PAUSE, 0));
    EXPECT_TRUE(control.IsPlaying());
    // An unknown notification type returns -1.
    EXPECT_EQ(control.Dispatch(Notify(99)), -1);
    control.Dispatch(Notify(PLAYER_NOTIFY_STOPPED));
    EXPECT_EQ(control.GetState(), PLAYER_IDLE);
    EXPECT_FALSE(control.IsActive());

    // Reset clears the stop value, the window and the stream blocks.
    control.m_nStop = 3;
    control.Reset();
    EXPECT_EQ(control.m_nStop, 0);
    EXPECT_EQ(control.m_hPlayerWnd, 0u);
    EXPECT_EQ(GetBlockI32(control.m_video.data(), VIDEO_WIDTH), 0);
}

// Stands in for the player's video window: records every command.
class CFakePlayerWindow {
public:
    // Registers under the id; every record received is kept and answered with 1, which is what
    // each command call returns.
    explicit CFakePlayerWindow(uint64_t id) : m_nId(id)
    {
        m_listener.Listen(id, [this](const COPYDATA_RECORD& r) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_records.push_back(r);
            return int64_t{1};
        });
    }
    // Returns what has arrived so far and empties the list, so each case sees only its own
    // records.
    std::vector<COPYDATA_RECORD> Take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_records, {});
    }
    uint64_t Id() const { return m_nId; }

private:
    uint64_t m_nId;
    // Guards the records between the listener callback and Take.
    std::mutex m_mutex;
    std::vector<COPYDATA_RECORD> m_records;
    // Declared last, so it is destroyed first, before the mutex and records its callback uses.
    CCopyDataListener m_listener;
};

// A 1064-byte zeroed command: context at 0 and code at 4 as 32-bit values, then the two 64-bit
// values at 8 and 16.
std::vector<uint8_t> ExpectedCommand(int32_t context, int32_t code, int64_t v1, int64_t v2)
{
    std::vector<uint8_t> bytes(1064, 0);
    SetBlockI32(bytes.data(), 0, context);
    SetBlockI32(bytes.data(), 4, code);
    SetBlockI64(bytes.data(), 8, v1);
    SetBlockI64(bytes.data(), 16, v2);
    return bytes;
}

struct COMMAND_CASE {
    const char* name;
    std::function<int(CPlayerControl&)> run;
    int32_t code;
    int64_t value1, value2;
};

TEST(PlayerControl, CommandsAreSentByteForByte)
{
    // The id combines the process id and a per-test number (200, 201, 202), so tests running in
    // parallel processes do not share a window.
    CFakePlayerWindow window((static_cast<uint64_t>(getpid()) << 8) + 200);
    CPlayerControl control;
    control.m_nState = PLAYER_STARTING;

    // Before the opened notification nothing is sent.
    EXPECT_EQ(control.Seek(0, false), -1);
    // Before the window is known, sending fails with -1, yet the volume is still stored clamped to
    // 200.
    EXPECT_EQ(control.SetVolume(250), -1);
    EXPECT_EQ(control.GetVolume(), 200);
    EXPECT_TRUE(window.Take().empty());

    PLAYER_NOTIFY opened = Notify(PLAYER_NOTIFY_OPENED);
    opened.window = static_cast<uint32_t>(window.Id());
    // The notification's window field is 32 bits wide; this guards against a truncated id.
    ASSERT_EQ(window.Id(), opened.window) << "test window id must fit 32 bits";
    control.Dispatch(opened);
    // Sets a known, unmuted volume and discards that command, so the cases start clean.
    control.SetVolume(100);
    window.Take();

    // Cases run in order on one control. The volume of 90 set while muted is sent as 0 and only
    // goes out on unmute. A relative seek sends 1 as its second value.
    const COMMAND_CASE cases[] = {
        {"seek back 10 s", [](CPlayerControl& c) { return c.Seek(-10000000, true); }, PLAYER_CMD_SEEK, -10000000, 1},
        {"seek to 1 min", [](CPlayerControl& c) { return c.Seek(60000000, false); }, PLAYER_CMD_SEEK, 60000000, 0},
        {"volume clamped", [](CPlayerControl& c) { return c.SetVolume(250); }, PLAYER_CMD_VOLUME, 200, 0},
        {"negative volume", [](CPlayerControl& c) { return c.SetVolume(-3); }, PLAYER_CMD_VOLUME, 0, 0},
        {"volume", [](CPlayerControl& c) { return c.SetVolume(120); }, PLAYER_CMD_VOLUME, 120, 0},
        {"mute sends 0", [](CPlayerControl& c) { return c.SetMute(1); }, PLAYER_CMD_VOLUME, 0, 0},
        {"volume while muted", [](CPlayerControl& c) { return c.SetVolume(90); }, PLAYER_CMD_VOLUME, 0, 0},
        {"unmute sends the volume", [](CPlayerControl& c) { return c.SetMute(0); }, PLAYER_CMD_VOLUME, 90, 0},
        {"pause", [](CPlayerControl& c) { return c.TogglePause(); }, PLAYER_CMD_PAUSE, 0, 0},
        {"stop", [](CPlayerControl& c) { return c.Stop(2); }, PLAYER_CMD_STOP, 0, 0},
    };
    for (const COMMAND_CASE& c : cases) {
        EXPECT_EQ(c.run(control), 1) << c.name;  // the window's answer
        std::vector<COPYDATA_RECORD> sent = window.Take();
        ASSERT_EQ(sent.size(), 1u) << c.name;
        // Every command is a copy-data message tagged 1021.
        EXPECT_EQ(sent[0].message, WM_COPYDATA_MESSAGE);
        EXPECT_EQ(sent[0].dwData, 1021u);
        EXPECT_EQ(sent[0].data, ExpectedCommand(control.Context(), c.code, c.value1, c.value2)) << c.name;
    }
    // The stored volume is the 90 set while muted, and Stop(2) left its value in m_nStop.
    EXPECT_EQ(control.GetVolume(), 90);
    EXPECT_EQ(control.m_nStop, 2);
}

TEST(PlayerControl, PauseAndStopNeedAnActivePlayer)
{
    CFakePlayerWindow window((static_cast<uint64_t>(getpid()) << 8) + 201);
    CPlayerControl control;
    control.m_hPlayerWnd = window.Id();
    // An idle control sends nothing, returns 0 and leaves m_nStop alone.
    EXPECT_EQ(control.TogglePause(), 0);
    EXPECT_EQ(control.Stop(2), 0);
    EXPECT_EQ(control.m_nStop, 0);
    EXPECT_TRUE(window.Take().empty());
    // Once paused, a toggle is sent and sets m_nStop to 1.
    control.m_nState = PLAYER_PAUSED;
    EXPECT_EQ(control.TogglePause(), 1);
    EXPECT_EQ(control.m_nStop, 1);  // a pause toggle never ends the wait
}

TEST(PlayerControl, CommandToAVanishedPlayerFails)
{
    CPlayerControl control;
    control.m_nState = PLAYER_PLAYING;
    // Nothing listens under this id, so the send fails.
    control.m_hPlayerWnd = (static_cast<uint64_t>(getpid()) << 8) + 202;  // nobody listens
    EXPECT_EQ(control.Seek(0, false), -1);
}

TEST(PlayerControl, PlayBlockingEndsIdleAndReportsAStop)
{
    test::CScratchFolder dir;
    CPlayerControl control;
    // The player is a script that never exits by itself; the stopper thread sets stop value 3
    // after 200 ms, and PlayBlocking returns 1.
    control.Init(dir.Write("player", "#!/bin/sh\nexec sleep 60\n", true), 0);
    control.m_request.input = "/cache/x";
    control.m_nState = PLAYER_STARTING;
    std::thread stopper([&control] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        control.m_nStop = 3;
    });
    EXPECT_EQ(control.PlayBlocking(), 1);
    stopper.join();
    EXPECT_EQ(control.GetState(), PLAYER_IDLE);

    control.Init(dir.Path() + "/missing", 0);
    // Reset clears the 3 left by the first run; a missing player program then makes PlayBlocking
    // return -1 and still end idle.
    control.Reset();
    control.m_nState = PLAYER_STARTING;
    EXPECT_EQ(control.PlayBlocking(), -1);
    EXPECT_EQ(control.GetState(), PLAYER_IDLE);
}

}  // namespace
}  // namespace vorlix
