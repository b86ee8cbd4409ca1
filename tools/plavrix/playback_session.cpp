/*
 * Runs one libmpv playback. Start sets the options, creates the notify queue, the child window and
 * the command listener, then loads the input through a range stream. Run waits up to 50 ms at a
 * time for libmpv's events and hands each to HandleEvent until it says stop. Notifications go out
 * through CNotifyQueue, commands from the window arrive through OnCommand, and progress is sent
 * every 250 ms while the file is open and not paused. An alarm and an open deadline bound how long
 * opening may take.
 */
#include "playback_session.h"

#include <cstring>
#include <numeric>
#include <unistd.h>

#include <mpv/client.h>

#include "range_stream.h"

namespace vorlix {

namespace {

constexpr auto PROGRESS_INTERVAL = std::chrono::milliseconds(250);
constexpr auto OPEN_TIMEOUT = std::chrono::seconds(30);
// Ids above X11's 29-bit resource ids name the player when it has no window.
constexpr uint32_t WINDOWLESS_ID_BASE = 0x20000000;
constexpr int64_t WM_MOUSEMOVE = 0x0200;

void CopyText(uint8_t* block, size_t offset, size_t size, const std::string& text)
{
    // Copies at most size-1 bytes and adds no terminator of its own.
    std::memcpy(block + offset, text.c_str(), std::min(text.size(), size - 1));
}

// 0x00BBGGRR as ffmpeg's 0xRRGGBB.
std::string FilterColor(uint32_t color)
{
    char text[16];
    // The bytes come out reversed: 0x00336699 becomes "0x996633".
    std::snprintf(text, sizeof(text), "0x%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return text;
}

}  // namespace

CPlaybackSession::CPlaybackSession(const PLAYER_ARGS& args) : m_args(args) {}

CPlaybackSession::~CPlaybackSession()
{
    // Closing the listener first keeps OnCommand from reaching libmpv while it is being torn down.
    m_listener.Close();
    // The last notifications (stopped) reach the window before libmpv goes.
    m_pNotify.reset();
    if (m_pMpv)
        mpv_terminate_destroy(m_pMpv);
}

double CPlaybackSession::GetDouble(const char* name, double fallback) const
{
    double value = fallback;
    // Any property error, such as one not available yet, gives the fallback.
    return mpv_get_property(m_pMpv, name, MPV_FORMAT_DOUBLE, &value) >= 0 ? value : fallback;
}

int64_t CPlaybackSession::GetInt(const char* name) const
{
    int64_t value = 0;
    // A property that cannot be read gives 0.
    return mpv_get_property(m_pMpv, name, MPV_FORMAT_INT64, &value) >= 0 ? value : 0;
}

std::string CPlaybackSession::GetString(const char* name) const
{
    char* value = mpv_get_property_string(m_pMpv, name);
    std::string text = value ? value : "";
    mpv_free(value);
    return text;
}

bool CPlaybackSession::Start(std::string& error)
{
    // The queue exists only with a play window; without one, Notify does nothing.
    if (m_args.playWindow)
        m_pNotify = std::make_unique<CNotifyQueue>(m_args.playWindow);
    bool windowless = m_args.videoDriver == "null";
    if (m_args.playWindow && !windowless) {
        if (!m_window.Create(m_args.playWindow, error))
            return false;
        m_nWindowId = m_window.Id();
    } else {
        // A pid of 4242 gives 0x20000000 | 4242; results always fall between 0x20000000 and
        // 0x3FFFFFFF.
        m_nWindowId = WINDOWLESS_ID_BASE | (static_cast<uint32_t>(getpid()) & 0x1FFFFFFF);
    }

    m_pMpv = mpv_create();
    if (!m_pMpv) {
        error = "cannot start libmpv";
        return false;
    }
    // An empty value leaves libmpv's own default in place, as with an empty driver name.
    auto set = [this](const char* name, const std::string& value) {
        if (!value.empty())
            mpv_set_option_string(m_pMpv, name, value.c_str());
    };
    // Local playback only: no scripts, no downloads, no references out of
    // the file, no input of its own.
    set("config", "no");
    set("load-scripts", "no");
    set("ytdl", "no");
    set("access-references", "no");
    set("input-default-bindings", "no");
    set("input-vo-keyboard", "no");
    // The program's window gets the clicks, double-clicks and the wheel over the picture.
    set("input-cursor", "no");
    set("osc", "no");
    set("idle", "no");
    set("keep-open", "no");
    set("terminal", "no");
    set("volume-max", "200");
    set("volume", std::to_string(m_args.volume));
    set("vo", m_args.noVideo ? std::string("null") : m_args.videoDriver);
    set("ao", m_args.audioDriver);
    if (m_args.noVideo)
        set("vid", "no");
    if (m_args.noAudio)
        set("aid", "no");
    if (m_args.threads > 0)
        set("vd-lavc-threads", std::to_string(m_args.threads));
    if (m_args.start > 0)
        set("start", std::to_string(m_args.start));
    if (m_args.length > 0)
        set("length", std::to_string(m_args.length));
    set("video-sync", m_args.videoSync);
    if (!m_args.videoFilters.empty())
        set("vf", "lavfi=[" + m_args.videoFilters + "]");
    if (!m_args.audioFilters.empty())
        set("af", "lavfi=[" + m_args.audioFilters + "]");
    if (m_window.Id())
        set("wid", std::to_string(m_window.Id()));
    // The range stream is added after initialisation, and loadfile below opens the input only
    // through its URL.
    if (mpv_initialize(m_pMpv) < 0 || !AddRangeStream(m_pMpv, m_args.input, m_args.ranges)) {
        error = "cannot start libmpv";
        return false;
    }
    mpv_observe_property(m_pMpv, 0, "pause", MPV_FORMAT_FLAG);
    // The listener uses the same id that the opened notification carries, so the window can
    // address its commands back.
    if (m_args.playWindow &&
        !m_listener.Listen(m_nWindowId, [this](const COPYDATA_RECORD& r) { return OnCommand(r); })) {
        error = "cannot listen for commands";
        return false;
    }
    const char* load[] = {"loadfile", RANGE_STREAM_URL, nullptr};
    if (mpv_command(m_pMpv, load) < 0) {
        error = "cannot load the file";
        return false;
    }
    return true;
}

std::string CPlaybackSession::VisualisationGraph() const
{
    // Each of the 64 columns is step pixels wide. A size of 3 and a space of 2 give step 5 and a
    // 320x240 picture. Without a positive size, step is 8, giving 512 wide.
    int step = std::max(m_args.blockSize, 1) + std::max(m_args.blockSpace, 0);
    if (m_args.blockSize <= 0)
        step = 8;
    constexpr int BARS = 64, HEIGHT = 240;
    std::string colors = FilterColor(m_args.colors[0] ? m_args.colors[0] : 0x00FF00) + "|" +
                         FilterColor(m_args.colors[1] ? m_args.colors[1] : 0x00C000);
    // Effect 1 draws a waveform at full size. Effect 3 draws a frequency line, and any other
    // effect draws bars. Both frequency modes are drawn at 64 columns, then widened with
    // nearest-neighbour scaling so each column is step pixels wide.
    std::string scene = m_args.effect == 1
                            ? "showwaves=s=" + std::to_string(BARS * step) + "x" + std::to_string(HEIGHT) +
                                  ":mode=cline:colors=" + colors
                            : "showfreqs=s=" + std::to_string(BARS) + "x" + std::to_string(HEIGHT) +
                                  ":mode=" + (m_args.effect == 3 ? "line" : "bar") +
                                  ":fscale=log:ascale=sqrt:win_size=256:colors=" + colors +
                                  ",scale=" + std::to_string(BARS * step) + ":" + std::to_string(HEIGHT) +
                                  ":flags=neighbor";
    std::string background = FilterColor(m_args.colors[2]);
    // The audio is split: one copy goes to the output, the other is drawn over a plain colour of
    // the same size, ending with the shorter input.
    return "[aid1] asplit [ao] [a]; [a] " + scene + ",format=rgba [fg]; color=c=" + background + ":s=" +
           std::to_string(BARS * step) + "x" + std::to_string(HEIGHT) + " [bg]; [bg][fg] overlay=shortest=1 [vo]";
}

void CPlaybackSession::Notify(PLAYER_NOTIFY& notify)
{
    if (!m_pNotify)
        return;
    // Every notification carries the session's context, the same value OnCommand requires of
    // incoming commands.
    notify.context = m_args.context;
    m_pNotify->Push(notify);
}

void CPlaybackSession::FillStatus(STATUS_BLOCK& status) const
{
    // State 2 while paused, 1 otherwise; times go from libmpv's seconds to microseconds.
    SetBlockI32(status.data(), STATUS_STATE, m_bPaused ? 2 : 1);
    SetBlockI64(status.data(), STATUS_DURATION, static_cast<int64_t>(GetDouble("duration", 0) * 1e6));
    SetBlockI64(status.data(), STATUS_POSITION, static_cast<int64_t>(GetDouble("time-pos", 0) * 1e6));
    SetBlockI32(status.data(), STATUS_VOLUME, static_cast<int32_t>(GetDouble("volume", 0)));
}

void CPlaybackSession::OnFileLoaded()
{
    PLAYER_NOTIFY opened;
    bool hasVideo = !GetString("current-tracks/video/codec").empty() &&
                    GetString("current-tracks/video/albumart") != "yes";
    bool hasAudio = !GetString("current-tracks/audio/codec").empty();
    if (hasVideo) {
        PLAYER_NOTIFY stream;
        stream.type = PLAYER_NOTIFY_STREAM;
        stream.argument = PLAYER_STREAM_VIDEO;
        uint8_t* block = stream.video.data();
        CopyText(block, STREAM_CODEC, 64, GetString("current-tracks/video/codec"));
        int64_t width = GetInt("current-tracks/video/demux-w");
        int64_t height = GetInt("current-tracks/video/demux-h");
        double par = GetDouble("current-tracks/video/demux-par", 1.0);
        SetBlockI32(block, VIDEO_WIDTH, static_cast<int32_t>(width));
        SetBlockI32(block, VIDEO_HEIGHT, static_cast<int32_t>(height));
        // The display aspect is reduced by the gcd: 720x576 with pixel aspect 16/15 gives
        // 768000/576000, which reduces to 4/3. Zero sizes give a gcd of 0 and leave the fields
        // unset.
        int64_t num = static_cast<int64_t>(width * par * 1000 + 0.5), den = height * 1000;
        int64_t divisor = std::gcd(num, den);
        if (divisor > 0) {
            SetBlockI32(block, VIDEO_ASPECT_NUM, static_cast<int32_t>(num / divisor));
            SetBlockI32(block, VIDEO_ASPECT_DEN, static_cast<int32_t>(den / divisor));
        }
        double fps = GetDouble("current-tracks/video/demux-fps", 0);
        // The frame rate is kept in thousandths: 29.97 fps becomes 29970/1000.
        SetBlockI32(block, VIDEO_RATE_NUM, static_cast<int32_t>(fps * 1000 + 0.5));
        SetBlockI32(block, VIDEO_RATE_DEN, 1000);
        // The opened notification repeats each stream block, and it is sent after the stream
        // notifications.
        opened.video = stream.video;
        Notify(stream);
    }
    if (hasAudio) {
        PLAYER_NOTIFY stream;
        stream.type = PLAYER_NOTIFY_STREAM;
        stream.argument = PLAYER_STREAM_AUDIO;
        uint8_t* block = stream.audio.data();
        CopyText(block, STREAM_CODEC, 64, GetString("current-tracks/audio/codec"));
        SetBlockI32(block, AUDIO_CHANNELS, static_cast<int32_t>(GetInt("current-tracks/audio/demux-channel-count")));
        SetBlockI32(block, AUDIO_SAMPLE_RATE, static_cast<int32_t>(GetInt("current-tracks/audio/demux-samplerate")));
        opened.audio = stream.audio;
        Notify(stream);
    }
    // A visualisation needs audio without video, a real video driver and a nonzero effect.
    if (!hasVideo && hasAudio && m_args.videoDriver != "null" && !m_args.noVideo && m_args.effect > 0)
        mpv_set_property_string(m_pMpv, "lavfi-complex", VisualisationGraph().c_str());

    opened.type = PLAYER_NOTIFY_OPENED;
    opened.window = m_nWindowId;
    uint8_t* media = opened.media.data();
    CopyText(media, MEDIA_FORMAT, 64, GetString("file-format"));
    SetBlockI32(media, MEDIA_STREAMS, static_cast<int32_t>(GetInt("track-list/count")));
    SetBlockI64(media, MEDIA_DURATION, static_cast<int64_t>(GetDouble("duration", 0) * 1e6));
    FillStatus(opened.status);
    m_bOpened = true;
    alarm(0);  // opened: from now on the file's length is the limit
    Notify(opened);
    m_lastProgress = std::chrono::steady_clock::now();
}

void CPlaybackSession::PostInput()
{
    if (!m_args.playWindow)
        return;
    // The user is at the picture: told to the window, which passes it on.
    COPYDATA_RECORD record;
    record.message = WM_PLAYER_INPUT;
    record.wParam = WM_MOUSEMOVE;
    CopyDataPost(m_args.playWindow, record);
}

void CPlaybackSession::SendProgress()
{
    PLAYER_NOTIFY progress;
    progress.type = PLAYER_NOTIFY_PROGRESS;
    FillStatus(progress.status);
    Notify(progress);
    m_lastProgress = std::chrono::steady_clock::now();
}

bool CPlaybackSession::HandleEvent(const mpv_event& event, int& code)
{
    switch (event.event_id) {
    case MPV_EVENT_START_FILE:
        // Only our own input is ever played, never what a playlist names.
        if (GetString("path") != RANGE_STREAM_URL) {
            code = 1;
            return false;
        }
        return true;
    case MPV_EVENT_FILE_LOADED:
        OnFileLoaded();
        return true;
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto* property = static_cast<const mpv_event_property*>(event.data);
        if (std::strcmp(property->name, "pause") == 0 && property->format == MPV_FORMAT_FLAG && m_bOpened) {
            // Pause changes before the file is open are not reported, so m_bPaused stays false
            // until then.
            m_bPaused = *static_cast<const int*>(property->data) != 0;
            PLAYER_NOTIFY pause;
            pause.type = PLAYER_NOTIFY_PAUSE;
            pause.argument = m_bPaused ? 1 : 0;
            Notify(pause);
        }
        return true;
    }
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        // Ending before opening, or ending with an error, exits 1; a normal end or a stop exits 0.
        code = !m_bOpened || end->reason == MPV_END_FILE_REASON_ERROR ? 1 : 0;
        if (m_bOpened) {
            PLAYER_NOTIFY stopped;
            stopped.type = PLAYER_NOTIFY_STOPPED;
            Notify(stopped);
        }
        return false;
    }
    case MPV_EVENT_SHUTDOWN:
        code = m_bOpened ? 0 : 1;
        return false;
    default:
        return true;
    }
}

