// Bodies a browser kept only in part: the whole length comes from the stored
// response headers, a record says when its stored bytes fall short of it or
// lie past a gap, and a copy holds every stored byte at its own offset under
// a name that says it is partial.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "core/containers/http_headers.h"
#include "core/identify/identify_cache_file.h"
#include "core/save/save_body.h"
#include "test_files.h"

namespace vorlix {
namespace {

using namespace std::string_literals;

// Fixture root of the real caches searched below.
const std::string kBrowsers = std::string(VORLIX_FIXTURES) + "/browsers";
// The URL the clip has in both the simple-cache and the cache2 fixture; FindByUrl uses it to pick
// that entry.
const std::string kClipUrl = "http://127.0.0.1:8391/media/clip.webm";

TEST(ResponseHeaders, NameTheWholeBodyLength)
{
    struct Case {
        const char* what;
        std::string headers;
        int64_t fullSize;
    };
    // A Content-Range total wins over Content-Length in either order, and a "*" total gives −1
    // even when a length is present. Trailing letters, a sign, a unit other than bytes or a
    // missing total also give −1. Eighteen digits still fit, while twenty overflow and give −1.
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
    // Reads four bytes most significant first; 00 00 0F 1C gives 3868.
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

// A Firefox entry whose body stops after `keep` bytes, its metadata kept:
// what Firefox leaves when a page is left while the response loads.
std::vector<uint8_t> CutFirefoxEntry(const std::vector<uint8_t>& entry, uint32_t keep)
{
    // The last four bytes give the body size, which is also the offset of the metadata.
    const uint32_t bodySize = LoadBe32(entry, entry.size() - 4);
    // Keeps the first `keep` bytes of the body; keep must not exceed the body size.
    std::vector<uint8_t> cut(entry.begin(), entry.begin() + keep);
    // Appends everything from the old metadata offset up to, but not including, the old trailing
    // offset.
    cut.insert(cut.end(), entry.begin() + bodySize, entry.end() - 4);
    // Writes keep as the new trailing offset, so the parser finds the metadata right after the
    // shortened body; 2000 becomes 00 00 07 D0.
    for (int shift : {24, 16, 8, 0})
        cut.push_back(static_cast<uint8_t>(keep >> shift));
    return cut;
}

// The same for a Chromium simple-cache entry: its body range cut short.
std::vector<uint8_t> CutChromiumEntry(const std::vector<uint8_t>& entry, const BODY_RANGE& body, int64_t keep)
{
    // Keeps the file up to body.offset + keep, skips the rest of the body and keeps every byte
    // after it. A body at 24 of length 5000 cut to 2000 keeps bytes 0 to 2023 and then everything
    // from 5024 on.
    std::vector<uint8_t> cut(entry.begin(), entry.begin() + body.offset + keep);
    cut.insert(cut.end(), entry.begin() + body.offset + body.length, entry.end());
    return cut;
}

// The record of the file in folder whose URL is url.
std::unique_ptr<CFoundFile> FindByUrl(const std::string& folder, const std::string& url)
{
    // Only the folder's direct members are tried. A fresh record for each file keeps fields from
    // an earlier one from carrying over; the first match is returned, and nullptr if none matches.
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
        // The fixture copy must be whole, held in one range, with its full size and stored total
        // both equal to that range's length.
        const auto whole = FindByUrl(kBrowsers + c.folder, kClipUrl);
        ASSERT_TRUE(whole);
        ASSERT_EQ(whole->m_body.ranges.size(), 1u);
        const int64_t length = whole->m_body.ranges[0].length;
        EXPECT_TRUE(whole->IsBodyComplete());
        EXPECT_EQ(whole->m_nFullSize, length);
        EXPECT_EQ(whole->m_nStoredTotal, length);

        const std::vector<uint8_t> entry = test::ReadFile(whole->m_strPath);
        // Each entry keeps only the first 2000 bytes of its body, cut in the way that entry's
        // format lays out.
        const std::vector<uint8_t> cut = c.chromium ? CutChromiumEntry(entry, whole->m_body.ranges[0], 2000)
                                                    : CutFirefoxEntry(entry, 2000);
        test::TempFolder temp;
        // The browser's folder layout is rebuilt, because a cache2 entry is only recognised under
        // cache2/entries.
        const std::string folder = temp.Path("cache" + c.folder);
        std::filesystem::create_directories(folder);
        // The copy keeps the original file name, which the identification also checks.
        test::WriteFile(folder + "/" + whole->FileName(), cut);
        const auto partial = FindByUrl(folder, kClipUrl);
        ASSERT_TRUE(partial);
        EXPECT_FALSE(partial->IsBodyComplete());
        EXPECT_EQ(partial->m_nStoredTotal, 2000);
        EXPECT_EQ(partial->m_nFullSize, length);
        EXPECT_EQ(partial->m_nSize, 2000);
        EXPECT_EQ(partial->StoredSpans(), (std::vector<RESPONSE_SPAN>{{0, 2000}}));

        int code;
        // The command-line scan must report the same record: a size of 2000, incomplete, 2000
        // bytes stored and the original length as the full size.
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
    // A record is complete only when no part lies past a gap and the prefix reaches the full size,
    // or the full size is unknown. Any part past a gap makes it incomplete. Parts are {response
    // offset, file offset, length}, and adjacent parts join into one span: 50+10 and 60+40 become
    // 50+50.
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
        // The prefix sits at file offset 24, but spans are counted in response offsets, so it
        // always shows as a span starting at 0.
        file.m_body.ranges = {{24, c.prefix}};
        file.m_pastGap = c.pastGap;
        // The stored total is the prefix plus every part past the gap, as a parser would count it.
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

// A record of a body kept in part, its bytes in a cache file at 100 + the
// offset in the response (so that a part's file offset shows where it lies).
struct PARTIAL_CASE {
    const char* what;
    // The number of bytes stored from response offset 0 on, read from the cache file at offset
    // 100.
    int64_t prefix;
    std::vector<std::pair<int64_t, int64_t>> pastGap;  // at, length
    // −1 when the headers named no length.
    int64_t fullSize;
    std::string saved;  // what the copy holds, '.' for a zero byte
};

std::string Expected(const std::string& pattern)
{
    // Turns each '.' into a NUL, so that expected copies with zero-filled gaps stay readable in
    // the table.
    std::string bytes = pattern;
    std::replace(bytes.begin(), bytes.end(), '.', '\0');
    return bytes;
}

TEST(PartialCopy, StoredBytesAtTheirOffsetsGapsZeroAndTheNameSaysSo)
{
    const std::string response = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Gaps are filled with zeros up to the full size. With no full size, or one too small, the
    // copy ends at the last stored byte. Without parts it is just the prefix. A part at 1 << 50 is
    // dropped, and only the prefix is kept.
    const PARTIAL_CASE cases[] = {
        {"start and tail", 4, {{20, 6}}, 26, "ABCD................UVWXYZ"},
        {"start and a middle part, zeros up to the full size", 3, {{10, 4}}, 20, "ABC.......KLMN......"},
        {"adjacent and separate parts", 2, {{5, 2}, {7, 1}, {12, 2}}, 14, "AB...FGH....MN"},
        {"full size not known: up to the last stored byte", 2, {{6, 3}}, -1, "AB....GHI"},
        {"full size smaller than the stored bytes reach", 2, {{6, 3}}, 4, "AB....GHI"},
        {"cut short: the stored prefix", 7, {}, 26, "ABCDEFG"},
        {"a part at an offset no media file has: the prefix", 3, {{int64_t(1) << 50, 2}}, -1, "ABC"},
    };
    test::TempFolder folder;
    // 100 filler bytes come before the letters, so response offset n lies at file offset 100 + n.
    std::vector<uint8_t> cache(100, 'H');
    cache.insert(cache.end(), response.begin(), response.end());
    test::WriteFile(folder.Path("entry_s"), cache);
    for (const PARTIAL_CASE& c : cases) {
        SCOPED_TRACE(c.what);
        CFoundFile file;
        file.m_strPath = folder.Path("entry_s");
        file.m_container = ContainerKind::ChromiumSimple;
        file.m_strUrl = "http://a.test/v.mp4?x=1";
        file.m_strFormat = "mp4";
        file.m_body.ranges = {{100, c.prefix}};
        file.m_nSize = c.prefix;
        file.m_nStoredTotal = c.prefix;
        for (const auto& [at, length] : c.pastGap) {
            // The file offset is 100 + (at % 26), so a part's bytes are the letters for its
            // response offset (at 20, file offset 120 holds 'U'). The modulo also keeps the huge
            // offset of the last case inside the letters.
            file.m_pastGap.push_back({at, 100 + (at % 26), length});
            file.m_nStoredTotal += length;
        }
        file.m_nFullSize = c.fullSize;
        ASSERT_FALSE(file.IsBodyComplete());
        const std::string target = folder.Path("out");
        std::filesystem::create_directories(target);
        std::string saved;
        ASSERT_EQ(SaveIntoFolder(file, target, false, saved, nullptr), SAVE_OK);
        // The name is the URL's last path part without its query, followed by " (partial)" and the
        // format as extension.
        EXPECT_EQ(saved, target + "/v (partial).mp4");
        const std::vector<uint8_t> bytes = test::ReadFile(saved);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), Expected(c.saved));
        // The target is emptied after each case, so each save finds no earlier copy with the same
        // name.
        std::filesystem::remove_all(target);
    }
}

TEST(PartialCopy, ACacheFileShorterThanItsPartsLeavesNothing)
{
    test::TempFolder folder;
    test::WriteFile(folder.Path("entry_s"), std::vector<uint8_t>(120, 'x'));
    CFoundFile file;
    file.m_strPath = folder.Path("entry_s");
    file.m_container = ContainerKind::ChromiumSimple;
    file.m_strUrl = "http://a.test/v.mp4";
    file.m_strFormat = "mp4";
    file.m_body.ranges = {{0, 10}};
    // The part covers file offsets 110 to 140, past the 120-byte file.
    file.m_pastGap = {{50, 110, 30}};  // ends past the file's 120 bytes
    file.m_nStoredTotal = 40;
    const std::string target = folder.Path("out");
    std::filesystem::create_directories(target);
    std::string saved, error;
    EXPECT_EQ(SaveIntoFolder(file, target, false, saved, nullptr, &error), SAVE_FAILED);
    EXPECT_FALSE(error.empty());
    // The failed save must leave the target folder empty and return an error text.
    EXPECT_TRUE(std::filesystem::is_empty(target)) << "no half-written copy, no temporary file";
}

// A gzip body cut short saves what its stored bytes decode to.
TEST(PartialCopy, AnEncodedBodyCutShortSavesWhatItsBytesDecodeTo)
{
    const std::vector<uint8_t> plain = test::PatternBytes(200000);
    // 200000 pattern bytes are packed in the gzip form that the Gzip body encoding below expects.
    std::vector<uint8_t> packed = test::Compress(plain, 15 + 16);
    // The full size is the packed length before the cut, since it counts the response as it was
    // sent.
    const int64_t fullSize = static_cast<int64_t>(packed.size());
    // Only the first half of the packed bytes is stored.
    packed.resize(packed.size() / 2);
    test::TempFolder folder;
    test::WriteFile(folder.Path("entry_0"), packed);
    CFoundFile file;
    file.m_strPath = folder.Path("entry_0");
    file.m_container = ContainerKind::ChromiumSimple;
    file.m_strUrl = "http://a.test/sound.wav";
    file.m_strFormat = "wav";
    file.m_body = {{{0, static_cast<int64_t>(packed.size())}}, BodyEncoding::Gzip};
    file.m_nStoredTotal = static_cast<int64_t>(packed.size());
    file.m_nFullSize = fullSize;
    std::string saved;
    ASSERT_EQ(SaveIntoFolder(file, folder.Path(), false, saved, nullptr), SAVE_OK);
    EXPECT_EQ(saved, folder.Path("sound (partial).wav"));
    const std::vector<uint8_t> bytes = test::ReadFile(saved);
    ASSERT_FALSE(bytes.empty());
    // The copy must be a non-empty, strictly shorter prefix of the plain bytes: what the stored
    // half decodes to.
    ASSERT_LT(bytes.size(), plain.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), plain.begin()));
}

