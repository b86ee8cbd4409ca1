/*
 * Runs one frame grab from a command line. The parsed arguments drive three steps in turn: open
 * the input, decode the frame at the asked time, and write it as a JPEG. The exit code goes both
 * to the caller and, when one was given, to a callback window. A watchdog is armed before any
 * other work.
 */
#include "encoder_tool.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

extern "C" {
#include <libavutil/log.h>
}

#include "components/media_input.h"
#include "encoder_arguments.h"
#include "frame_grabber.h"
#include "jpeg_writer.h"
#include "platform/copydata_channel.h"

namespace vorlix {

namespace {

constexpr unsigned WATCHDOG_SECONDS = 30;
constexpr auto DECODE_TIMEOUT = std::chrono::seconds(25);
// Posted to the callback window when the grab is over: wParam the exit code,
// lParam the context.
constexpr uint32_t WM_ENCODER_DONE = 0x0400 + 1;

int Run(const ENCODER_ARGS& args)
{
    CMediaInput media;
    std::string error;
    RGB_PICTURE picture;
    // The steps short-circuit, so the first failure leaves its message in error and the later
    // steps never run.
    bool ok = media.Open(args.input, args.ranges, DECODE_TIMEOUT, false, error) &&
              GrabFrame(media, args.startUs, args.threads, args.width, args.height, picture, error) &&
              WriteJpeg(args.output, picture, args.quality, args.overwrite, error);
    if (!ok) {
        std::fprintf(stderr, "codrix: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int RunEncoderTool(int argc, char** argv)
{
    StartWatchdog(WATCHDOG_SECONDS);
    av_log_set_level(AV_LOG_QUIET);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("%s\n", kEncoderUsage);
            return 0;
        }
    ENCODER_ARGS args;
    std::string error;
    if (!ParseEncoderArguments(argc, argv, args, error)) {
        std::fprintf(stderr, "codrix: %s\n", error.c_str());
        return 2;
    }
    int code = Run(args);
    // Only a grab that got past parsing is reported, so the window only ever receives 0 or 1 here,
    // never 2.
    if (args.callbackWindow) {
        COPYDATA_RECORD done;
        done.message = WM_ENCODER_DONE;
        done.wParam = code;
        done.lParam = args.context;
        CopyDataPost(static_cast<uint64_t>(args.callbackWindow), done);
    }
    return code;
}

}  // namespace vorlix
