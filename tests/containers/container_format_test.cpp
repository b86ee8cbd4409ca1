// The container parsers on hand-made and damaged files: what they accept,
// and that a damaged file yields less, never a body outside the file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "core/containers/block_file_cache.h"
#include "core/containers/container_reader.h"
#include "core/containers/firefox_cache_entry.h"
#include "core/containers/http_headers.h"
#include "core/containers/simple_cache_entry.h"
#include "core/identify/identify_cache_file.h"
#include "core/save/save_body.h"
#include "test_files.h"

namespace vorlix {
namespace {

// Fixture root: every real cache file below is read from here, never changed in place; tests that
// damage a file copy it into a temporary folder first.
const std::string kBrowsers = std::string(VORLIX_FIXTURES) + "/browsers";
// Real entries of each parsed kind: a simple-cache stream file, a sparse `_s` file and a cache2
// entry. Their names matter, because ContainerHeadBytes and IsFirefoxEntryPath judge a file partly
// by its name, so copies keep the same name.
const std::string kChromiumJpeg = kBrowsers + "/chromium/d7f7a7c499dc5e99_0";
const std::string kChromiumSparse = kBrowsers + "/chromium/5b6ce8e78f33ae27_s";
const std::string kFirefoxJpeg = kBrowsers + "/firefox/cache2/entries/72FB2CD533C5DD2247E9B4744EDF531D05DA1674";

// Writes the low `size` bytes of value, least significant first, at `at`; the caller keeps at +
// size within the vector. For example PutLe(b, 8, 4, 4) writes 04 00 00 00 at offsets 8 to 11.
void PutLe(std::vector<uint8_t>& bytes, size_t at, uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Writes value most significant byte first, as the cache2 metadata below stores its numbers; 3
// becomes 00 00 00 03.
void PutBe32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// What a parse gave; a refused file's half-filled entry counts for nothing.
std::string Describe(int result, const CONTAINER_ENTRY& entry)
{
    // A refused parse is reduced to its code, because the two parses may stop at different points
    // and leave different half-filled fields.
    if (result != 0)
        return std::to_string(result);
    // Kind, URL, content type, encoding, stored total and each range as offset:length are joined
    // into one line, so a failed EXPECT_EQ prints the field that differs.
    std::string text = std::to_string(result) + " " + std::to_string(static_cast<int>(entry.kind)) + " " +
                       entry.url + " " + entry.contentType + " " +
                       std::to_string(static_cast<int>(entry.body.encoding)) + " " +
                       std::to_string(entry.storedTotal);
    for (const BODY_RANGE& range : entry.body.ranges)
        text += " " + std::to_string(range.offset) + ":" + std::to_string(range.length);
    return text;
}

// Parses the file at path as the scanner would: from its first bytes, and
// from the whole file (the scanner reads a small entry whole); both agree.
int ParseEntry(const std::string& path, CONTAINER_ENTRY& entry)
{
    // Both parses share this descriptor; ReadContainerEntry may still read past the bytes handed
    // to it through fd and size.
    int fd = open(path.c_str(), O_RDONLY);
    const int64_t size = lseek(fd, 0, SEEK_END);
    // The size is clamped at zero, so a failed seek (−1) gives an empty buffer rather than a huge
    // size_t.
    std::vector<uint8_t> whole(static_cast<size_t>(std::max<int64_t>(size, 0)));
    // Keeps only as many bytes as ReadAt reports, so a short read shrinks the buffer instead of
    // leaving zeros at its end.
    whole.resize(ReadAt(fd, whole.data(), whole.size(), 0));
    CONTAINER_ENTRY fromWhole;
    const int wholeResult = ReadContainerEntry(path, fd, size, whole.data(), whole.size(), fromWhole);
    // The head is the file's first CONTAINER_HEAD_BYTES bytes, or the whole file when it is
    // shorter.
    const size_t count = std::min(whole.size(), CONTAINER_HEAD_BYTES);
    // The head parse is the one handed back to the caller; the whole-file parse above only serves
    // as the reference it must match.
    const int result = ReadContainerEntry(path, fd, size, whole.data(), count, entry);
    close(fd);
    EXPECT_EQ(Describe(result, entry), Describe(wholeResult, fromWhole)) << path;
    return result;
}

// Writes bytes to `name` in folder and parses the file.
int ReadEntry(const test::TempFolder& folder, const std::string& name, const std::vector<uint8_t>& bytes,
              CONTAINER_ENTRY& entry)
{
    std::string path = folder.Path(name);
    // Creates the parent folders so that names with folders in them, such as cache2/entries/...,
    // can be written.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    test::WriteFile(path, bytes);
    return ParseEntry(path, entry);
}

// Each range must start at or after 0, have a non-negative length and end within the file; in a
// 100-byte file 90:10 passes, while 95:10 fails.
void ExpectBodyInside(const CONTAINER_ENTRY& entry, size_t fileSize)
{
    for (const BODY_RANGE& range : entry.body.ranges) {
        EXPECT_GE(range.offset, 0);
        EXPECT_GE(range.length, 0);
        EXPECT_LE(range.offset + range.length, static_cast<int64_t>(fileSize));
    }
}

// In the simple form a key with spaces gives its last word and a bare URL stays as it is. In the
// cache2 form the URL follows the first ",:" or a leading ":", so a later ",:" stays in the URL,
// and a key with neither gives an empty string.
TEST(CacheKeys, GiveTheUrl)
{
    struct Case {
        const char* key;
        const char* simpleUrl;
        const char* firefoxUrl;
    };
    const Case cases[] = {
        {"1/0/_dk_http://a.test http://a.test http://a.test/x.jpg", "http://a.test/x.jpg", ""},
        {"http://a.test/x.jpg", "http://a.test/x.jpg", ""},
        {"a,:http://a.test/x.jpg", "a,:http://a.test/x.jpg", "http://a.test/x.jpg"},
        {"O^partitionKey=%28http%2C127.0.0.1%29,:http://b.test/v.mp4", "O^partitionKey=%28http%2C127.0.0.1%29,:http://b.test/v.mp4",
         "http://b.test/v.mp4"},
        {":http://c.test/a,:b", ":http://c.test/a,:b", "http://c.test/a,:b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UrlFromSimpleKey(c.key), c.simpleUrl) << c.key;
        EXPECT_EQ(UrlFromFirefoxKey(c.key), c.firefoxUrl) << c.key;
    }
}

// How much of a file the scanner reads first: never more than the file
// holds, and a small entry whole (by its name; the bytes still decide).
TEST(ContainerHeadBytes, TheHeadOrASmallEntryWhole)
{
    const std::string firefox = "/p/cache2/entries/72FB2CD533C5DD2247E9B4744EDF531D05DA1674";
    struct Case {
        std::string path;
        int64_t size;
        size_t bytes;
    };
    // A plain name gets at most 512 bytes. A name of sixteen hex digits ending `_0` gets the whole
    // file up to WHOLE_ENTRY_BYTES. A `_s` suffix, fifteen digits or a non-hex digit gets only the
    // head. A forty-digit name counts only inside an entries folder.
    const Case cases[] = {
        {"/c/plain", 0, 0},
        {"/c/plain", 100, 100},
        {"/c/plain", 512, 512},
        {"/c/plain", 4000, 512},
        {"/c/d7f7a7c499dc5e99_0", 4000, 4000},
        {"/c/d7f7a7c499dc5e99_0", int64_t(WHOLE_ENTRY_BYTES) + 1, 512},
        {"/c/d7f7a7c499dc5e99_s", 4000, 512},
        {"/c/d7f7a7c499dc5e9_0", 4000, 512},
        {"/c/d7f7a7c499dc5e9x_0", 4000, 512},
        {firefox, 3000, 3000},
        {"/p/cache2/72FB2CD533C5DD2247E9B4744EDF531D05DA1674", 3000, 512},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContainerHeadBytes(c.path, c.size), c.bytes) << c.path << " " << c.size;
}

TEST(ResponseHeaders, GiveContentTypeAndEncoding)
{
    struct Case {
        const char* what;
        std::string headers;
        const char* contentType;
        BodyEncoding encoding;
    };
    using namespace std::string_literals;
    // The `s` literals keep their embedded NULs; a plain char pointer would end each string at its
    // first NUL. The cases show that header names match whole and in any case, while the content
    // type is lowered and cut at ';'. The first matching line wins, and an unterminated last line
    // still counts.
    const Case cases[] = {
        {"NUL-separated", "HTTP/1.1 200 OK\0Content-Type: image/png\0\0"s, "image/png", BodyEncoding::Identity},
        {"CRLF, parameters, case", "HTTP/1.1 200 OK\r\nCONTENT-TYPE:  Video/MP4 ; x=1\r\n", "video/mp4",
         BodyEncoding::Identity},
        {"gzip", "content-encoding: gzip\ncontent-type: audio/wav\n", "audio/wav", BodyEncoding::Gzip},
        {"deflate", "Content-Encoding: deflate\0"s, "", BodyEncoding::Deflate},
        {"brotli is listed, not decoded", "Content-Encoding: br\0"s, "", BodyEncoding::Other},
        {"identity", "Content-Encoding: identity\0"s, "", BodyEncoding::Identity},
        {"a longer name is another header", "X-Content-Type: image/png\0Content-Type-Options: x\0"s, "",
         BodyEncoding::Identity},
        {"first line wins", "Content-Type: image/gif\0Content-Type: image/png\0"s, "image/gif",
         BodyEncoding::Identity},
        {"no end at all", "Content-Type: image/webp", "image/webp", BodyEncoding::Identity},
    };
    for (const Case& c : cases) {
        CONTAINER_ENTRY entry;
        // The length is passed with the bytes, so lines separated by NULs are seen past the first
        // NUL.
        ApplyResponseHeaders(reinterpret_cast<const uint8_t*>(c.headers.data()), c.headers.size(), entry);
        EXPECT_EQ(entry.contentType, c.contentType) << c.what;
        EXPECT_EQ(entry.body.encoding, c.encoding) << c.what;
    }
}

// Damage to a real `_0` file: each change makes it "not a container entry".
TEST(SimpleCacheEntry, RejectsDamagedFiles)
{
    const std::vector<uint8_t> original = test::ReadFile(kChromiumJpeg);
    ASSERT_GT(original.size(), 200u);
    // The end is taken from the original size, so every lambda aims at the same trailing fields.
    // By the case names, end − 8 holds stream 0's size, end − 16 a flag byte and end − 24 an end
    // magic.
    size_t end = original.size();
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"file magic", [](auto& b) { b[0] ^= 1; }},
        {"version 4", [](auto& b) { PutLe(b, 8, 4, 4); }},
        {"key longer than the file", [](auto& b) { PutLe(b, 12, b.size(), 4); }},
        {"stream 0 larger than the file", [end](auto& b) { PutLe(b, end - 8, 0x7FFFFFFF, 4); }},
        {"stream 0 one byte off", [end](auto& b) { PutLe(b, end - 8, b[end - 8] + 1, 1); }},
        {"end magic of stream 0", [end](auto& b) { b[end - 24] ^= 1; }},
        {"key hash flag toggled", [end](auto& b) { b[end - 16] ^= 2; }},
        {"one byte cut off", [](auto& b) { b.pop_back(); }},
    };
    test::TempFolder folder;
    CONTAINER_ENTRY entry;
    // The untouched file has to parse first, so that each −1 below comes from its damage alone;
    // every case overwrites the same name.
    ASSERT_EQ(ReadEntry(folder, "0000000000000000_0", original, entry), 0);
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = original;
        c.damage(bytes);
        EXPECT_EQ(ReadEntry(folder, "0000000000000000_0", bytes, entry), -1) << c.what;
    }
}

// Every prefix of a real entry of each kind (a file being written, or cut
// short) is parsed without reading outside it.
TEST(ContainerEntries, TruncatedFilesNeverGiveABodyOutsideTheFile)
{
    struct Case {
        std::string source;
        std::string name;
    };
    const Case cases[] = {
        {kChromiumJpeg, "d7f7a7c499dc5e99_0"},
        {kChromiumSparse, "5b6ce8e78f33ae27_s"},
        {kFirefoxJpeg, "cache2/entries/72FB2CD533C5DD2247E9B4744EDF531D05DA1674"},
    };
    test::TempFolder folder;
    for (const Case& c : cases) {
        CONTAINER_ENTRY entry;
        // The copied entry must parse whole first; otherwise the loop would prove nothing about
        // its prefixes.
        ASSERT_EQ(ReadEntry(folder, c.name, test::ReadFile(c.source), entry), 0) << c.name;
        std::string path = folder.Path(c.name);
        // The same file is cut one byte shorter each time, down to zero bytes, so every prefix
        // length is tried. ParseEntry also checks that the head parse and the whole-file parse
        // agree.
        for (auto size = static_cast<int64_t>(std::filesystem::file_size(path)); size >= 0; --size) {
            ASSERT_EQ(truncate(path.c_str(), size), 0);
            // A refused prefix is acceptable; only an accepted one has to keep its body within the
            // bytes still present.
            if (ParseEntry(path, entry) == 0)
                ExpectBodyInside(entry, static_cast<size_t>(size));
        }
    }
}

// A `_s` file built by hand: header, key, then 32-byte range headers.
std::vector<uint8_t> SparseFile(const std::vector<std::pair<int64_t, std::string>>& ranges,
                                uint64_t magic = 0xeb97bf016553676bULL)
{
    // The file starts with an 8-byte magic at 0, the number 5 at 8, the key length at 12 and the
    // key at 24, with bytes 16 to 23 left zero. A 19-byte key and one range "abc" make 24 + 19 +
    // 32 + 3 = 78 bytes.
    const std::string key = "http://a.test/v.mp4";
    std::vector<uint8_t> bytes(24 + key.size());
    PutLe(bytes, 0, 0xfcfb6d1ba7725c30ULL, 8);
    PutLe(bytes, 8, 5, 4);
    PutLe(bytes, 12, key.size(), 4);
    std::memcpy(bytes.data() + 24, key.data(), key.size());
    // Ranges are written in the order given, not sorted, so a test can store them out of offset
    // order. Each range gets a 32-byte header holding magic, offset and length, with bytes 24 to
    // 31 zero, followed by its data.
    for (const auto& [offset, data] : ranges) {
        size_t at = bytes.size();
        bytes.resize(at + 32);
        PutLe(bytes, at, magic, 8);
        PutLe(bytes, at + 8, static_cast<uint64_t>(offset), 8);
        PutLe(bytes, at + 16, data.size(), 8);
        bytes.insert(bytes.end(), data.begin(), data.end());
    }
    return bytes;
}

std::string BodyOf(const std::string& path, const FILE_BODY& body)
{
    std::vector<uint8_t> bytes;
    // Reads at most 1 << 20 bytes of the body; a failed read is reported, and the result is then
    // whatever bytes were collected.
    EXPECT_TRUE(ReadBody(path, body, 1 << 20, bytes));
    return {bytes.begin(), bytes.end()};
}

TEST(SimpleSparseEntry, BodyIsTheRunFromZeroInOffsetOrder)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int64_t, std::string>> ranges;
        const char* body;
        int64_t storedTotal;  // each stored byte once
        std::vector<std::pair<int64_t, std::string>> pastGap;
    };
    // Where ranges overlap, the earlier stored bytes win: "abcd" then "CDEF" at 2 give "abcdEF".
    // storedTotal counts each response offset once, so the second overlap case counts 2 + 3 for
    // "fgh" + 2 for "ij" = 7. A negative offset stops the list, so "cd" after it is never read.
    const Case cases[] = {
        {"in order", {{0, "abc"}, {3, "def"}}, "abcdef", 6, {}},
        {"written out of order", {{4, "efgh"}, {0, "abcd"}}, "abcdefgh", 8, {}},
        {"overlapping", {{0, "abcd"}, {2, "CDEF"}}, "abcdEF", 6, {}},
        {"contained in an earlier range", {{0, "abcdef"}, {1, "BC"}}, "abcdef", 6, {}},
        {"a gap ends the run", {{0, "ab"}, {5, "fg"}, {2, "cd"}}, "abcd", 6, {{5, "fg"}}},
        {"overlaps past the gap count once", {{0, "ab"}, {5, "fgh"}, {6, "GHij"}, {7, "H"}}, "ab", 7,
         {{5, "fgh"}, {8, "ij"}}},
        {"nothing at zero", {{10, "xyz"}}, "", 3, {{10, "xyz"}}},
        {"negative offset ends the list", {{0, "ab"}, {-4, "zz"}, {2, "cd"}}, "ab", 2, {}},
    };
    test::TempFolder folder;
    for (const Case& c : cases) {
        CONTAINER_ENTRY entry;
        ASSERT_EQ(ReadEntry(folder, "0123456789abcdef_s", SparseFile(c.ranges), entry), 0) << c.what;
        EXPECT_EQ(entry.url, "http://a.test/v.mp4");
        EXPECT_EQ(BodyOf(entry.path, entry.body), c.body) << c.what;
        EXPECT_EQ(entry.storedTotal, c.storedTotal) << c.what;
        std::vector<std::pair<int64_t, std::string>> pastGap;
        // Each part past the gap is turned into its response offset and the bytes read from its
        // file range, through a body of that single range.
        for (const STORED_PART& part : entry.pastGap)
            pastGap.push_back({part.at, BodyOf(entry.path, FILE_BODY{{{part.offset, part.length}}})});
        EXPECT_EQ(pastGap, c.pastGap) << c.what;
    }
}

