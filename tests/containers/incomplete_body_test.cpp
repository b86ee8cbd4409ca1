// Bodies a browser kept only in part: the whole length comes from the stored
// response headers, and a record says when its stored bytes fall short of it
// or lie past a gap.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/containers/http_headers.h"
#include "core/identify/identify_cache_file.h"
#include "test_files.h"

namespace vorlix {
namespace {

using namespace std::string_literals;

const std::string kBrowsers = std::string(VORLIX_FIXTURES) + "/browsers";
const std::string kClipUrl = "http://127.0.0.1:8391/media/clip.webm";

TEST(ResponseHeaders, NameTheWholeBodyLength)
{
    struct Case {
        const char* what;
        std::string headers;
        int64_t fullSize;
    };
    const Case cases[] = {
        {"whole response", "HTTP/1.1 200 OK\r\nContent-Length: 3868\r\n", 3868},
        {"range response names the total", "HTTP/1.1 206\r\nContent-Length: 1000\r\nContent-Range: bytes 0-999/5000\r\n",
         5000},
        {"range header before the length", "HTTP/1.1 206\0content-range: bytes 4000-4999/5000\0Content-Length: 1000\0"s,
         5000},
        {"total not known", "HTTP/1.1 206\r\nContent-Range: bytes 0-999/*\r\nContent-Length: 1000\r\n", -1},
        {"blanks and case", "HTTP/1.1 200 OK\r\nCONTENT-LENGTH: \t 42 \r\n", 42},
        {"no length at all", "HTTP/1.1 200 OK\r\nContent-Type: video/mp4\r\n", -1},
        {"not digits", "HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\n", -1},
        {"negative", "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n", -1},
        {"too many digits to hold", "HTTP/1.1 200 OK\r\nContent-Length: 12345678901234567890\r\n", -1},
        {"eighteen digits", "HTTP/1.1 200 OK\r\nContent-Length: 123456789012345678\r\n", 123456789012345678},
        {"another unit", "HTTP/1.1 206\r\nContent-Range: items 0-9/20\r\nContent-Length: 10\r\n", -1},
        {"range without a total", "HTTP/1.1 206\r\nContent-Range: bytes 0-9\r\nContent-Length: 10\r\n", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FullBodySize(reinterpret_cast<const uint8_t*>(c.headers.data()), c.headers.size()), c.fullSize)
            << c.what;
}

uint32_t LoadBe32(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

// A Firefox entry whose body stops after `keep` bytes, its metadata kept:
// what Firefox leaves when a page is left while the response loads.
std::vector<uint8_t> CutFirefoxEntry(const std::vector<uint8_t>& entry, uint32_t keep)
{
    const uint32_t bodySize = LoadBe32(entry, entry.size() - 4);
    std::vector<uint8_t> cut(entry.begin(), entry.begin() + keep);
    cut.insert(cut.end(), entry.begin() + bodySize, entry.end() - 4);
    for (int shift : {24, 16, 8, 0})
        cut.push_back(static_cast<uint8_t>(keep >> shift));
    return cut;
}

// The same for a Chromium simple-cache entry: its body range cut short.
std::vector<uint8_t> CutChromiumEntry(const std::vector<uint8_t>& entry, const BODY_RANGE& body, int64_t keep)
{
    std::vector<uint8_t> cut(entry.begin(), entry.begin() + body.offset + keep);
    cut.insert(cut.end(), entry.begin() + body.offset + body.length, entry.end());
    return cut;
}

// The record of the file in folder whose URL is url.
std::unique_ptr<CFoundFile> FindByUrl(const std::string& folder, const std::string& url)
{
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        auto file = std::make_unique<CFoundFile>();
        file->m_strPath = item.path().string();
        if (IdentifyCacheFile(*file, FIND_ALL, nullptr, true) == 0 && file->m_strUrl == url)
            return file;
    }
    return nullptr;
}

TEST(IncompleteBody, ABodyCutShortOfItsLengthIsKnownAsPartial)
{
    struct Case {
        const char* browser;
        std::string folder;  // as the browser keeps it
        bool chromium;
    };
    const Case cases[] = {
        {"Chromium", "/chromium", true},
        {"Firefox", "/firefox/cache2/entries", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.browser);
        const auto whole = FindByUrl(kBrowsers + c.folder, kClipUrl);
        ASSERT_TRUE(whole);
        ASSERT_EQ(whole->m_body.ranges.size(), 1u);
        const int64_t length = whole->m_body.ranges[0].length;
        EXPECT_TRUE(whole->IsBodyComplete());
        EXPECT_EQ(whole->m_nFullSize, length);
        EXPECT_EQ(whole->m_nStoredTotal, length);

        const std::vector<uint8_t> entry = test::ReadFile(whole->m_strPath);
        const std::vector<uint8_t> cut = c.chromium ? CutChromiumEntry(entry, whole->m_body.ranges[0], 2000)
                                                    : CutFirefoxEntry(entry, 2000);
        test::TempFolder temp;
        const std::string folder = temp.Path("cache" + c.folder);
        std::filesystem::create_directories(folder);
        test::WriteFile(folder + "/" + whole->FileName(), cut);
        const auto partial = FindByUrl(folder, kClipUrl);
        ASSERT_TRUE(partial);
        EXPECT_FALSE(partial->IsBodyComplete());
        EXPECT_EQ(partial->m_nStoredTotal, 2000);
        EXPECT_EQ(partial->m_nFullSize, length);
        EXPECT_EQ(partial->m_nSize, 2000);
        EXPECT_EQ(partial->StoredSpans(), (std::vector<RESPONSE_SPAN>{{0, 2000}}));

        int code;
        const std::vector<std::string> rows = test::Lines(test::Vorlix("scan --json --folder '" + folder + "'", code));
        EXPECT_EQ(code, 0);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_NE(rows[0].find(",\"size\":2000,"), std::string::npos) << rows[0];
        EXPECT_NE(rows[0].find(",\"complete\":false,\"stored_size\":2000,\"full_size\":" + std::to_string(length)),
                  std::string::npos)
            << rows[0];
    }
}

TEST(IncompleteBody, CompletenessOfARecord)
{
    struct Case {
        const char* what;
        int64_t prefix;  // stored from offset 0
        std::vector<STORED_PART> pastGap;
        int64_t fullSize;
        bool complete;
        std::vector<RESPONSE_SPAN> spans;
    };
    const Case cases[] = {
        {"all the response named", 100, {}, 100, true, {{0, 100}}},
        {"length not known", 100, {}, -1, true, {{0, 100}}},
        {"more than named", 120, {}, 100, true, {{0, 120}}},
        {"cut short", 60, {}, 100, false, {{0, 60}}},
        {"start and tail", 40, {{80, 500, 20}}, 100, false, {{0, 40}, {80, 20}}},
        {"bytes past a gap, length not known", 40, {{80, 500, 20}}, -1, false, {{0, 40}, {80, 20}}},
        {"adjacent parts past the gap join", 40, {{50, 500, 10}, {60, 700, 40}}, 100, false, {{0, 40}, {50, 50}}},
    };
    for (const Case& c : cases) {
        CFoundFile file;
        file.m_container = ContainerKind::ChromiumSimple;
        file.m_body.ranges = {{24, c.prefix}};
        file.m_pastGap = c.pastGap;
        file.m_nStoredTotal = c.prefix;
        for (const STORED_PART& part : c.pastGap)
            file.m_nStoredTotal += part.length;
        file.m_nFullSize = c.fullSize;
        EXPECT_EQ(file.IsBodyComplete(), c.complete) << c.what;
        EXPECT_EQ(file.StoredSpans(), c.spans) << c.what;
    }
    CFoundFile plain;
    EXPECT_TRUE(plain.IsBodyComplete()) << "a plain file is its own whole body";
}

}  // namespace
}  // namespace vorlix
