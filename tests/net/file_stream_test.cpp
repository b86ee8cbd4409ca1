/*
 * Drives a CFileStream through its calls in order and pins each return code. -1 means failure and
 * 0 success; 1 comes from Close when nothing is open and from Read at the end of data. Size, seek
 * and position calls return offsets.
 */
#include "net/file_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include "test_server.h"

namespace vorlix {
namespace {

TEST(FileStreamTest, OperationsAndTheirResults)
{
    test::CScratchFolder folder;
    CFileStream stream;
    char byte = 0;
    uint32_t count = 0;
    // Closed: every operation fails, closing says there was nothing.
    EXPECT_EQ(stream.GetSize(), -1);
    EXPECT_EQ(stream.Seek(0, 0), -1);
    EXPECT_EQ(stream.Write("x", 1, &count), -1);
    EXPECT_EQ(stream.Read(&byte, 1, &count), -1);
    EXPECT_EQ(stream.Flush(), -1);
    EXPECT_EQ(stream.Close(), 1);
    // A path under a missing folder can't be opened.
    EXPECT_EQ(stream.Open(folder.File("missing/file"), O_RDWR), -1);

    ASSERT_EQ(stream.Open(folder.File("f"), O_RDWR | O_CREAT), 0);
    EXPECT_EQ(stream.Write("hello world", 11, &count), 0);
    EXPECT_EQ(count, 11u);
    EXPECT_EQ(stream.GetPosition(), 11);
    EXPECT_EQ(stream.GetSize(), 11);
    // SetSize truncates the file to "hello" and returns the new size.
    EXPECT_EQ(stream.SetSize(5), 5);
    EXPECT_EQ(stream.GetSize(), 5);
    // Origin 2 counts from the end, so -1 lands on offset 4, the final 'o'. Origin 3 is refused.
    EXPECT_EQ(stream.Seek(-1, 2), 4);
    EXPECT_EQ(stream.Seek(0, 3), -1) << "no such origin";
    EXPECT_EQ(stream.Read(&byte, 1, &count), 0);
    EXPECT_EQ(byte, 'o');
    EXPECT_EQ(stream.Read(&byte, 1, &count), 1) << "the end of the data";
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(stream.WriteAt("x", 1, &count, 0), -1) << "not a stream that writes at offsets";
    EXPECT_EQ(stream.Flush(), 0);
    EXPECT_EQ(stream.Close(), 0);
    EXPECT_EQ(stream.Close(), 1);
}

}  // namespace
}  // namespace vorlix
