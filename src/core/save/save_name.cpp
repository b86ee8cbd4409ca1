/*
 * Derives saved-copy names from untrusted URL and title text. SaveFileName prefers the URL's last
 * path segment, decoded once, else the title or file name. It drops an extension matching the
 * format, then cuts and sanitizes the result. NumberedFileName varies a name that is taken.
 */
#include "core/save/save_name.h"

#include <strings.h>

#include <cctype>

namespace vorlix {

std::string CutUtf8(const std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    size_t end = limit;
    // Steps back over continuation bytes so the cut lands before a lead byte: "aé" (61 C3 A9) with
    // limit 2 stops at 1 and yields "a".
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

std::string PercentDecode(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both hex digits must exist, so a trailing "%4" stays literal.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool EndsWithExtension(const std::string& title, const std::string& format)
{
    size_t dot = title.find_last_of('.');
    // A dot only at the start, as in ".mp4", is not an extension.
    if (dot == std::string::npos || dot == 0)
        return false;
    const char* ext = title.c_str() + dot + 1;
    return strcasecmp(ext, format.c_str()) == 0 || (format == "jpg" && strcasecmp(ext, "jpeg") == 0);
}

std::string SanitizeFileName(const std::string& name)
{
    std::string clean;
    for (char c : name)
        clean += (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '_' : c;
    for (size_t i = 0; i < clean.size() && clean[i] == '.'; ++i)
        clean[i] = '_';
    clean = CutUtf8(clean, SAVE_NAME_MAX_BYTES);
    return clean.empty() ? "file" : clean;
}

std::string UrlTitle(const std::string& url)
{
    size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return {};
    size_t pathStart = url.find('/', scheme + 3);
    size_t pathEnd = url.find_first_of("?#", scheme + 3);
    // pathEnd is npos when there is no query or fragment, so the test only fails when '?' or '#'
    // comes before the first slash.
    if (pathStart == std::string::npos || pathStart > pathEnd)
        return {};
    std::string path = url.substr(pathStart, pathEnd == std::string::npos ? std::string::npos : pathEnd - pathStart);
    return PercentDecode(path.substr(path.find_last_of('/') + 1));
}

std::string DisplayName(const CFoundFile& file)
{
    std::string name = UrlTitle(file.m_strUrl);
    return name.empty() ? file.FileName() : name;
}

std::string SaveFileName(const CFoundFile& file)
{
    return SaveFileName(file, file.m_strFormat);
}

std::string SaveFileName(const CFoundFile& file, const std::string& format)
{
    std::string title = UrlTitle(file.m_strUrl);
    if (title.empty())
        title = file.m_strTitle.empty() ? file.FileName() : file.m_strTitle;
    // Strips by the found file's own format even when another is asked for, so "clip.mp4" becomes
    // "clip.jpg".
    if (!file.m_strFormat.empty() && EndsWithExtension(title, file.m_strFormat))
        title.erase(title.find_last_of('.'));
    // The extension stays whole when a long title is cut; a copy of a body
    // kept in part never takes the name a whole copy would have.
    std::string extension = file.IsBodyComplete() ? "" : " (partial)";
    if (!format.empty())
        extension += '.' + SanitizeFileName(format);
    // For a complete body, a 300-byte title with ".mp4" is cut to 196 bytes, keeping the whole
    // name at 200.
    return SanitizeFileName(CutUtf8(title, SAVE_NAME_MAX_BYTES - extension.size())) + extension;
}

std::string NumberedFileName(const std::string& name, int n)
{
    if (n < 2)
        return name;
    size_t dot = name.find_last_of('.');
    // A name without an extension is numbered at its end: "clip.mp4" with 3 gives "clip (3).mp4",
    // and ".bashrc" with 2 gives ".bashrc (2)".
    if (dot == std::string::npos || dot == 0)
        dot = name.size();
    return name.substr(0, dot) + " (" + std::to_string(n) + ")" + name.substr(dot);
}

}  // namespace vorlix