TEST(SimpleSparseEntry, RangeLongerThanTheFileEndsTheList)
{
    std::vector<uint8_t> bytes = SparseFile({{0, "abcd"}, {4, "efgh"}});
    // Cutting one byte leaves the second range claiming four bytes where only three remain, so the
    // list ends after "abcd".
    bytes.resize(bytes.size() - 1);
    test::TempFolder folder;
    CONTAINER_ENTRY entry;
    ASSERT_EQ(ReadEntry(folder, "0123456789abcdef_s", bytes, entry), 0);
    EXPECT_EQ(BodyOf(entry.path, entry.body), "abcd");
    // A wrong range magic (1234) leaves no usable range at all, and the file is refused.
    EXPECT_EQ(ReadEntry(folder, "0123456789abcdef_s", SparseFile({{0, "ab"}}, 1234), entry), -1)
        << "no valid range at all";
}

// The sniffer reads the body's head across ranges: a first stored range
// shorter than the head must not hide what the body is.
TEST(SimpleSparseEntry, AShortFirstRangeStillShowsWhatTheBodyIs)
{
    std::ifstream in(std::string(VORLIX_FIXTURES) + "/filelist/small.png", std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(png.size(), 300u);
    test::TempFolder folder;
    // The first range holds 1 to 200 bytes of the PNG, and a second range holds the rest at the
    // matching offset, so the body is the whole picture each time.
    for (size_t first : {1, 20, 63, 64, 200}) {
        const std::string path = folder.Path("0123456789abcdef_s");
        test::WriteFile(path, SparseFile({{0, png.substr(0, first)}, {static_cast<int64_t>(first), png.substr(first)}}));
        // Each file is identified with the last argument both false and true, and both must give
        // an image in png format.
        for (bool modern : {false, true}) {
            CFoundFile file;
            file.m_strPath = path;
            EXPECT_EQ(IdentifyCacheFile(file, FIND_ALL, nullptr, modern), 0) << first << " " << modern;
            EXPECT_EQ(file.m_nCategory, CATEGORY_IMAGE) << first;
            EXPECT_EQ(file.m_strFormat, "png") << first;
        }
    }
}

// A cache2 entry: body, metadata (as Firefox writes it), metadata offset.
std::vector<uint8_t> Cache2File(const std::string& body, uint32_t version, const std::string& key,
                                const std::vector<std::pair<std::string, std::string>>& elements)
{
    // The body comes first. It is followed by 4 zero bytes plus 2 for each started 256 KiB chunk,
    // so a 1-byte body adds 6 and an empty body adds 4.
    std::vector<uint8_t> bytes(body.begin(), body.end());
    size_t chunks = (body.size() + 256 * 1024 - 1) / (256 * 1024);
    bytes.resize(bytes.size() + 4 + 2 * chunks);
    size_t header = bytes.size();
    // The metadata header is 28 bytes, or 32 from version 2 on. Only its version (at 0) and key
    // length (at 24) are filled in; the rest stays zero.
    bytes.resize(header + (version >= 2 ? 32 : 28));
    PutBe32(bytes, header, version);
    PutBe32(bytes, header + 24, static_cast<uint32_t>(key.size()));
    // The key ends in a NUL, and each element is written as name NUL value NUL.
    bytes.insert(bytes.end(), key.begin(), key.end());
    bytes.push_back(0);
    for (const auto& [name, value] : elements) {
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.push_back(0);
        bytes.insert(bytes.end(), value.begin(), value.end());
        bytes.push_back(0);
    }
    bytes.resize(bytes.size() + 4);
    // The last four bytes give the body size, which is also where the metadata starts.
    PutBe32(bytes, bytes.size() - 4, static_cast<uint32_t>(body.size()));
    return bytes;
}

TEST(FirefoxCacheEntry, ReadsBodyKeyAndHeaders)
{
    const std::string name = "cache2/entries/0123456789ABCDEF0123456789ABCDEF01234567";
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n";
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        int result;
        const char* url;
        const char* body;
    };
    std::vector<uint8_t> noNul = Cache2File("abc", 3, "a,:http://a.test/x", {});
    noNul[3 + 4 + 2 + 32 + 18] = 'x';
    std::vector<uint8_t> pastEnd = Cache2File("abc", 3, "a,:http://a.test/x", {});
    // The metadata offset (1000) now points past the end of this short file.
    PutBe32(pastEnd, pastEnd.size() - 4, 1000);
    // By the expected bodies, version 1 is read with its 28-byte header. The alt-data case keeps
    // only the first six bytes, "script", and leaves "BYTECODE" out.
    const Case cases[] = {
        {"version 3", Cache2File("body", 3, "a,:http://a.test/x.png", {{"response-head", head}}), 0,
         "http://a.test/x.png", "body"},
        {"version 1 has no flags", Cache2File("body", 1, ":http://a.test/y", {{"response-head", head}}), 0,
         "http://a.test/y", "body"},
        {"compiled script after the body", Cache2File("scriptBYTECODE", 3, ":http://a.test/s.js", {{"alt-data", "1;6,js"}}),
         0, "http://a.test/s.js", "script"},
        {"empty body", Cache2File("", 3, ":http://a.test/e", {}), 0, "http://a.test/e", ""},
        {"key without its NUL", noNul, -1, "", ""},
        {"metadata offset past the end", pastEnd, -1, "", ""},
        {"version 0", Cache2File("abc", 0, ":http://a.test/x", {}), -1, "", ""},
    };
    test::TempFolder folder;
    for (const Case& c : cases) {
        CONTAINER_ENTRY entry;
        ASSERT_EQ(ReadEntry(folder, name, c.file, entry), c.result) << c.what;
        if (c.result != 0)
            continue;
        EXPECT_EQ(entry.url, c.url) << c.what;
        EXPECT_EQ(BodyOf(entry.path, entry.body), c.body) << c.what;
    }
    CONTAINER_ENTRY entry;
    // The content type is checked apart from the table, which has no field for it.
    ReadEntry(folder, name, Cache2File("body", 3, "a,:http://a.test/x.png", {{"response-head", head}}), entry);
    EXPECT_EQ(entry.contentType, "image/png");
}

