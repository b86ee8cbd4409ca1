/*
 * Turns an ENCODE_OPTIONS record into the encoder's argument vector and runs it through
 * CComponent::Execute. BuildCommandLine writes the global and input options first, then the video
 * and audio options (or -vn/-an), then the extra arguments, -y and the output, and last the
 * context options. ExtractFrame resets the options for a single-frame grab and calls Encode, which
 * makes the size even before BuildAndRun. The free ExtractFrame wraps this with the configured
 * encoder path and also requires the output file to exist.
 */
#include "components/encode_component.h"

#include <cstdio>
#include <sys/stat.h>

#include "components/command_line.h"
#include "components/component_paths.h"
#include "platform/c_format.h"

namespace vorlix {

namespace {

// options is taken by value, so forcing the quality below leaves m_options unchanged.
void AddVideoOptions(CCommandLine& line, ENCODE_OPTIONS options)
{
    if (!options.videoCodec.empty())
        line.AddOption("-vcodec", "%s", options.videoCodec.c_str());
    if (options.width > 0 && options.height > 0)
        line.AddOption("-s", "%dx%d", options.width, options.height);
    if (options.aspectNum > 0 && options.aspectDen > 0)
        line.AddOption("-aspect", "%d:%d", options.aspectNum, options.aspectDen);
    if (options.rateNum > 0 && options.rateDen > 0)
        line.AddOption("-r", "%d/%d", options.rateNum, options.rateDen);
    if (options.videoBitRate > 0)
        line.AddOption("-b:v", "%d", options.videoBitRate);
    // A forced quality always writes -q:v 0, while the default of -1 leaves the option out.
    if (options.videoFlags & ENCODE_FORCE_QUALITY)
        options.videoQuality = 0;
    if (options.videoQuality >= 0)
        line.AddOption("-q:v", "%d", options.videoQuality);
    if (options.frames > 0)
        line.AddOption("-vframes", "%d", options.frames);
    if (!options.videoPreset.empty())
        line.AddOption("-vpre", "%s", options.videoPreset.c_str());
    std::string chain = VideoFilterChain(options);
    if (!chain.empty())
        line.AddOption("-vf", "%s", chain.c_str());
}

void AddAudioOptions(CCommandLine& line, ENCODE_OPTIONS options)
{
    if (!options.audioCodec.empty())
        line.AddOption("-acodec", "%s", options.audioCodec.c_str());
    if (options.channels > 0)
        line.AddOption("-ac", "%d", options.channels);
    if (options.sampleRate > 0)
        line.AddOption("-ar", "%d", options.sampleRate);
    if (options.audioBitRate > 0)
        line.AddOption("-b:a", "%d", options.audioBitRate);
    // 256 is the field's default, so -vol is written only for a changed value.
    if (options.volume != 256)
        line.AddOption("-vol", "%d", options.volume);
    if (options.audioFlags & ENCODE_FORCE_QUALITY)
        options.audioQuality = 0;
    if (options.audioQuality >= 0)
        line.AddOption("-q:a", "%d", options.audioQuality);
    if (!options.audioPreset.empty())
        line.AddOption("-apre", "%s", options.audioPreset.c_str());
    std::string chain = AudioFilterChain(options);
    if (!chain.empty())
        line.AddOption("-af", "%s", chain.c_str());
}

}  // namespace

std::string VideoFilterChain(const ENCODE_OPTIONS& o)
{
    std::string chain;
    // Written only when all four crop values are positive; for example, 640x360 at 10,20 gives
    // "crop=640:360:10:20".
    if (o.cropX > 0 && o.cropY > 0 && o.cropWidth > 0 && o.cropHeight > 0)
        chain = "crop=" + std::to_string(o.cropWidth) + ":" + std::to_string(o.cropHeight) + ":" +
                std::to_string(o.cropX) + ":" + std::to_string(o.cropY);
    std::string picture = PictureFilterChain(o.rotate, o.hFlip, o.vFlip, o.gray, o.negate);
    // The comma goes only between a crop and picture filters; if only one is present, it stands
    // alone.
    if (!chain.empty() && !picture.empty())
        chain += ',';
    return chain + picture;
}

std::string AudioFilterChain(const ENCODE_OPTIONS& o)
{
    // 100 adds no filter, and 50 gives "volume=0.50", with two decimals from FormatC.
    if (o.volumePercent == 100)
        return {};
    return FormatC("volume=%.2f", o.volumePercent * 0.01);
}

int CEncodeComponent::Init(const std::string& path, int64_t callbackWnd)
{
    SetPath(path);
    m_hCallbackWnd = callbackWnd;
    return 0;
}

std::vector<std::string> CEncodeComponent::BuildCommandLine() const
{
    const ENCODE_OPTIONS& o = m_options;
    CCommandLine line;
    // A null name adds only the value, so the tool path becomes the first argument.
    line.AddOption(nullptr, "%s", m_strPath.c_str());
    if ((o.flags & ENCODE_FLAG_THREADS) && o.threads > 0)
        line.AddOption("-threads", "%d", o.threads);
    if (o.bufSize > 0)
        line.AddOption("-bufsize", "%d", o.bufSize);
    // This input rate is written ahead of -i, while rateNum/rateDen from AddVideoOptions come
    // after the inputs.
    if (o.inRateNum > 0 && o.inRateDen > 0)
        line.AddOption("-r", "%d/%d", o.inRateNum, o.inRateDen);
    if (!o.input.empty())
        line.AddOption("-i", "%s", o.input.c_str());
    if (!o.input2.empty()) {
        // The offset goes only ahead of the second -i, as h:mm:ss.mmm; for example, 1500 ms
        // becomes "0:00:01.500".
        if (o.input2Offset > 0)
            line.AddOption("-itsoffset", "%s", FormatTimeArg(o.input2Offset).c_str());
        line.AddOption("-i", "%s", o.input2.c_str());
    }
    // Both -map options are written together, and only when all four indices differ from their
    // default of -1.
    if (o.map1File >= 0 && o.map1Stream >= 0 && o.map2File >= 0 && o.map2Stream >= 0) {
        line.AddOption("-map", "%d:%d", o.map1File, o.map1Stream);
        line.AddOption("-map", "%d:%d", o.map2File, o.map2Stream);
    }
    if (o.start > 0)
        line.AddOption("-ss", "%s", FormatTimeArg(o.start).c_str());
    if (o.duration > 0)
        line.AddOption("-t", "%s", FormatTimeArg(o.duration).c_str());
    // maxSize is 64-bit, so it is cast to long long to match %lld.
    if (o.maxSize > 0)
        line.AddOption("-fs", "%lld", static_cast<long long>(o.maxSize));
    if (!o.target.empty())
        line.AddOption("-target", "%s", o.target.c_str());
    if (!o.format.empty())
        line.AddOption("-f", "%s", o.format.c_str());
    if (o.loop >= 0)
        line.AddOption("-loop", "%d", o.loop);
    if (o.videoFlags & ENCODE_NO_STREAM)
        line.AddArg("-vn");
    else
        AddVideoOptions(line, o);
    if (o.audioFlags & ENCODE_NO_STREAM)
        line.AddArg("-an");
    else
        AddAudioOptions(line, o);
    // The extra arguments, such as "-range ..." for cached media, follow the stream options and
    // come before -y and the output.
    line.AddArgs(o.extra);
    line.AddArg("-y");
    if (!o.output.empty())
        line.AddOption(nullptr, "%s", o.output.c_str());
    // A zero handle writes no -callbackwindow.
    if (m_hCallbackWnd)
        line.AddOption("-callbackwindow", "%lld", static_cast<long long>(m_hCallbackWnd));
    // The object's address is passed as a decimal number after -context.
    line.AddOption("-context", "%lld", static_cast<long long>(reinterpret_cast<intptr_t>(this)));
    return line.Args();
}

int CEncodeComponent::BuildAndRun(const StopFlag* stopFlag)
{
    int result = Execute(BuildCommandLine(), stopFlag);
    // A stop takes precedence over the exit status: the result is 1 even when Execute returned 0
    // or -1.
    return IsStopped(stopFlag) ? 1 : result;
}

int CEncodeComponent::Encode(const StopFlag* stopFlag)
{
    // Odd sizes drop by one, so 641x361 becomes 640x360; this changes m_options itself, so
    // BuildCommandLine sees the even values.
    if (m_options.width > 0 && (m_options.width & 1))
        --m_options.width;
    if (m_options.height > 0 && (m_options.height & 1))
        --m_options.height;
    return BuildAndRun(stopFlag);
}

int CEncodeComponent::ExtractFrame(const std::string& input, const std::string& output, int32_t timeMs,
                                   int32_t width, int32_t height, const std::string& format,
                                   const StopFlag* stopFlag, const std::vector<std::string>& extra)
{
    // All earlier options are cleared, so a previous encode through this object leaves nothing in
    // the line.
    m_options = ENCODE_OPTIONS();
    m_options.extra = extra;
    m_options.input = input;
    m_options.output = output;
    m_options.start = timeMs;
    m_options.format = format.empty() ? "image2" : format;
    // The size is set only when both values are positive; otherwise no -s is written.
    if (width > 0 && height > 0) {
        m_options.width = width;
        m_options.height = height;
    }
    m_options.frames = 1;
    return Encode(stopFlag);
}

int ExtractFrame(const std::string& input, const std::string& output, int32_t timeMs, int32_t width,
                 int32_t height, const std::string& format, const StopFlag* stopFlag, const std::vector<std::string>& extra,
                 IToolRunner* runner)
{
    CEncodeComponent encoder;
    encoder.Init(ComponentPaths().encoder, 0);
    encoder.m_pRunner = runner;
    int result = encoder.ExtractFrame(input, output, timeMs, width, height, format, stopFlag, extra);
    struct stat st;
    // An exit of 0 with no output file still becomes -1, while a stop (1) or failure (-1) passes
    // through unchanged.
    if (result == 0 && stat(output.c_str(), &st) != 0)
        return -1;
    return result;
}

}  // namespace vorlix
