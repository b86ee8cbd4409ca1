/*
 * Builds a "MediaInfo" XML tree from an opened libavformat context: a File element with
 * container-level figures, one Stream element per stream, and a MetaData element of tags. Every
 * time is written in microseconds, and missing or unknown values become 0 rather than being left
 * out, except for video-only attributes, which are skipped when the values are unusable.
 */
#include "media_document_writer.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/rational.h>
}

namespace vorlix {

namespace {

// A tag value is cut at this many bytes.
constexpr size_t MAX_TAG_LENGTH = 1024;

// Keeps 64-bit bit rates within the int32 attribute range; a value above INT32_MAX is written as
// INT32_MAX.
int32_t ClampInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// An unset timestamp or an unusable time base yields 0; for example 90000 in time base 1/90000
// becomes 1000000 microseconds.
int64_t ToMicroseconds(int64_t value, AVRational timeBase)
{
    if (value == AV_NOPTS_VALUE || timeBase.num <= 0 || timeBase.den <= 0)
        return 0;
    return av_rescale_q(value, timeBase, AV_TIME_BASE_Q);
}

int32_t StreamType(const AVStream* stream)
{
    // A cover picture is no video: the file stays audio.
    if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC)
        return 3;
    // Codes used in the document: 1 video, 2 audio, 4 subtitle, 3 anything else, including
    // attached pictures.
    switch (stream->codecpar->codec_type) {
    case AVMEDIA_TYPE_VIDEO: return 1;
    case AVMEDIA_TYPE_AUDIO: return 2;
    case AVMEDIA_TYPE_SUBTITLE: return 4;
    default: return 3;
    }
}

// Joins two numbers, such as 1920 "x" 1080 or 30000 "/" 1001.
std::string Pair(int64_t a, const char* separator, int64_t b)
{
    return std::to_string(a) + separator + std::to_string(b);
}

void WriteVideo(const AVStream* stream, pugi::xml_node node)
{
    const AVCodecParameters* par = stream->codecpar;
    // Without both dimensions no video attributes are written at all.
    if (par->width <= 0 || par->height <= 0)
        return;
    node.append_attribute("Resolution") = Pair(par->width, "x", par->height).c_str();
    // The stream's sample aspect wins over the codec's, and square pixels are assumed when neither
    // is set.
    AVRational sar = stream->sample_aspect_ratio;
    if (sar.num <= 0 || sar.den <= 0)
        sar = par->sample_aspect_ratio;
    if (sar.num <= 0 || sar.den <= 0)
        sar = {1, 1};
    int num = 0, den = 0;
    // The display aspect is width×sar.num over height×sar.den, reduced with terms kept within
    // 2^20: 720×576 with 16/15 gives 11520/8640, which reduces to 4/3.
    av_reduce(&num, &den, static_cast<int64_t>(par->width) * sar.num, static_cast<int64_t>(par->height) * sar.den,
              1 << 20);
    node.append_attribute("Aspect") = Pair(num, "/", den).c_str();
    // The average frame rate is preferred; the base rate is used when the average is unset, and no
    // attribute is written when both are unusable.
    AVRational rate = stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0 ? stream->avg_frame_rate
                                                                                        : stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0)
        node.append_attribute("FrameRate") = Pair(rate.num, "/", rate.den).c_str();
}

void WriteStream(const AVStream* stream, pugi::xml_node node)
{
    const AVCodecParameters* par = stream->codecpar;
    int32_t type = StreamType(stream);
    node.append_attribute("Type") = type;
    // Flags is 1 only for a stream marked as the default.
    node.append_attribute("Flags") = (stream->disposition & AV_DISPOSITION_DEFAULT) ? 1 : 0;
    node.append_attribute("Format") = avcodec_get_name(par->codec_id);
    node.append_attribute("StartTime") = static_cast<long long>(ToMicroseconds(stream->start_time, stream->time_base));
    node.append_attribute("Duration") = static_cast<long long>(ToMicroseconds(stream->duration, stream->time_base));
    // A negative frame count is written as 0.
    node.append_attribute("Frames") = static_cast<long long>(std::max<int64_t>(stream->nb_frames, 0));
    node.append_attribute("BitRate") = ClampInt32(par->bit_rate);
    if (type == 1) {
        WriteVideo(stream, node);
    } else if (type == 2) {
        node.append_attribute("Channels") = par->ch_layout.nb_channels;
        node.append_attribute("SampleRate") = par->sample_rate;
    }
}