int64_t CPlaybackSession::OnCommand(const COPYDATA_RECORD& record)
{
    PLAYER_COMMAND command;
    // Undecodable records and records for another context answer 0, the same as a failed command.
    if (!DecodePlayerCommand(record, command) || command.context != m_args.context)
        return 0;
    switch (command.code) {
    case PLAYER_CMD_PAUSE: {
        const char* args[] = {"cycle", "pause", nullptr};
        return mpv_command(m_pMpv, args) >= 0 ? 1 : 0;
    }
    case PLAYER_CMD_STOP: {
        const char* args[] = {"stop", nullptr};
        return mpv_command(m_pMpv, args) >= 0 ? 1 : 0;
    }
    case PLAYER_CMD_SEEK: {
        // Exact: a relative step lands where asked, not on the next key frame.
        std::string seconds = std::to_string(static_cast<double>(command.value1) / 1e6);
        // value1 is in microseconds: 5000000 becomes "5.000000" seconds. A nonzero value2 makes
        // the step relative.
        const char* args[] = {"seek", seconds.c_str(), command.value2 ? "relative+exact" : "absolute+exact", nullptr};
        return mpv_command(m_pMpv, args) >= 0 ? 1 : 0;
    }
    case PLAYER_CMD_VOLUME: {
        // Clamped to the 0..200 range that volume-max allows.
        double volume = static_cast<double>(std::clamp<int64_t>(command.value1, 0, 200));
        return mpv_set_property(m_pMpv, "volume", MPV_FORMAT_DOUBLE, &volume) >= 0 ? 1 : 0;
    }
    default:
        return 0;
    }
}