// The whole copy of a URL keeps the clean name whichever of the two is saved first.
TEST(PartialCopy, AWholeCopyKeepsTheCleanNameInEitherOrder)
{
    test::TempFolder folder;
    test::WriteFile(folder.Path("entry"), std::vector<uint8_t>(64, 'x'));
    // Both records point at the same 64-byte file with a full size of 64; the whole one stores all
    // 64 bytes, the partial one only the first 20.
    auto record = [&](bool whole) {
        auto file = std::make_unique<CFoundFile>();
        file->m_strPath = folder.Path("entry");
        file->m_container = ContainerKind::FirefoxCache2;
        file->m_strUrl = "http://a.test/clip.webm";
        file->m_strFormat = "webm";
        file->m_body.ranges = {{0, whole ? 64 : 20}};
        file->m_nStoredTotal = whole ? 64 : 20;
        file->m_nFullSize = 64;
        return file;
    };
    // Each order saves into its own folder, so the second save meets only the first one's copy.
    for (bool wholeFirst : {true, false}) {
        const std::string target = folder.Path(wholeFirst ? "whole-first" : "partial-first");
        std::filesystem::create_directories(target);
        std::string first, second;
        ASSERT_EQ(SaveIntoFolder(*record(wholeFirst), target, false, first, nullptr), SAVE_OK);
        ASSERT_EQ(SaveIntoFolder(*record(!wholeFirst), target, false, second, nullptr), SAVE_OK);
        const std::string& whole = wholeFirst ? first : second;
        const std::string& partial = wholeFirst ? second : first;
        // The whole copy gets the plain name and the partial one the suffixed name in both orders,
        // even when the partial copy was saved first.
        EXPECT_EQ(whole, target + "/clip.webm");
        EXPECT_EQ(partial, target + "/clip (partial).webm");
        EXPECT_EQ(std::filesystem::file_size(whole), 64u);
        EXPECT_EQ(std::filesystem::file_size(partial), 20u);
    }
}

