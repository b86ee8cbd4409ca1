/*
 * Tests ParseRanges, which reads comma-separated number pairs into BODY_RANGE entries, and
 * CRangeFile, which presents the listed byte ranges of one file, in order, as a single stream to
 * seek in and read. Ranges are clipped at the end of the file, and ranges that start past it are
 * dropped. Open refuses a folder, a list with nothing readable, and totals that do not fit a size.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/range_file.h"
#include "test_files.h"

namespace vorlix {
namespace {

TEST(RangeFile, ParseRanges)
{
    // Rejected inputs include an empty text, a missing half, a sign, a trailing comma, hex digits
    // and a number too large for 64 bits.
    struct CASE {
        const char* text;
        bool ok;
        size_t count;
    } cases[] = {
        {"0:10", true, 1},      {"5:10,20:3", true, 2}, {"", false, 0},        {"5", false, 0},
        {"5:", false, 0},       {":5", false, 0},       {"-1:5", false, 0},    {"1:5,", false, 0},
        {"1:0x5", false, 0},    {"99999999999999999999:1", false, 0},
    };
    for (const CASE& c : cases) {
        std::vector<BODY_RANGE> ranges;
        EXPECT_EQ(ParseRanges(c.text, ranges), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(ranges.size(), c.count) << c.text;
        }
    }
}

struct READ_CASE {
    const char* name;
    std::vector<BODY_RANGE> ranges;
    int64_t seek;
    // An empty range list means the whole file.
    const char* expected;  // everything read from the seek position on
};

TEST(RangeFile, ReadsTheConcatenation)
{
    test::CScratchFolder dir;
    std::string path = dir.Write("body", "0123456789abcdef");
    const READ_CASE cases[] = {
        {"whole file", {}, 0, "0123456789abcdef"},
        {"two pieces", {{2, 3}, {10, 4}}, 0, "234abcd"},
        {"seek into the second piece", {{2, 3}, {10, 4}}, 4, "bcd"},
        {"cut at the end of the file", {{14, 100}}, 0, "ef"},
        {"range past the end dropped", {{3, 2}, {40, 5}}, 0, "34"},
        {"seek past the end", {{0, 4}}, 9, ""},
    };
    // Reading in 3-byte pieces makes reads cross range boundaries; the loop must end on 0, not on
    // an error.
    for (const READ_CASE& c : cases) {
        CRangeFile file;
        ASSERT_TRUE(file.Open(path, c.ranges)) << c.name;
        ASSERT_TRUE(file.Seek(c.seek));
        std::string got;
        uint8_t buffer[3];
        int64_t n;
        while ((n = file.Read(buffer, sizeof(buffer))) > 0)
            got.append(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
        EXPECT_EQ(n, 0) << c.name;
        EXPECT_EQ(got, c.expected) << c.name;
    }
    CRangeFile nothing;
    // A single range starting past the end leaves nothing to read, so Open fails.
    EXPECT_FALSE(nothing.Open(path, {{100, 5}}));
    CRangeFile folder;
    EXPECT_FALSE(folder.Open(dir.Path(), {}));
}

TEST(RangeFile, RangesWhoseTotalPassesWhatASizeHoldsAreRefused)
{
    // A sparse file of 8 TiB and ranges over all of it, 2^21 + 1 times: the
    // total is 2^64 + 2^43, which would wrap round to a small, plausible size.
    test::CScratchFolder dir;
    std::string path = dir.Write("sparse", "");
    const int64_t size = int64_t{1} << 43;
    // truncate extends the empty file to 2^43 bytes without writing data.
    ASSERT_EQ(truncate(path.c_str(), size), 0);
    std::vector<BODY_RANGE> ranges((size_t{1} << 21) + 1, BODY_RANGE{0, size});
    CRangeFile file;
    EXPECT_FALSE(file.Open(path, ranges));
    CRangeFile fits;
    // 1000 ranges of 2^43 bytes each total about 8.8e15, which fits in int64. Size counts the
    // repeated range every time.
    ranges.resize(1000);
    ASSERT_TRUE(fits.Open(path, ranges));
    EXPECT_EQ(fits.Size(), 1000 * size);
}

}  // namespace
}  // namespace vorlix