TEST(FirefoxCacheEntry, IsRecognisedByItsPlace)
{
    struct Case {
        const char* path;
        bool entry;
        bool removedFolder;
    };
    // An entry needs exactly forty upper-case hex digits directly under cache2/entries; 39 digits,
    // a 'G' or the doomed folder fail. A removed folder is doomed or a name starting with trash,
    // directly under cache2.
    const Case cases[] = {
        {"/p/cache2/entries/0123456789ABCDEF0123456789ABCDEF01234567", true, false},
        {"/p/cache2/entries/0123456789ABCDEF0123456789ABCDEF0123456", false, false},
        {"/p/cache2/entries/0123456789ABCDEF0123456789ABCDEF0123456G", false, false},
        {"/p/cache2/doomed/0123456789ABCDEF0123456789ABCDEF01234567", false, false},
        {"/p/other/0123456789ABCDEF0123456789ABCDEF01234567", false, false},
        {"/p/cache2/doomed", false, true},
        {"/p/cache2/trash12345", false, true},
        {"/p/cache2/entries", false, false},
        {"/p/doomed", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsFirefoxEntryPath(c.path), c.entry) << c.path;
        EXPECT_EQ(IsFirefoxRemovedFolder(c.path), c.removedFolder) << c.path;
    }
}