// Caches that real browsers left of partial.html (remake.sh): a picture
// whose response stalled when the page was left, and in Chromium a video
// kept at its start and its end.
// The originals' lengths, as remake.sh made them.
constexpr int64_t kPhotoSize = 11973;
// The video's full length; the saved partial copy is expected to be exactly this long.
constexpr int64_t kVideoSize = 6425721;

TEST(IncompleteBodyOfARealBrowser, FullSizesAndStoredRangesAreKnown)
{
    const std::string server = "http://127.0.0.1:8391/";
    struct Case {
        const char* what;
        std::string folder;
        const char* path;  // on the server
        int64_t fullSize;  // of the original
        bool pastGap;
    };
    // The pictures hold a single span from 0, while the video holds a start and a tail that ends
    // at the full size.
    const Case cases[] = {
        {"Chromium picture", "/partial/chromium", "slow/photo.jpg", kPhotoSize, false},
        {"Firefox picture", "/partial/firefox/cache2/entries", "slow/photo.jpg", kPhotoSize, false},
        {"Chromium video", "/partial/chromium", "range/long.mp4", kVideoSize, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = FindByUrl(kBrowsers + c.folder, server + c.path);
        ASSERT_TRUE(file);
        EXPECT_FALSE(file->IsBodyComplete());
        EXPECT_EQ(file->m_nFullSize, c.fullSize);
        // Less is stored than the original length, which confirms the record is a partial one.
        EXPECT_LT(file->m_nStoredTotal, c.fullSize);
        const std::vector<RESPONSE_SPAN> spans = file->StoredSpans();
        ASSERT_EQ(spans.size(), c.pastGap ? 2u : 1u);
        EXPECT_EQ(spans[0].first, 0);
        if (c.pastGap)
            EXPECT_EQ(spans[1].first + spans[1].length, c.fullSize) << "the tail is stored";
    }
}

// The saved copy of the video holds its start and its index at their places:
// our tools read its length and grab a frame from it.
TEST(IncompleteBodyOfARealBrowser, APartialCopyOfAVideoWithItsTailPlays)
{
    test::TempFolder target;
    int code;
    // The command-line save of the whole fixture folder; partial copies still leave an exit code
    // of 0.
    const std::vector<std::string> saved =
        test::Lines(test::Vorlix("save --folder '" + kBrowsers + "/partial/chromium' --to '" + target.Path() + "'", code));
    EXPECT_EQ(code, 0) << "partial copies are not failures";
    const std::string video = target.Path("long (partial).mp4");
    EXPECT_NE(std::find(saved.begin(), saved.end(), video), saved.end());
    EXPECT_NE(std::find(saved.begin(), saved.end(), target.Path("photo (partial).jpg")), saved.end());
    // The copy is as long as the original, since the gaps are zero-filled up to the full size,
    // which puts the tail at its own offsets.
    EXPECT_EQ(std::filesystem::file_size(video), static_cast<uintmax_t>(kVideoSize));

    const std::vector<std::string> rows =
        test::Lines(test::Vorlix("scan --details --json --type video --folder '" + target.Path() + "'", code));
    EXPECT_EQ(code, 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].find("\"width\":96,\"height\":64"), std::string::npos) << rows[0];
    EXPECT_NE(rows[0].find("\"duration_ms\":20000"), std::string::npos) << rows[0];
    EXPECT_NE(rows[0].find("\"thumbnail\":{\"width\":"), std::string::npos) << "a frame was grabbed: " << rows[0];
}

}  // namespace
}  // namespace vorlix
