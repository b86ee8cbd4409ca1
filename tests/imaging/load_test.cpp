// Where the bytes come from (files, byte ranges of a cache entry, memory, our
// embedded art) and how failures are reported.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "imaging/image.h"
#include "imaging/png_encoder.h"

namespace vorlix {
namespace {

// The two error texts this file expects: the first for bytes that no decoder accepts, the second
// for a source that can't be opened.
const char* const FORMAT_ERROR = "Decode: Unknown or wrong format";
const char* const OPEN_ERROR = "null file handler";

std::string Fixture(const char* name)
{
    return std::string(VORLIX_FIXTURES) + "/imaging/" + name;
}

// Reads a fixture whole as raw bytes. A file that can't be opened gives an empty vector.
std::vector<uint8_t> ReadFixture(const char* name)
{
    std::ifstream in(Fixture(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A private temporary file, removed when the test ends.
class TempFile {
public:
    // mkstemp replaces the six X characters with a unique name and creates the file, so tests
    // never share a path. The write must store every byte.
    explicit TempFile(const std::vector<uint8_t>& bytes)
    {
        char name[] = "/tmp/vorlix-imaging-XXXXXX";
        int fd = mkstemp(name);
        EXPECT_GE(fd, 0);
        m_strPath = name;
        EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(fd);
    }
    // The file is unlinked when the object goes out of scope, which also happens after a failed
    // assertion.
    ~TempFile() { unlink(m_strPath.c_str()); }
    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strPath;
};

// Up to 15 levels of drift per channel still count as red, so decoded JPEGs pass, but alpha must
// be fully opaque.
bool IsRed(PIXEL_RGBA c)
{
    return c.r > 240 && c.g < 15 && c.b < 15 && c.a == 255;
}

// Each bad source must fail, give its own error text and leave no picture. A missing path and a
// folder can't be opened. An empty file, 300 bytes of 0x5A and a .jp2 file do open, but no decoder
// accepts them.
TEST(LoadErrors, EachFailureKeepsItsText)
{
    TempFile empty({});
    TempFile garbage(std::vector<uint8_t>(300, 0x5A));
    struct CASE {
        std::string path;
        const char* error;
    } cases[] = {
        {"/nonexistent/picture.png", OPEN_ERROR},
        {std::string(VORLIX_FIXTURES) + "/imaging", OPEN_ERROR},  // a folder is not a file
        {empty.Path(), FORMAT_ERROR},
        {garbage.Path(), FORMAT_ERROR},
        {Fixture("quad.jp2"), FORMAT_ERROR},  // recognised elsewhere, not decoded
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.path);
        CImage image;
        EXPECT_FALSE(image.Load(c.path));
        EXPECT_EQ(image.Error(), c.error);
        EXPECT_FALSE(image.IsValid());
    }
}

// A failed load drops the earlier picture, leaving width 0, and a later success clears the error
// text.
TEST(LoadErrors, FailedLoadDropsThePreviousPictureAndSuccessClearsTheError)
{
    CImage image;
    ASSERT_TRUE(image.Load(Fixture("png_rgb.png")));
    EXPECT_FALSE(image.Load(Fixture("quad.jp2")));
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.Width(), 0);
    ASSERT_TRUE(image.Load(Fixture("gif_plain.gif")));
    EXPECT_TRUE(image.Error().empty());
}

// Each of these five files, cut to half its length, must fail with the format error. The JPEG is
// cut to three quarters and may either fail or decode; its width is checked only when it decodes.
TEST(LoadErrors, TruncatedFilesFailOrDecodeButNeverReadPastTheEnd)
{
    for (const char* name : {"png_rgb.png", "gif_plain.gif", "bmp24.bmp", "ico_png.ico", "webp_lossless.webp"}) {
        std::vector<uint8_t> bytes = ReadFixture(name);
        bytes.resize(bytes.size() / 2);
        CImage image;
        EXPECT_FALSE(image.LoadFromMemory(bytes)) << name;
        EXPECT_EQ(image.Error(), FORMAT_ERROR);
    }
    // libjpeg pads a cut-off JPEG with grey: the top still shows.
    std::vector<uint8_t> jpeg = ReadFixture("jpeg_baseline.jpg");
    jpeg.resize(jpeg.size() * 3 / 4);
    CImage image;
    if (image.LoadFromMemory(jpeg)) {
        EXPECT_EQ(image.Width(), 30);
    }
}

TEST(LoadSources, MemoryAndDetectionByContentNotName)
{
    std::vector<uint8_t> png = ReadFixture("png_rgb.png");
    TempFile misnamed(png);  // no extension at all, and the content decides
    CImage fromFile, fromMemory;
    ASSERT_TRUE(fromFile.Load(misnamed.Path()));
    ASSERT_TRUE(fromMemory.LoadFromMemory(png));
    ASSERT_EQ(fromFile.ByteSize(), fromMemory.ByteSize());
    EXPECT_TRUE(std::equal(fromFile.Bits(), fromFile.Bits() + fromFile.ByteSize(), fromMemory.Bits()));
}

TEST(LoadSources, BodyInByteRangesOfALargerFile)
{
    // A cache entry: header, the JPEG split in two ranges with a gap, trailer.
    std::vector<uint8_t> jpeg = ReadFixture("jpeg_baseline.jpg");
    // half rounds down, so the second range takes the odd byte. For a 1001-byte JPEG, the ranges
    // are 500 bytes at offset 100 and 501 bytes at offset 650.
    const size_t half = jpeg.size() / 2;
    std::vector<uint8_t> entry(100, 0xEE);
    entry.insert(entry.end(), jpeg.begin(), jpeg.begin() + half);
    entry.insert(entry.end(), 50, 0x11);
    entry.insert(entry.end(), jpeg.begin() + half, jpeg.end());
    entry.insert(entry.end(), 70, 0x22);
    TempFile file(entry);

    FILE_BODY body;
    // Each range is a file offset and a length. The first starts after the 100-byte header; the
    // second starts after the first part and the 50-byte gap.
    body.ranges = {{100, static_cast<int64_t>(half)},
                   {static_cast<int64_t>(100 + half + 50), static_cast<int64_t>(jpeg.size() - half)}};
    CImage image;
    ASSERT_TRUE(image.Load(file.Path(), body)) << image.Error();
    EXPECT_EQ(image.Width(), 30);
    EXPECT_TRUE(IsRed(image.PixelColor(7, 5)));

    CImage boxed;
    // LoadForBox reads the same ranges. A 30x22 picture already fits 160x120, so it is not shrunk.
    ASSERT_TRUE(boxed.LoadForBox(file.Path(), body, 160, 120));
    EXPECT_EQ(boxed.Width(), 30);

    CImage whole;  // the same file read whole starts with the header bytes
    // Read without ranges, the file starts with the 0xEE header, so detection fails.
    EXPECT_FALSE(whole.Load(file.Path()));
    EXPECT_EQ(whole.Error(), FORMAT_ERROR);
}

TEST(LoadSources, EmbeddedResource)
{
    CImage image;
    // Embedded art is looked up by name. A missing name reports the same text as a file that can't
    // be opened and leaves the image invalid.
    ASSERT_TRUE(image.LoadFromResource("quad.png")) << image.Error();
    EXPECT_EQ(image.Width(), 30);
    EXPECT_TRUE(IsRed(image.PixelColor(7, 5)));

    EXPECT_FALSE(image.LoadFromResource("missing.png"));
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.Error(), OPEN_ERROR);
}

TEST(LoadForBox, BigJpegDecodesAtTheSmallestScaleThatCoversTheBox)
{
    // big.jpg is 1600 x 1200; libjpeg scales by 1/8, 1/4 and 1/2.
    struct CASE {
        // The scale chosen is the smallest at which both sides still reach the box. For a 201x150
        // box, 1/8 gives 200 wide, one short, so 1/4 (400x300) is used. A box 801 wide needs the
        // full 1600.
        int boxW, boxH, width, height;
    } cases[] = {
        {160, 120, 200, 150},
        {200, 150, 200, 150},
        {201, 150, 400, 300},
        {400, 300, 400, 300},
        {100, 500, 800, 600},
        {801, 10, 1600, 1200},
        {4000, 4000, 1600, 1200},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.boxW << "x" << c.boxH);
        CImage image;
        // An empty FILE_BODY stands for the whole file.
        ASSERT_TRUE(image.LoadForBox(Fixture("big.jpg"), FILE_BODY{}, c.boxW, c.boxH));
        EXPECT_EQ(image.Width(), c.width);
        EXPECT_EQ(image.Height(), c.height);
        // SourceWidth and SourceHeight keep the size stored in the file, whatever scale was
        // decoded.
        EXPECT_EQ(image.SourceWidth(), 1600);
        EXPECT_EQ(image.SourceHeight(), 1200);
        // The centre pixel must keep the same colour, within 8, at every scale.
        PIXEL_RGBA mid = image.PixelColor(c.width / 2, c.height / 2);
        EXPECT_NEAR(mid.r, 0x30, 8);
        EXPECT_NEAR(mid.g, 0x80, 8);
        EXPECT_NEAR(mid.b, 0xC0, 8);
    }
}

bool Same(PIXEL_RGBA a, PIXEL_RGBA b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST(LoadForBox, BigPngShrinksByAWholeFactorWhileDecoding)
{
    // big_alpha.png is 1601 x 1201: red, green / transparent, white, split at
    // 800 and 600; 1601 leaves a partial block at the right and bottom edges.
    struct CASE {
        // Each side is divided by a whole factor and rounded up: 1601 / 8 = 200.125 gives 201, and
        // 1201 / 8 gives 151. The factor is the largest whose result still covers the box. For a
        // 300x300 box, 5 gives 321x241, which is under 300 high, so 4 is used.
        int boxW, boxH, width, height;
    } cases[] = {
        {160, 120, 201, 151},   // by 8
        {400, 300, 401, 301},   // by 4
        {300, 300, 401, 301},   // by 5 would be too low
        {2000, 2000, 1601, 1201},
    };
    const PIXEL_RGBA red{255, 0, 0, 255}, green{0, 255, 0, 255}, white{255, 255, 255, 255};
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.boxW << "x" << c.boxH);
        CImage image;
        ASSERT_TRUE(image.LoadForBox(Fixture("big_alpha.png"), FILE_BODY{}, c.boxW, c.boxH));
        ASSERT_EQ(image.Width(), c.width);
        ASSERT_EQ(image.Height(), c.height);
        EXPECT_EQ(image.SourceWidth(), 1601);
        EXPECT_EQ(image.SourceHeight(), 1201);
        // The quarter points lie well inside one region each. The last pixel, built from the
        // partial edge block, must still be pure white.
        EXPECT_TRUE(Same(image.PixelColor(c.width / 4, c.height / 4), red));
        EXPECT_TRUE(Same(image.PixelColor(c.width * 3 / 4, c.height / 4), green));
        EXPECT_EQ(image.PixelColor(c.width / 4, c.height * 3 / 4).a, 0);
        EXPECT_TRUE(Same(image.PixelColor(c.width - 1, c.height - 1), white));
    }