TEST(BlockFileCache, ReadsEveryEntryWithABody)
{
    const std::string folder = kBrowsers + "/blockfile";
    std::vector<CONTAINER_ENTRY> entries;
    ASSERT_EQ(ReadBlockFileCache(folder, entries, nullptr), 0);
    std::map<std::string, CONTAINER_ENTRY> byUrl;
    // Entries are keyed by URL for lookup; the fixture's URLs differ, so no entry replaces
    // another.
    for (CONTAINER_ENTRY& entry : entries)
        byUrl[entry.url] = entry;
    // The looping chain is walked once; the entry whose body lies outside
    // data_2 is left out.
    ASSERT_EQ(entries.size(), 3u);
    // The JPEG body lies inside the data_2 block file, while the PNG is read from its own f_000001
    // file.
    const CONTAINER_ENTRY& jpeg = byUrl.at("http://example.test/a.jpg?size=small");
    EXPECT_EQ(jpeg.path, folder + "/data_2");
    EXPECT_EQ(jpeg.contentType, "image/jpeg");
    const CONTAINER_ENTRY& png = byUrl.at("http://example.test/images/big.png");
    EXPECT_EQ(png.path, folder + "/f_000001");
    EXPECT_EQ(png.contentType, "image/png");
    // The GIF's URL is the host followed by sixty "long/" parts, 300 characters, and then the file
    // name.
    std::string gifUrl = "http://example.test/";
    for (int i = 0; i < 60; ++i)
        gifUrl += "long/";
    EXPECT_EQ(byUrl.at(gifUrl + "spinner.gif").contentType, "image/gif");
    for (const CONTAINER_ENTRY& entry : entries)
        EXPECT_EQ(entry.kind, ContainerKind::ChromiumBlock);
}