int CPlaybackSession::Run()
{
    std::string error;
    // 35 s is past the 30 s open deadline, so the loop normally reports the timeout itself.
    // SIGALRM keeps its default action and ends the process if libmpv blocks.
    alarm(static_cast<unsigned>(OPEN_TIMEOUT.count()) + 5);  // in case libmpv itself hangs
    if (!Start(error)) {
        std::fprintf(stderr, "plavrix: %s\n", error.c_str());
        return 1;
    }
    auto openDeadline = std::chrono::steady_clock::now() + OPEN_TIMEOUT;
    int code = 0;
    for (;;) {
        // The 50 ms wait keeps the deadline, progress and pointer checks running when no event
        // comes.
        const mpv_event* event = mpv_wait_event(m_pMpv, 0.05);
        if (event->event_id != MPV_EVENT_NONE && !HandleEvent(*event, code))
            break;
        auto now = std::chrono::steady_clock::now();
        if (!m_bOpened && now > openDeadline) {
            std::fprintf(stderr, "plavrix: the file did not open in time\n");
            return 1;
        }
        if (m_bOpened && !m_bPaused && now - m_lastProgress >= PROGRESS_INTERVAL)
            SendProgress();
        // Pointer entry into the child window is passed on to the play window as a mouse move.
        if (m_window.TakePointerEntered())
            PostInput();
        if (m_pNotify && m_pNotify->IsWindowGone()) {
            std::fprintf(stderr, "plavrix: the play window is gone\n");
            return 1;
        }
    }
    if (code != 0)
        std::fprintf(stderr, "plavrix: cannot play %s\n", m_args.input.c_str());
    return code;
}

}  // namespace vorlix
