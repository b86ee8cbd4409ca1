#include "core/export/text_escape.h"

#include <cstdint>
#include <cstdio>

namespace vorlix {

namespace {

// TerminalText, with invalid UTF-8 kept as it is or made U+FFFD.
std::string EscapedControls(std::string_view text, bool replaceInvalid)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<uint8_t>(text[i]);
        char escape[8];
        // C0 controls and DEL become, for example, "\x1b" for ESC.
        if (byte < 0x20 || byte == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            out += escape;
        } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<uint8_t>(text[i + 1]) >= 0x80 &&
                   static_cast<uint8_t>(text[i + 1]) <= 0x9F) {
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<uint8_t>(text[++i]));
            out += escape;
        } else if (size_t length = replaceInvalid ? Utf8SequenceLength(text, i) : 1; length == 0) {
            out += "\xEF\xBF\xBD";
        } else {
            out.append(text.substr(i, length));
            i += length - 1;
        }
    }
    return out;
}

}  // namespace

size_t Utf8SequenceLength(std::string_view text, size_t pos)
{
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    // The caller must keep pos below text.size().
    uint8_t lead = byte(pos);
    size_t length;
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (lead < 0x80)
        return 1;
    // Lead bytes C0 and C1 (overlong two-byte forms), continuation bytes 80 to BF used as leads,
    // and F5 and above all fall to the final else and return 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 the second byte must be A0 to BF; after ED it must be 80 to 9F, which excludes
        // the surrogates D800 to DFFF.
        if (lead == 0xE0)
            low = 0xA0;  // overlong
        if (lead == 0xED)
            high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;  // overlong
        if (lead == 0xF4)
            high = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid.
    if (pos + length > text.size())
        return 0;
    if (byte(pos + 1) < low || byte(pos + 1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(pos + i) < 0x80 || byte(pos + i) > 0xBF)
            return 0;
    return length;
}

void AppendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    size_t pos = 0;
    while (pos < text.size()) {
        char c = text[pos];
        char escape[8];
        size_t length = Utf8SequenceLength(text, pos);
        if (length == 0) {
            std::snprintf(escape, sizeof escape, "\\udc%02x", static_cast<uint8_t>(c));
            out += escape;
            ++pos;
            continue;
        }
        // Valid multi-byte UTF-8 is copied raw, since JSON allows it inside strings.
        if (length > 1) {
            out.append(text.substr(pos, length));
            pos += length;
            continue;
        }
        ++pos;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (static_cast<uint8_t>(c) < 0x20) {
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<uint8_t>(c));
                out += escape;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

std::string JsonStringArray(const std::vector<std::string>& items)
{
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i)
            out += ',';
        AppendJsonString(out, items[i]);
    }
    return out + "]";
}

std::string TerminalText(std::string_view text)
{
    return EscapedControls(text, false);
}

std::string ReadableText(std::string_view text)
{
    return EscapedControls(text, true);
}

}  // namespace vorlix
