/*
 * Writes found files out as CSV, HTML or JSON Lines. CSV and HTML both walk the kColumns table,
 * where each column has a heading, a function that renders the file's value as text, and a flag
 * for text that came from the cache or the file system. JSON Lines builds one object per file in
 * JsonRow and adds optional members only when their values are known. Head, Row and Tail are const
 * and independent of each other, so a caller can stream them as files are found or let Document
 * join them. Untrusted text goes through ReadableText and then CSV quoting or HTML escaping; JSON
 * uses AppendJsonString.
 */
#include "core/export/list_export.h"

#include <ctime>

#include "core/export/text_escape.h"
#include "core/save/save_name.h"
#include "imaging/png_encoder.h"

namespace vorlix {

namespace {

// Any value the switch does not name also falls through to "plain"; JsonRow only asks for
// non-Plain kinds.
const char* ContainerName(ContainerKind kind)
{
    switch (kind) {
    case ContainerKind::ChromiumSimple: return "chromium-simple";
    case ContainerKind::ChromiumBlock: return "chromium-block";
    case ContainerKind::FirefoxCache2: return "firefox-cache2";
    case ContainerKind::Plain: break;
    }
    return "plain";
}

// The list's File Name: the title once the details are read, before that
// the name the file had on the web.
std::string ShownName(const CFoundFile& file)
{
    return file.m_strTitle.empty() ? DisplayName(file) : file.m_strTitle;
}

std::string Resolution(const CFoundFile& file)
{
    // An unknown dimension (zero or negative) leaves the cell empty rather than showing "0 x 0".
    if (file.m_nWidth <= 0 || file.m_nHeight <= 0)
        return {};
    return std::to_string(file.m_nWidth) + " x " + std::to_string(file.m_nHeight);
}

std::string Duration(const CFoundFile& file)
{
    const int64_t duration = file.m_mediaInfo.m_nDuration;
    // A duration of zero or less counts as unknown and gives an empty cell.
    return duration > 0 ? FormatTimeUs(duration, false, false, false) : std::string();
}

std::string Size(const CFoundFile& file)
{
    // A negative size means unknown and gives an empty cell.
    return file.m_nSize >= 0 ? std::to_string(file.m_nSize) : std::string();
}

// Local time, to the second.
std::string Date(const CFoundFile& file)
{
    // The buffer starts empty, so a failed localtime_r yields an empty cell; "YYYY-MM-DD HH:MM:SS"
    // needs 20 of the 32 bytes.
    char text[32] = "";
    const time_t modified = static_cast<time_t>(file.m_timeModified);
    struct tm local;
    if (localtime_r(&modified, &local))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// A body the cache kept in part: "no", with the bytes it kept and, when the
// response said, the whole body's size.
std::string Complete(const CFoundFile& file)
{
    return file.IsBodyComplete() ? "yes" : "no";
}

std::string StoredSize(const CFoundFile& file)
{
    // Stored and full-size cells stay empty for complete bodies, so only partial bodies show
    // numbers; FullSize is also empty when the size is unknown (-1).
    return file.IsBodyComplete() ? std::string() : std::to_string(file.m_nStoredTotal);
}

std::string FullSize(const CFoundFile& file)
{
    return file.IsBodyComplete() || file.m_nFullSize < 0 ? std::string() : std::to_string(file.m_nFullSize);
}

// One list column. value renders a file's field as text, and heading is fixed text that needs no
// escaping.
struct COLUMN {
    const char* heading;
    std::string (*value)(const CFoundFile&);
    bool untrusted;  // text from the cache or the file system
};

// CSV and HTML show the columns in this order, with HTML's optional thumbnail column first. Adding
// an entry here changes both formats; JSON Lines is built separately.
const COLUMN kColumns[] = {
    {"File Name", ShownName, true},
    {"Format", [](const CFoundFile& file) { return file.m_strFormat; }, true},
    {"Resolution", Resolution, false},
    {"Duration", Duration, false},
    {"Size (bytes)", Size, false},
    {"Date", Date, false},
    {"URL", [](const CFoundFile& file) { return file.m_strUrl; }, true},
    {"Content Type", [](const CFoundFile& file) { return file.m_strContentType; }, true},
    {"Cache File", [](const CFoundFile& file) { return file.m_strPath; }, true},
    {"Complete", Complete, false},
    {"Stored (bytes)", StoredSize, false},
    {"Full Size (bytes)", FullSize, false},
};

// RFC 4180: a field holding a quote, comma or line break is quoted, its
// quotes doubled. Untrusted text that a spreadsheet would take for a formula
// gets a leading apostrophe.
std::string CsvField(const std::string& value, bool untrusted)
{
    // The apostrophe check runs on the already readable text, so "=SUM(A1)" becomes "'=SUM(A1)".
    // Trusted columns are neither converted nor prefixed.
    std::string text = untrusted ? ReadableText(value) : value;
    if (untrusted && !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@'))
        text.insert(0, 1, '\'');
    // Example: a"b,c becomes "a""b,c".
    if (text.find_first_of("\",\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
}

std::string HtmlText(const std::string& value)
{
    std::string out;
    // Quotes are escaped as well, so the text is also usable inside an attribute value.
    for (char c : ReadableText(value)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Base64(const std::vector<uint8_t>& bytes)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Every 3 input bytes become 4 characters, with a partial group rounded up: 5 bytes need 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        // Missing bytes count as zero. A final lone byte 0x4D gives group 0x4D0000, written as
        // "TQ==".
        const uint32_t group = bytes[i] << 16 | (left > 1 ? bytes[i + 1] << 8 : 0) | (left > 2 ? bytes[i + 2] : 0);
        out += kDigits[group >> 18 & 63];
        out += kDigits[group >> 12 & 63];
        out += left > 1 ? kDigits[group >> 6 & 63] : '=';
        out += left > 2 ? kDigits[group & 63] : '=';
    }
    return out;
}

std::string ThumbnailCell(const CFoundFile& file)
{
    // A window's list keeps its thumbnails compact.
    CImage unpacked;
    // The full thumbnail is used when it is valid; otherwise the compact one is decoded into
    // unpacked. If decoding fails, the invalid full image is passed on.
    const CImage& thumbnail =
        !file.m_thumbnail.IsValid() && file.m_compactThumbnail.Decode(unpacked) ? unpacked : file.m_thumbnail;
    std::vector<uint8_t> png;
    // An image that cannot be encoded still gets an empty cell, so the row keeps the same number
    // of cells as the heading.
    if (!EncodePng(thumbnail, png))
        return "<td></td>";
    return "<td><img alt=\"\" width=\"" + std::to_string(thumbnail.Width()) + "\" height=\"" +
           std::to_string(thumbnail.Height()) + "\" src=\"data:image/png;base64," + Base64(png) + "\"></td>";
}

// The codec of the first stream of a kind, as the probe named it.
void AppendCodec(std::string& line, const char* member, const std::vector<CStreamInfo*>& streams)
{
    // Only the first stream of each kind is reported, and the member is left out when there is no
    // stream or it has no format name.
    if (streams.empty() || streams.front()->m_strFormat.empty())
        return;
    line += std::string(",\"") + member + "\":";
    AppendJsonString(line, streams.front()->m_strFormat);
}

// One object per line, the members `vorlix scan --json` has always written
// first; the details only once they are known.
std::string JsonRow(const CFoundFile& file)
{
    // path, name, category, format, size and modified are written in every row, in this order.
    std::string line = "{\"path\":";
    AppendJsonString(line, file.m_strPath);
    line += ",\"name\":";
    AppendJsonString(line, ShownName(file));
    line += ",\"category\":\"";
    line += CategoryName(file.m_nCategory);
    line += "\",\"format\":";
    AppendJsonString(line, file.m_strFormat);
    line += ",\"size\":" + std::to_string(file.m_nSize);
    line += ",\"modified\":" + std::to_string(file.m_timeModified);
    if (!file.m_strUrl.empty()) {
        line += ",\"url\":";
        AppendJsonString(line, file.m_strUrl);
    }
    if (!file.m_strContentType.empty()) {
        line += ",\"content_type\":";
        AppendJsonString(line, file.m_strContentType);
    }
    // The container member appears only for cache entries, not for plain files.
    if (file.m_container != ContainerKind::Plain)
        line += std::string(",\"container\":\"") + ContainerName(file.m_container) + "\"";
    // A body the cache kept only in part says so; whole bodies add nothing.
    if (!file.IsBodyComplete()) {
        line += ",\"complete\":false,\"stored_size\":" + std::to_string(file.m_nStoredTotal);
        if (file.m_nFullSize >= 0)
            line += ",\"full_size\":" + std::to_string(file.m_nFullSize);
    }
    if (file.m_nWidth > 0 && file.m_nHeight > 0)
        line += ",\"width\":" + std::to_string(file.m_nWidth) + ",\"height\":" + std::to_string(file.m_nHeight);
    // Duration is written only once the details are read and only for video or audio, so an unread
    // zero never appears as a real length.
    if ((file.m_wState & STATE_INFO_DONE) &&
        (file.m_nCategory == CATEGORY_VIDEO || file.m_nCategory == CATEGORY_AUDIO))
        line += ",\"duration_ms\":" + std::to_string(file.m_mediaInfo.GetDurationMs());
    AppendCodec(line, "video_codec", file.m_mediaInfo.m_videoStreams);
    AppendCodec(line, "audio_codec", file.m_mediaInfo.m_audioStreams);
    // The dimensions come from whichever thumbnail form is held, preferring the full one.
    if (file.HasThumbnail()) {
        const bool plain = file.m_thumbnail.IsValid();
        line += ",\"thumbnail\":{\"width\":" +
                std::to_string(plain ? file.m_thumbnail.Width() : file.m_compactThumbnail.Width()) + ",\"height\":" +
                std::to_string(plain ? file.m_thumbnail.Height() : file.m_compactThumbnail.Height()) + "}";
    }
    return line + "}\n";
}

}  // namespace

// Unknown category values map to "none".
const char* CategoryName(int32_t category)
{
    switch (category) {
    case CATEGORY_IMAGE: return "image";
    case CATEGORY_VIDEO: return "video";
    case CATEGORY_AUDIO: return "audio";
    case CATEGORY_FLASH: return "flash";
    }
    return "none";
}

CListWriter::CListWriter(ListFormat format, bool thumbnails) : m_format(format), m_bThumbnails(thumbnails) {}

std::string CListWriter::Head() const
{
    std::string head;
    switch (m_format) {
    case ListFormat::Csv:
        // Headings are fixed text marked trusted; none of them holds a quote, comma or line break,
        // so all are written unquoted.
        for (const COLUMN& column : kColumns)
            head += (head.empty() ? "" : ",") + CsvField(column.heading, false);
        return head + "\r\n";
    case ListFormat::Html:
        // Nothing in the page may load or run anything: only the embedded pictures.
        head = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
               "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; "
               "style-src 'unsafe-inline'\">\n<title>Media files</title>\n<style>"
               "table{border-collapse:collapse;font:13px sans-serif}"
               "th,td{border:1px solid #ccc;padding:2px 6px;text-align:left;vertical-align:top}"
               "td{overflow-wrap:anywhere}</style></head>\n<body>\n<table>\n<thead><tr>";
        // The thumbnail heading depends on m_bThumbnails, just as ThumbnailCell does in Row, so
        // headings and cells stay aligned.
        if (m_bThumbnails)
            head += "<th>Thumbnail</th>";
        for (const COLUMN& column : kColumns)
            head += std::string("<th>") + column.heading + "</th>";
        return head + "</tr></thead>\n<tbody>\n";
    // JSON Lines has no head; every line stands on its own.
    case ListFormat::JsonLines:
        break;
    }
    return head;
}

std::string CListWriter::Row(const CFoundFile& file) const
{
    std::string row;
    switch (m_format) {
    case ListFormat::Csv:
        for (const COLUMN& column : kColumns)
            row += (row.empty() ? "" : ",") + CsvField(column.value(file), column.untrusted);
        return row + "\r\n";
    case ListFormat::Html:
        row = "<tr>";
        if (m_bThumbnails)
            row += ThumbnailCell(file);
        for (const COLUMN& column : kColumns)
            row += "<td>" + HtmlText(column.value(file)) + "</td>";
        return row + "</tr>\n";
    case ListFormat::JsonLines:
        return JsonRow(file);
    }
    return row;
}

std::string CListWriter::Tail() const
{
    // Only HTML has elements to close; the other formats end with their last row.
    return m_format == ListFormat::Html ? "</tbody>\n</table>\n</body></html>\n" : "";
}

std::string CListWriter::Document(const std::vector<const CFoundFile*>& files) const
{
    // The result matches what streaming Head, each Row and Tail would produce. Every pointer in
    // files must be non-null.
    std::string document = Head();
    for (const CFoundFile* file : files)
        document += Row(*file);
    return document + Tail();
}

}  // namespace vorlix
