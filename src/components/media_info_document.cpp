/*
 * Reads the probe tool's XML report into a CMediaInfo and runs the probe. Parse takes the
 * MediaInfo/File element, copies its attributes, adds one CStreamInfo for each Stream child and
 * fills the metadata when a MetaData element is present. Load resets the info and calls
 * CProbeComponent::Probe with the configured probe path and the given runner, reducing its result
 * to 0 or -1.
 */
#include "components/media_info_document.h"

#include <cstdio>
#include <memory>
#include <pugixml.hpp>
#include <sys/stat.h>

#include "components/component_paths.h"
#include "components/probe_component.h"

namespace vorlix {

namespace {

// "%dx%d" or "%d/%d" into two numbers; a partial match sets the first only.
void ScanPair(const char* text, const char* format, int32_t& first, int32_t& second)
{
    // Zeros are written back even for an empty string, so the fields' previous values are always
    // replaced.
    int a = 0, b = 0;
    if (*text)
        std::sscanf(text, format, &a, &b);
    first = a;
    second = b;
}

void ReadStream(const pugi::xml_node& node, CStreamInfo& stream)
{
    // Each numeric attribute falls back to the field's current value when it is missing or
    // unreadable, while Format becomes empty when absent.
    stream.m_nType = node.attribute("Type").as_int(stream.m_nType);
    stream.m_dwFlags = node.attribute("Flags").as_uint(stream.m_dwFlags);
    stream.m_strFormat = node.attribute("Format").as_string("");
    stream.m_nStartTime = node.attribute("StartTime").as_llong(stream.m_nStartTime);
    stream.m_nDuration = node.attribute("Duration").as_llong(stream.m_nDuration);
    stream.m_nFrames = node.attribute("Frames").as_llong(stream.m_nFrames);
    stream.m_nBitRate = node.attribute("BitRate").as_int(stream.m_nBitRate);
    // Resolution, aspect and frame rate are read only for video streams, and channels and sample
    // rate only for audio; other types keep those fields unchanged.
    if (stream.m_nType == STREAM_VIDEO) {
        ScanPair(node.attribute("Resolution").as_string(""), "%dx%d", stream.m_nWidth, stream.m_nHeight);
        ScanPair(node.attribute("Aspect").as_string(""), "%d/%d", stream.m_nAspectNum, stream.m_nAspectDen);
        ScanPair(node.attribute("FrameRate").as_string(""), "%d/%d", stream.m_nFrameRateNum,
                 stream.m_nFrameRateDen);
    } else if (stream.m_nType == STREAM_AUDIO) {
        stream.m_nChannels = node.attribute("Channels").as_int(stream.m_nChannels);
        stream.m_nSampleRate = node.attribute("SampleRate").as_int(stream.m_nSampleRate);
    }
}

void ReadMetaData(const pugi::xml_node& node, CMediaMetaData& meta)
{
    meta.m_nYear = node.attribute("Year").as_uint(meta.m_nYear);
    meta.m_nTrack = node.attribute("Track").as_uint(meta.m_nTrack);
    // Each child element name is paired with the field it fills, so the loop below handles all six
    // texts the same way.
    const std::pair<const char*, std::string*> texts[] = {
        {"Title", &meta.m_strTitle},   {"Author", &meta.m_strAuthor}, {"Copyright", &meta.m_strCopyright},
        {"Comment", &meta.m_strComment}, {"Album", &meta.m_strAlbum},   {"Genre", &meta.m_strGenre},
    };
    for (const auto& [name, target] : texts) {
        pugi::xml_node child = node.child(name);
        // Only children that are present overwrite a field; an element with no text sets it to an
        // empty string.
        if (child)
            *target = child.text().get();
    }
}

}  // namespace

int Parse(CMediaInfo& info, const std::string& documentPath)
{
    struct stat st;
    // A missing file fails before pugixml is used, so -1 covers no path, no file, unreadable XML
    // and no File element alike.
    if (documentPath.empty() || stat(documentPath.c_str(), &st) != 0)
        return -1;
    pugi::xml_document document;
    if (!document.load_file(documentPath.c_str()))
        return -1;
    pugi::xml_node file = document.child("MediaInfo").child("File");
    if (!file)
        return -1;

    // As for streams, absent numeric attributes keep the values info already holds.
    info.m_nType = file.attribute("Type").as_int(info.m_nType);
    info.m_dwFlags = file.attribute("Flags").as_uint(info.m_dwFlags);
    info.m_strFormat = file.attribute("Format").as_string("");
    info.m_nSize = file.attribute("Size").as_llong(info.m_nSize);
    info.m_nStartTime = file.attribute("StartTime").as_llong(info.m_nStartTime);
    info.m_nDuration = file.attribute("Duration").as_llong(info.m_nDuration);
    info.m_nBitRate = file.attribute("BitRate").as_int(info.m_nBitRate);
    // The Streams attribute is stored as given and is not compared with the number of Stream
    // children read below.
    info.m_nStreams = file.attribute("Streams").as_int(info.m_nStreams);

    // Streams are appended to whatever info.m_streams already holds, which is why Load resets info
    // before probing.
    for (pugi::xml_node node : file.child("Streams").children("Stream")) {
        auto stream = std::make_unique<CStreamInfo>();
        ReadStream(node, *stream);
        info.m_streams.push_back(std::move(stream));
    }
    pugi::xml_node meta = file.child("MetaData");
    if (meta)
        ReadMetaData(meta, info.m_meta);
    return 0;
}

int Load(CMediaInfo& info, const std::string& path, const StopFlag* stopFlag, const std::vector<std::string>& extra,
         IToolRunner* runner)
{
    // Resetting first means the fallbacks in Parse start from reset values rather than from a
    // previous file's.
    info.Reset();
    CProbeComponent probe;
    probe.SetPath(ComponentPaths().probe);
    probe.m_pRunner = runner;
    // Any nonzero result from Probe, including a stop, becomes -1.
    return probe.Probe(path, info, stopFlag, extra) == 0 ? 0 : -1;
}

}  // namespace vorlix