TEST(BlockFileCache, SavedBodiesMatchTheStoredOnes)
{
    const std::string folder = kBrowsers + "/blockfile";
    std::map<std::string, std::string> sums;
    std::ifstream in(folder + "/bodies.sha256");
    // Each line of the sums file holds a hash and then a URL, separated by whitespace.
    for (std::string sum, url; in >> sum >> url;)
        sums[url] = sum;
    std::vector<CONTAINER_ENTRY> entries;
    ASSERT_EQ(ReadBlockFileCache(folder, entries, nullptr), 0);
    test::TempFolder target;
    for (CONTAINER_ENTRY& entry : entries) {
        CFoundFile file;
        // The URL is copied first, because the entry is moved into the record below.
        std::string url = entry.url;
        ASSERT_EQ(IdentifyContainerEntry(file, std::move(entry), FIND_ALL, nullptr, false), 0) << url;
        std::string saved;
        ASSERT_EQ(SaveIntoFolder(file, target.Path(), false, saved), SAVE_OK);
        // A URL missing from the sums file reads as an empty hash here, so the test fails rather
        // than skips it.
        EXPECT_EQ(test::Sha256Of(saved), sums[url]) << url;
    }
}

// A copy of the block-file fixture to turn hostile.
void CopyBlockFileCache(const test::TempFolder& folder)
{
    // Copies the index, the four block files and the one external body file, so a test can change
    // the copy freely.
    for (const char* name : {"index", "data_0", "data_1", "data_2", "data_3", "f_000001"})
        test::WriteFile(folder.Path(name), test::ReadFile(kBrowsers + "/blockfile/" + name));
}

