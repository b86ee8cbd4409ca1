/*
 * Finds the best video stream, seeks to the key frame at or before a time, and decodes forward
 * until a frame at or past that time turns up. That frame is then scaled into a packed RGB
 * picture. The decoder is opened only at the first video packet after the seek, so its thread
 * count can follow how far that packet lies from the time. Every other stream is discarded while
 * reading. The libav objects are owned by unique_ptr with deleters, so each early return frees
 * them.
 */
#include "frame_grabber.h"

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "components/media_input.h"

namespace vorlix {

namespace {

// Larger pictures are refused rather than decoded and scaled.
constexpr int32_t MAX_SIDE = 16384;
// Decoding forward from a key frame stops here even without reaching the time.
constexpr int MAX_FRAMES_AFTER_SEEK = 3000;
// Up to this much video between the key frame and the time, one thread
// decodes sooner than several would start.
constexpr double SHORT_RUN_SECONDS = 1.0;

// The libav free functions take the pointer's address; each deleter passes the address of its
// local copy so unique_ptr can use it.
struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;

// Returns null when no decoder exists, or when allocating, copying the parameters or opening
// fails; a partly set up context is freed by CodecPtr.
CodecPtr OpenDecoder(const AVStream* stream, int32_t threads)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return nullptr;
    CodecPtr context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0)
        return nullptr;
    context->thread_count = threads;
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return nullptr;
    return context;
}

bool ToRgb(const AVFrame* frame, int32_t width, int32_t height, RGB_PICTURE& picture)
{
    if (frame->width <= 0 || frame->height <= 0 || frame->width > MAX_SIDE || frame->height > MAX_SIDE)
        return false;
    // Each side falls back to the frame's own size separately: a 1920x1080 frame asked for 320x0
    // becomes 320x1080.
    picture.width = width > 0 ? width : frame->width;
    picture.height = height > 0 ? height : frame->height;
    SwsContext* sws = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                     picture.width, picture.height, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr,
                                     nullptr, nullptr);
    if (!sws)
        return false;
    // Packed RGB24: rows of width*3 bytes with no padding, matching the stride below.
    picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height * 3, 0);
    uint8_t* planes[4] = {picture.pixels.data(), nullptr, nullptr, nullptr};
    int strides[4] = {picture.width * 3, 0, 0, 0};
    int rows = sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, strides);
    sws_freeContext(sws);
    // sws_scale returns the height of the output it wrote; anything short of the full picture
    // counts as a failure.
    return rows == picture.height;
}

// Moves to the key frame at or before the time, in the stream's time base.
void SeekBefore(AVFormatContext* format, const AVStream* stream, int64_t target)
{
    // When the backward seek fails, reading restarts from position 0 with any frame allowed, so
    // decoding can still reach the time from the start.
    if (av_seek_frame(format, stream->index, target, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(format, stream->index, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
}

}  // namespace

bool GrabFrame(CMediaInput& media, int64_t timeUs, int32_t threads, int32_t width, int32_t height,
               RGB_PICTURE& picture, std::string& error)
{
    AVFormatContext* format = media.Format();
    int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // Most containers describe their streams in the header; the others (FLV)
    // are read until they do.
    if (index < 0 || format->streams[index]->codecpar->width <= 0) {
        if (!media.ReadStreamInfo()) {
            error = "cannot read the stream information";
            return false;
        }
        index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    }
    if (index < 0) {
        error = "no video stream";
        return false;
    }
    const AVStream* stream = format->streams[index];
    if (!avcodec_find_decoder(stream->codecpar->codec_id)) {
        error = "no decoder for the video";
        return false;
    }
    // The demuxer drops packets of every other stream, though the loop below still checks
    // stream_index.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = static_cast<int>(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;

    // Microseconds into stream ticks, offset by the stream's start: 2.5 s at a 1/90000 time base
    // is 225000, plus start_time.
    int64_t target = av_rescale_q(timeUs, AV_TIME_BASE_Q, stream->time_base);
    if (stream->start_time != AV_NOPTS_VALUE)
        target += stream->start_time;
    // A time of 0 reads from wherever the input stands, with no seek.
    if (timeUs > 0)
        SeekBefore(format, stream, target);

    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    FramePtr last(av_frame_alloc());
    if (!packet || !frame || !last) {
        error = "out of memory";
        return false;
    }
    CodecPtr decoder;
    bool haveFrame = false, reached = false, flushing = false;
    int decoded = 0;
    while (!reached && decoded < MAX_FRAMES_AFTER_SEEK) {
        if (!flushing) {
            int rc = av_read_frame(format, packet.get());
            if (rc == AVERROR_EXIT || (rc < 0 && !decoder))
                break;  // out of time, or no video packet at all
            if (rc < 0) {
                flushing = true;
                // End of input: a null packet switches the decoder to draining, so it hands out
                // the frames it still holds.
                avcodec_send_packet(decoder.get(), nullptr);
            } else {
                if (packet->stream_index == index && !decoder) {
                    // Threads pay off only over a long run of frames to the time.
                    int64_t run = packet->pts == AV_NOPTS_VALUE ? 0 : target - packet->pts;
                    // With the first packet at pts 0 and a target of 225000 at 1/90000, the run is
                    // 2.5 s, so it is not short and 0 threads leaves the choice to libavcodec. A
                    // run under 1 s uses one thread. An explicit count wins either way.
                    bool shortRun = av_q2d(stream->time_base) * static_cast<double>(run) < SHORT_RUN_SECONDS;
                    decoder = OpenDecoder(stream, threads > 0 ? threads : shortRun ? 1 : 0);
                    if (!decoder) {
                        error = "cannot open the video decoder";
                        return false;
                    }
                }
                if (packet->stream_index == index) {
                    // Frames before the time that nothing refers to need no decoding.
                    bool early = packet->pts != AV_NOPTS_VALUE && packet->pts < target;
                    // Set again for every packet, so frames at or past the time are decoded in
                    // full.
                    decoder->skip_frame = early ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
                    avcodec_send_packet(decoder.get(), packet.get());
                }
                av_packet_unref(packet.get());
            }
        }
        if (!decoder)
            continue;
        int rc;
        while ((rc = avcodec_receive_frame(decoder.get(), frame.get())) == 0) {
            ++decoded;
            av_frame_unref(last.get());
            // last always holds the newest decoded frame, so reaching the cap or the end of input
            // still leaves something to convert.
            av_frame_move_ref(last.get(), frame.get());
            haveFrame = true;
            int64_t pts = last->best_effort_timestamp;
            // A frame without a timestamp is taken as it comes, since it cannot be compared with
            // the time.
            if (pts == AV_NOPTS_VALUE || pts >= target) {
                reached = true;
                break;
            }
        }
        if (flushing && rc != 0)
            break;  // drained: a time past the end keeps the last frame
    }
    if (!haveFrame) {
        error = "no frame could be decoded";
        return false;
    }
    if (!ToRgb(last.get(), width, height, picture)) {
        error = "cannot convert the picture";
        return false;
    }
    return true;
}

}  // namespace vorlix