    // By 3 a block straddles the split at x = 800 (columns 798, 799, 800):
    // colours mix by area, and a transparent share thins the alpha only.
    CImage image;
    // A box 500 wide gives factor 3, and 1601 / 3 rounded up is 534. Column 266 covers source
    // columns 798 to 800: two red and one green, giving 255 * 2 / 3 = 170 and 255 / 3 = 85. In the
    // lower half, that block is two transparent pixels and one white one, so the colour stays
    // white and alpha drops to 85.
    ASSERT_TRUE(image.LoadForBox(Fixture("big_alpha.png"), FILE_BODY{}, 500, 10));
    ASSERT_EQ(image.Width(), 534);
    EXPECT_TRUE(Same(image.PixelColor(266, 100), PIXEL_RGBA{170, 85, 0, 255}));
    EXPECT_TRUE(Same(image.PixelColor(266, 300), PIXEL_RGBA{255, 255, 255, 85}));
}

// Pixels that inflate to more than 64 MiB are not inflated in one piece:
// libpng streams them, shrinking row by row, with the same result.
TEST(LoadForBox, AVeryBigPngShrinksRowByRowToo)
{
    // Each inflated row is one filter byte plus 4097 * 4 colour bytes, so 16389 * 4097 = 67145733
    // bytes, just above 64 MiB (67108864).
    const int side = 4097;  // (4097 * 4 + 1) * 4097 bytes inflated
    CImage big;
    ASSERT_TRUE(big.Allocate(side, side));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t* p = big.Bits() + (static_cast<size_t>(y) * side + x) * 4;
            // The split at 2048 leaves the right and bottom quadrants 2049 pixels wide and high.
            const PIXEL_RGBA colour = y < 2048 ? (x < 2048 ? PIXEL_RGBA{255, 0, 0, 255} : PIXEL_RGBA{0, 255, 0, 255})
                                               : (x < 2048 ? PIXEL_RGBA{0, 0, 0, 0} : PIXEL_RGBA{255, 255, 255, 255});
            p[0] = colour.r, p[1] = colour.g, p[2] = colour.b, p[3] = colour.a;
        }
    std::vector<uint8_t> png;
    // The picture is encoded in memory, and a plain in-memory load must first succeed at full
    // size.
    ASSERT_TRUE(EncodePng(big, png));
    CImage image;
    ASSERT_TRUE(image.LoadFromMemory(png));
    ASSERT_EQ(image.Width(), side);
    const std::string path = testing::TempDir() + "/very_big.png";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    // 4097 / 8 rounded up is 513 on both sides. The colours at the quarter points must match the
    // full picture exactly.
    ASSERT_TRUE(image.LoadForBox(path, FILE_BODY{}, 160, 120));
    unlink(path.c_str());
    ASSERT_EQ(image.Width(), 513);  // by 8
    ASSERT_EQ(image.Height(), 513);
    EXPECT_EQ(image.SourceWidth(), side);
    EXPECT_TRUE(Same(image.PixelColor(100, 100), PIXEL_RGBA{255, 0, 0, 255}));
    EXPECT_TRUE(Same(image.PixelColor(400, 100), PIXEL_RGBA{0, 255, 0, 255}));
    EXPECT_EQ(image.PixelColor(100, 400).a, 0);
    EXPECT_TRUE(Same(image.PixelColor(512, 512), PIXEL_RGBA{255, 255, 255, 255}));
}