TEST(BlockFileCache, AMemberFileThatIsALinkIsNotRead)
{
    test::TempFolder folder;
    test::TempFolder outside;
    CopyBlockFileCache(folder);
    // The body of the PNG entry leads to a private file.
    test::WriteFile(outside.Path("secret"), test::ReadFile(kBrowsers + "/blockfile/f_000001"));
    // The copy is replaced by a link to a file outside the cache folder that holds the same bytes.
    unlink(folder.Path("f_000001").c_str());
    ASSERT_EQ(symlink(outside.Path("secret").c_str(), folder.Path("f_000001").c_str()), 0);
    std::vector<CONTAINER_ENTRY> entries;
    ASSERT_EQ(ReadBlockFileCache(folder.Path(), entries, nullptr), 0);
    // Of the fixture's three entries, only the one whose body sits in the linked file is dropped;
    // the scan as a whole still succeeds.
    EXPECT_EQ(entries.size(), 2u);
    for (const CONTAINER_ENTRY& entry : entries)
        EXPECT_NE(entry.path, folder.Path("f_000001"));

    // Made a link after the scan: Save still refuses it.
    CFoundFile file;
    // The record is built by hand, as if the file had become a link after a scan, with a 100-byte
    // body range at 0.
    file.m_strPath = folder.Path("f_000001");
    file.m_container = ContainerKind::ChromiumBlock;
    file.m_body.ranges = {{0, 100}};
    file.m_strFormat = "png";
    std::string saved;
    EXPECT_EQ(SaveIntoFolder(file, outside.Path(), false, saved), SAVE_FAILED);
}

