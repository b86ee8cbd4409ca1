/*
 * Fetches the update feed into a temporary file, with the download stopped one byte past
 * MAX_FEED_SIZE, then reads it back under the same cap and parses it as XML. ReadFeed checks the
 * Updates/Application element, its Version attribute and its URL child. It refuses text that is
 * not well-formed UTF-8 and any download address that is not http(s). CheckForUpdate runs
 * FetchFeed first and only then compares the stored feed version with the running one.
 */
#include "net/update_checker.h"

#include <fstream>
#include <optional>
#include <pugixml.hpp>

#include "net/http_downloader.h"
#include "net/update_rules.h"
#include "platform/temp_file.h"

namespace vorlix {

namespace {

// Well-formed UTF-8 without control characters other than line breaks and tabs.
bool IsCleanText(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 && c != '\n' && c != '\r' && c != '\t')
                return false;
            ++i;
            continue;
        }
        // Bytes 0x80 to 0xC1 are continuations or overlong two-byte leads, so they get length 0
        // and fail; a sequence cut short by the string's end fails too.
        const int length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
        if (length == 0 || i + static_cast<size_t>(length) > text.size())
            return false;
        // Keeps the lead byte's payload bits: for C3 A9 the mask is 0x1F, giving 3, then (3 << 6)
        // | 0x29 = 0xE9.
        uint32_t code = c & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code point for each length rejects overlong forms: E0 80 80 decodes to 0,
        // which is below 0x800.
        static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += static_cast<size_t>(length);
    }
    return true;
}

bool IsWebAddress(const std::string& url)
{
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

std::string WithLineBreaks(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A trailing lone backslash is copied as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            result += '\n';
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

// The file's bytes, or nothing when it cannot be read or is over the limit.
std::optional<std::string> ReadSmallFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reading one byte past the limit lets gcount show an oversized file.
    std::string bytes(static_cast<size_t>(MAX_FEED_SIZE) + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad() || in.gcount() > MAX_FEED_SIZE)
        return std::nullopt;
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

}  // namespace

CUpdateChecker::CUpdateChecker(std::string productName, std::string currentVersion, std::string feedURL,
                               int32_t automatic)
    : m_strProductName(std::move(productName)),
      m_strCurrentVersion(std::move(currentVersion)),
      m_strFeedURL(std::move(feedURL)),
      m_bAutomatic(automatic)
{
}

int CUpdateChecker::CheckForUpdate()
{
    if (FetchFeed() != 0)
        return -1;
    return CompareVersions(m_strFeedVersion, m_strCurrentVersion) > 0 ? 1 : 0;
}

int CUpdateChecker::FetchFeed()
{
    CTempFile file;
    if (file.Path().empty())
        return -1;
    CHttpDownloader downloader;
    // Another thread setting m_nCancel ends the download through this shared flag.
    downloader.m_pCancel = &m_nCancel;
    // One byte past the limit is enough to know the feed is too large.
    downloader.m_llExpectedLength = MAX_FEED_SIZE + 1;
    if (downloader.Download(m_strFeedURL, file.Path(), 0) != HTTP_OK)
        return -1;
    const std::optional<std::string> document = ReadSmallFile(file.Path());
    return document ? ReadFeed(*document) : -1;
}

int CUpdateChecker::ReadFeed(std::string_view bytes)
{
    pugi::xml_document document;
    if (!document.load_buffer(bytes.data(), bytes.size()))
        return -1;
    // A missing Updates node yields an empty node whose children are empty too, so testing
    // application covers both cases.
    const pugi::xml_node application = document.child("Updates").child("Application");
    const pugi::xml_attribute version = application.attribute("Version");
    const pugi::xml_node url = application.child("URL");
    if (!application || !version || !*version.value() || !url)
        return -1;
    const std::string feedVersion = version.value();
    const std::string downloadURL = url.text().get();
    const std::string description = WithLineBreaks(application.child("Description").text().get());
    // Text that is not clean UTF-8 means the feed's encoding is not what it says;
    // a download address must be a web page.
    if (!IsCleanText(feedVersion) || !IsCleanText(downloadURL) || !IsCleanText(description) ||
        (!downloadURL.empty() && !IsWebAddress(downloadURL)))
        return -1;
    // These are assigned only after every check passes, so a rejected feed leaves the earlier
    // values in place.
    m_strFeedVersion = feedVersion;
    m_strDownloadURL = downloadURL;
    m_strDescription = description;
    // A missing or non-numeric Level keeps the current value.
    m_nLevel = application.attribute("Level").as_int(m_nLevel);
    return 0;
}

}  // namespace vorlix
