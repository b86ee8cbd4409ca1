// One update check: fetches the vendor's feed and compares its version with
// the running one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/http_transfer.h"

namespace vorlix {

// A feed larger than this is refused: the real one is a few hundred bytes.
constexpr int64_t MAX_FEED_SIZE = 1024 * 1024;

class CUpdateChecker {
public:
    CUpdateChecker(std::string productName, std::string currentVersion, std::string feedURL, int32_t automatic);

    // -1 when the feed could not be had, 1 when it names a newer version, 0 otherwise.
    int CheckForUpdate();
    // Downloads the feed into a temporary file and reads it. 0, or -1.
    int FetchFeed();
    // Reads the bytes of a downloaded feed. 0, or -1 when it is not a usable feed.
    int ReadFeed(std::string_view bytes);

    std::string m_strProductName;
    std::string m_strCurrentVersion;
    std::string m_strFeedVersion;
    std::string m_strDownloadURL;
    std::string m_strDescription;  // "\n" stands for each "\\n" of the feed
    int32_t m_nLevel = 0;
    std::string m_strFeedURL;
    int32_t m_bAutomatic;
    CancelFlag m_nCancel{0};  // 2 once the user cancelled
};

}  // namespace vorlix