TEST(BlockFileCache, AHugeKeyLengthCostsNothing)
{
    test::TempFolder folder;
    CopyBlockFileCache(folder);
    // The entry with a key of its own out of line: its length says 2 GiB, in a
    // sparse f_ file big enough to seem to hold it.
    std::vector<uint8_t> entries = test::ReadFile(folder.Path("data_1"));
    size_t patched = 0;
    // data_1 is walked in 256-byte blocks from offset 8192. A non-zero word at +36 marks the one
    // entry patched below; comparing against zero holds in either byte order.
    for (size_t at = 8192; at + 256 <= entries.size(); at += 256) {
        uint32_t longKey = 0;
        std::memcpy(&longKey, &entries[at + 36], 4);
        if (longKey == 0)
            continue;
        // The key length at +32 becomes 0x7FFFFFFF, the largest 32-bit signed value.
        PutLe(entries, at + 32, 0x7FFFFFFF, 4);
        PutLe(entries, at + 36, 0x80000002, 4);  // f_000002
        ++patched;
    }
    ASSERT_EQ(patched, 1u);
    test::WriteFile(folder.Path("data_1"), entries);
    int sparse = open(folder.Path("f_000002").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(sparse, 0);
    // The file is made 3 << 30 bytes (3 GiB) long, more than the claimed key length, so only the
    // parser's own limits can reject the entry.
    ASSERT_EQ(ftruncate(sparse, int64_t{3} << 30), 0);
    close(sparse);
    std::vector<CONTAINER_ENTRY> read;
    ASSERT_EQ(ReadBlockFileCache(folder.Path(), read, nullptr), 0);
    // Without the patched entry, the fixture's three entries drop to two.
    EXPECT_EQ(read.size(), 2u) << "the entry with the impossible key is left out";
}

TEST(BlockFileCache, DamagedIndexGivesNothing)
{
    const std::vector<uint8_t> index = test::ReadFile(kBrowsers + "/blockfile/index");
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> wrongMagic = index;
    wrongMagic[0] ^= 1;
    std::vector<uint8_t> hugeTable = index;
    // The case name marks the field at offset 28 as the table size; 0x00FFFFFF makes it larger
    // than the file.
    PutLe(hugeTable, 28, 0x00FFFFFF, 4);
    const Case cases[] = {
        {"wrong magic", wrongMagic},
        {"table larger than the file", hugeTable},
        {"cut inside the table", std::vector<uint8_t>(index.begin(), index.end() - 1)},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh folder holding only the damaged index.
        test::TempFolder folder;
        test::WriteFile(folder.Path("index"), c.bytes);
        std::vector<CONTAINER_ENTRY> entries;
        EXPECT_EQ(ReadBlockFileCache(folder.Path(), entries, nullptr), -1) << c.what;
        // A refused index must also leave the output list empty, not partly filled.
        EXPECT_TRUE(entries.empty());
    }
}

}  // namespace
}  // namespace vorlix