TEST(LoadForBox, FormatsThatCanShrinkWhileDecodingDoAndTheOthersDecodeWhole)
{
    // Against an 8x6 box, PNG, GIF and lossless WebP shrink while decoding. The interlaced PNG and
    // the BMP are decoded at full size.
    struct CASE {
        const char* file;
        int width, height;
    } cases[] = {
        {"png_rgb.png", 8, 6},  // 30 x 22 by 4 still covers 8 x 6
        {"png_interlaced.png", 30, 22},
        {"gif_plain.gif", 8, 6},
        {"bmp24.bmp", 30, 22},
        {"webp_lossless.webp", 8, 6},
    };
    for (const CASE& c : cases) {
        CImage image;
        ASSERT_TRUE(image.LoadForBox(Fixture(c.file), FILE_BODY{}, 8, 6)) << c.file;
        EXPECT_EQ(image.Width(), c.width) << c.file;
        EXPECT_EQ(image.Height(), c.height) << c.file;
        EXPECT_EQ(image.SourceWidth(), 30) << c.file;
        EXPECT_EQ(image.SourceHeight(), 22) << c.file;
        // A later full load, or a new bitmap, forgets the reduction.
        ASSERT_TRUE(image.Load(Fixture(c.file)));
        EXPECT_EQ(image.SourceWidth(), image.Width());
        ASSERT_TRUE(image.LoadForBox(Fixture(c.file), FILE_BODY{}, 8, 6));
        // Allocate sets the source size to the new bitmap's size, so the last file's 30x22 is
        // gone.
        ASSERT_TRUE(image.Allocate(3, 3));
        EXPECT_EQ(image.SourceWidth(), 3);
    }
}

