// codrix -i INPUT [-ss TIME] [-f image2] [-vframes 1] [-s WxH] [-y] OUTPUT
//        [-range OFF:LEN,...] [-callbackwindow ID] [-context N]
// Grabs the video frame at a time and writes it as a JPEG picture.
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

namespace {

constexpr unsigned WATCHDOG_SECONDS = 30;
constexpr auto DECODE_TIMEOUT = std::chrono::seconds(25);
// Posted to the callback window when the grab is over: wParam the exit code,
// lParam the context.
constexpr uint32_t WM_ENCODER_DONE = 0x0400 + 1;

int Run(const vorlix::ENCODER_ARGS& args)
{
    vorlix::CMediaInput media;
    std::string error;
    vorlix::RGB_PICTURE picture;
    bool ok = media.Open(args.input, args.ranges, DECODE_TIMEOUT, false, error) &&
              vorlix::GrabFrame(media, args.startUs, args.threads, args.width, args.height, picture, error) &&
              vorlix::WriteJpeg(args.output, picture, args.quality, args.overwrite, error);
    if (!ok) {
        std::fprintf(stderr, "codrix: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    vorlix::StartWatchdog(WATCHDOG_SECONDS);
    av_log_set_level(AV_LOG_QUIET);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("%s\n", vorlix::kEncoderUsage);
            return 0;
        }
    vorlix::ENCODER_ARGS args;
    std::string error;
    if (!vorlix::ParseEncoderArguments(argc, argv, args, error)) {
        std::fprintf(stderr, "codrix: %s\n", error.c_str());
        return 2;
    }
    int code = Run(args);
    if (args.callbackWindow) {
        vorlix::COPYDATA_RECORD done;
        done.message = WM_ENCODER_DONE;
        done.wParam = code;
        done.lParam = args.context;
        vorlix::CopyDataPost(static_cast<uint64_t>(args.callbackWindow), done);
    }
    return code;
}