// The first value of the tag in the file's or any stream's tags.
const char* FindTag(const AVFormatContext* format, const char* key)
{
    // File-level tags take precedence; otherwise streams are searched in order and the first match
    // wins.
    if (const AVDictionaryEntry* e = av_dict_get(format->metadata, key, nullptr, 0))
        return e->value;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (const AVDictionaryEntry* e = av_dict_get(format->streams[i]->metadata, key, nullptr, 0))
            return e->value;
    }
    return nullptr;
}

// Tags are the file's text: keep it short and free of characters XML forbids.
std::string CleanText(const char* text)
{
    std::string clean;
    // Control characters other than tab, newline and carriage return become spaces, and copying
    // stops at MAX_TAG_LENGTH bytes.
    for (const char* p = text; *p && clean.size() < MAX_TAG_LENGTH; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        clean += c < 0x20 && c != '\t' && c != '\n' && c != '\r' ? ' ' : static_cast<char>(c);
    }
    return clean;
}

void WriteMetaData(const AVFormatContext* format, pugi::xml_node node)
{
    const char* year = FindTag(format, "date");
    if (!year)
        year = FindTag(format, "year");
    // strtoul reads only the leading digits, so a date of "2004-05-01" gives 2004 and a track of
    // "3/12" gives 3; no tag gives 0.
    node.append_attribute("Year") = year ? static_cast<unsigned>(std::strtoul(year, nullptr, 10)) : 0u;
    const char* track = FindTag(format, "track");
    node.append_attribute("Track") = track ? static_cast<unsigned>(std::strtoul(track, nullptr, 10)) : 0u;
    struct TEXT_TAG {
        const char* element;
        const char* key;
        const char* otherKey;
    };
    const TEXT_TAG texts[] = {
        {"Title", "title", nullptr},         {"Author", "artist", "author"}, {"Copyright", "copyright", nullptr},
        {"Comment", "comment", nullptr},     {"Album", "album", nullptr},    {"Genre", "genre", nullptr},
    };
    // Author falls back to the "author" key when there is no "artist"; an element is added only
    // when a value is found.
    for (const auto& [element, key, otherKey] : texts) {
        const char* value = FindTag(format, key);
        if (!value && otherKey)
            value = FindTag(format, otherKey);
        if (value)
            node.append_child(element).text() = CleanText(value).c_str();
    }
}

}  // namespace

void WriteMediaDocument(const AVFormatContext* format, int64_t size, pugi::xml_document& document)
{
    pugi::xml_node file = document.append_child("MediaInfo").append_child("File");
    bool video = false, audio = false;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        int32_t type = StreamType(format->streams[i]);
        video |= type == 1;
        audio |= type == 2;
    }
    // Any video stream makes the file video, otherwise any audio stream makes it audio; a cover
    // picture counts as type 3, so a song with artwork stays 2.
    file.append_attribute("Type") = video ? 1 : audio ? 2 : 0;
    file.append_attribute("Flags") = 0;
    file.append_attribute("Format") = format->iformat->name;
    file.append_attribute("Size") = static_cast<long long>(size);
    // The container's start and duration are already in AV_TIME_BASE units, which are
    // microseconds, so only the unset value needs mapping to 0.
    file.append_attribute("StartTime") =
        static_cast<long long>(format->start_time == AV_NOPTS_VALUE ? 0 : format->start_time);
    file.append_attribute("Duration") =
        static_cast<long long>(format->duration == AV_NOPTS_VALUE ? 0 : format->duration);
    file.append_attribute("BitRate") = ClampInt32(format->bit_rate);
    // Counts every stream, attached pictures and subtitles included.
    file.append_attribute("Streams") = format->nb_streams;
    pugi::xml_node streams = file.append_child("Streams");
    for (unsigned i = 0; i < format->nb_streams; ++i)
        WriteStream(format->streams[i], streams.append_child("Stream"));
    WriteMetaData(format, file.append_child("MetaData"));
}

}  // namespace vorlix