// Small files that say they are huge (tests/fixtures/imaging/make_hostile.py).
TEST(HostilePictures, CostWhatTheFileCanHoldNotWhatItSays)
{
    CImage image;
    // 16 KiB with a 16384 x 16383 screen around a 1 x 1 frame: the frame is all there is.
    ASSERT_TRUE(image.Load(Fixture("hostile_screen.gif")));
    // The declared screen size is ignored; only the 1x1 frame is decoded.
    EXPECT_EQ(image.Width(), 1);
    EXPECT_EQ(image.Height(), 1);
    // Lossless WebP of 680 bytes saying 4000 x 4000 and 12000 x 12000.
    for (const char* file : {"hostile_lossless.webp", "hostile_lossless_huge.webp"}) {
        // Both the full load and the load for a small box must refuse these files.
        EXPECT_FALSE(image.Load(Fixture(file))) << file;
        EXPECT_FALSE(image.LoadForBox(Fixture(file), FILE_BODY{}, 160, 120)) << file;
    }
}

TEST(Allocate, RefusesEmptyNegativeAndAbsurdSizes)
{
    // 65536 x 1024 is allowed, but one more row is not. A zero or negative side is refused, as is
    // 2^29 on either side with 1 on the other. 2^32 x 2^32 is refused too; its pixel count doesn't
    // fit in 64-bit signed arithmetic.
    struct CASE {
        int64_t width, height;
        bool ok;
    } cases[] = {
        {1, 1, true},          {0, 5, false},           {5, -1, false},
        {65536, 1024, true},   {65536, 1025, false},    {int64_t(1) << 29, 1, false},
        {1, int64_t(1) << 29, false}, {int64_t(1) << 32, int64_t(1) << 32, false},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(CImage::IsSizeAllowed(c.width, c.height), c.ok) << c.width << "x" << c.height;

    CImage image;
    // 3x2 pixels at 4 bytes each gives 24 bytes. A refused Allocate leaves the image invalid with
    // size 0, dropping the earlier picture.
    EXPECT_TRUE(image.Allocate(3, 2));
    EXPECT_EQ(image.ByteSize(), 24u);
    EXPECT_FALSE(image.Allocate(0, 2));
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.ByteSize(), 0u);
}

}  // namespace
}  // namespace vorlix
