// Reading a body through its ranges and content encoding: what the sniffers,
// the image decoder and Save get, and when the body counts as complete.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "platform/file_body.h"
#include "test_files.h"

namespace vorlix {
namespace {

using test::Compress;

TEST(BodyReading, RangesAndEncodings)
{
    const std::vector<uint8_t> media = test::PatternBytes(200000);
    struct Case {
        const char* what;
        std::vector<uint8_t> stored;  // written after 10 bytes of header
        BodyEncoding encoding;
        bool complete;
        size_t expected;  // bytes of media that come out
    };
    // The second argument picks the wrapper, as the case names show: 15 + 16 for gzip, 15 for the
    // zlib wrapper, -15 for raw deflate.
    std::vector<uint8_t> cut = Compress(media, 15 + 16);
    // Half a gzip stream has no proper end, so the body must not count as complete and only a
    // prefix of the media can come out.
    cut.resize(cut.size() / 2);
    const Case cases[] = {
        {"identity", media, BodyEncoding::Identity, true, media.size()},
        {"gzip", Compress(media, 15 + 16), BodyEncoding::Gzip, true, media.size()},
        {"deflate with zlib wrapper", Compress(media, 15), BodyEncoding::Deflate, true, media.size()},
        {"raw deflate", Compress(media, -15), BodyEncoding::Deflate, true, media.size()},
        {"gzip cut in half gives its start", cut, BodyEncoding::Gzip, false, 0},
    };
    test::TempFolder folder;
    for (const Case& c : cases) {
        // The file is 10 'H' bytes, then the stored bytes, then 10 'T' bytes. The range {10, size}
        // must skip both, so any stray H or T would break the equality checks.
        std::vector<uint8_t> file(10 + c.stored.size() + 10, 'T');
        std::fill_n(file.begin(), 10, 'H');
        std::copy(c.stored.begin(), c.stored.end(), file.begin() + 10);
        test::WriteFile(folder.Path("f"), file);
        FILE_BODY body;
        body.ranges = {{10, static_cast<int64_t>(c.stored.size())}};
        body.encoding = c.encoding;
        int fd = open(folder.Path("f").c_str(), O_RDONLY);
        std::vector<uint8_t> out;
        bool complete = false;
        EXPECT_TRUE(StreamBodyFd(fd, body, [&](const uint8_t* data, size_t size) {
            out.insert(out.end(), data, data + size);
            return true;
        }, &complete)) << c.what;
        EXPECT_EQ(complete, c.complete) << c.what;
        // An expected count of 0 marks the cut case: the output only has to be a nonempty, correct
        // start of the media.
        if (c.expected) {
            EXPECT_EQ(out, media) << c.what;
        } else {
            ASSERT_FALSE(out.empty()) << c.what;
            EXPECT_TRUE(std::equal(out.begin(), out.end(), media.begin())) << c.what;
        }
        std::vector<uint8_t> head;
        // The same descriptor is read again after streaming, and the first 64 decoded bytes must
        // still come back, even from the cut gzip.
        EXPECT_TRUE(ReadBodyFd(fd, body, 64, head)) << c.what;
        EXPECT_EQ(head, std::vector<uint8_t>(media.begin(), media.begin() + 64)) << c.what;
        close(fd);
    }
}

TEST(BodyReading, SeveralRangesInOrderAndAnEncodingWeCannotUndo)
{
    test::TempFolder folder;
    test::WriteFile(folder.Path("f"), {'x', 'a', 'b', 'y', 'c', 'd', 'z'});
    FILE_BODY body;
    // Offsets 1 and 4 give "ab" and "cd". Offset 6 asks for 5 bytes of a 7-byte file, so only "z"
    // is there, giving "abcdz".
    body.ranges = {{1, 2}, {4, 2}, {6, 5}};  // the last one runs past the end
    std::vector<uint8_t> out;
    ASSERT_TRUE(ReadBody(folder.Path("f"), body, 100, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "abcdz");
    // The flag starts true so that the false seen afterwards proves the call cleared it.
    bool complete = true;
    int fd = open(folder.Path("f").c_str(), O_RDONLY);
    StreamBodyFd(fd, body, [](const uint8_t*, size_t) { return true; }, &complete);
    EXPECT_FALSE(complete) << "the file holds less than the ranges claim";
    // With an encoding marked Other, streaming must fail instead of passing the stored bytes
    // through.
    body.encoding = BodyEncoding::Other;
    EXPECT_FALSE(StreamBodyFd(fd, body, [](const uint8_t*, size_t) { return true; }, &complete));
    close(fd);
}

}  // namespace
}  // namespace vorlix
