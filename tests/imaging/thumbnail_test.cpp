// Fit-and-pad thumbnails and the scaled pictures kept in memory.
#include <gtest/gtest.h>

#include <string>

#include "imaging/image.h"

namespace vorlix {
namespace {

// BLACK_CANVAS is fully transparent black, used as the padding colour.
constexpr PIXEL_RGBA RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLACK_CANVAS{0, 0, 0, 0};

bool Same(PIXEL_RGBA a, PIXEL_RGBA b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Left half red, right half green: shows a flip or a shift after scaling.
CImage Halves(int width, int height)
{
    CImage image;
    EXPECT_TRUE(image.Allocate(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.Bits() + y * image.BytesPerLine() + x * 4;
            // x < width / 2 rounds down, so for an odd width the middle column is green, and a
            // 1-pixel-wide picture is all green.
            PIXEL_RGBA c = x < width / 2 ? RED : GREEN;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return image;
}

// A box and the size the picture must take inside it: the largest size with the source's shape
// that fits the box. A picture that already fits keeps its size.
struct FIT_CASE {
    int width, height, boxW, boxH;
    int fitW, fitH;  // the picture inside the thumbnail
};

// 400x100 scales by 160 / 400 = 0.4 to 160x40, and 100x800 scales by 120 / 800 = 0.15 to 15x120.
// 161x120 scales by 160 / 161, giving 119.25 high, kept as 119. 5000x2 would fall below one row
// and is kept at 1.
const FIT_CASE FIT_CASES[] = {
    {400, 100, 160, 120, 160, 40},  // wide: bars above and below
    {800, 600, 160, 120, 160, 120},
    {800, 200, 160, 120, 160, 40},
    {100, 800, 160, 120, 15, 120},  // tall: bars left and right
    {100, 80, 160, 120, 100, 80},   // fits: kept, only padded
    {50, 50, 160, 120, 50, 50},
    {160, 120, 160, 120, 160, 120},
    {161, 120, 160, 120, 160, 119},
    {5000, 2, 160, 120, 160, 1},    // never shrinks to nothing
    {2, 5000, 160, 120, 1, 120},
};

// Failure messages show a case as, for example, "400x100 in 160x120".
void PrintTo(const FIT_CASE& c, std::ostream* out)
{
    *out << c.width << "x" << c.height << " in " << c.boxW << "x" << c.boxH;
}

class ThumbnailFit : public testing::TestWithParam<FIT_CASE> {};

// The picture's offsets are half the spare room, rounded down. For example, 15 wide in 160 leaves
// 145, so the picture starts at column 72.
TEST_P(ThumbnailFit, PictureIsCentredOnTheCanvas)
{
    const FIT_CASE& c = GetParam();
    CImage source = Halves(c.width, c.height);
    const PIXEL_RGBA canvas{10, 20, 30, 40};
    CImage thumb;
    ASSERT_TRUE(source.Thumbnail(c.boxW, c.boxH, canvas, thumb));
    ASSERT_EQ(thumb.Width(), c.boxW);
    ASSERT_EQ(thumb.Height(), c.boxH);
    const int left = (c.boxW - c.fitW) / 2, top = (c.boxH - c.fitH) / 2;
    for (int y = 0; y < c.boxH; ++y)
        for (int x = 0; x < c.boxW; ++x) {
            // Every pixel outside the picture must be exactly the canvas colour, alpha 40
            // included. Every pixel inside must be opaque, since the whole source is opaque.
            bool inside = x >= left && x < left + c.fitW && y >= top && y < top + c.fitH;
            if (!inside)
                ASSERT_TRUE(Same(thumb.PixelColor(x, y), canvas)) << x << "," << y;
            else
                ASSERT_EQ(thumb.PixelColor(x, y).a, 255) << x << "," << y;
        }
    // With fewer than 4 columns, an edge column can average both halves, so colours are only
    // checked from 4 up.
    if (c.fitW >= 4) {  // the left quarter is red, the right quarter green
        EXPECT_TRUE(Same(thumb.PixelColor(left, top + c.fitH / 2), RED));
        EXPECT_TRUE(Same(thumb.PixelColor(left + c.fitW - 1, top + c.fitH / 2), GREEN));
    }
}

// ScaledToFit must give the same size as the picture inside the thumbnail and leave the source
// valid.
TEST_P(ThumbnailFit, ScaledToFitIsThePictureWithoutPadding)
{
    const FIT_CASE& c = GetParam();
    CImage source = Halves(c.width, c.height);
    CImage fit;
    ASSERT_TRUE(source.ScaledToFit(c.boxW, c.boxH, fit));
    EXPECT_EQ(fit.Width(), c.fitW);
    EXPECT_EQ(fit.Height(), c.fitH);
    EXPECT_TRUE(source.IsValid());
}

// Names such as "400x100_in_160x120".
std::string FitName(const testing::TestParamInfo<FIT_CASE>& info)
{
    const FIT_CASE& c = info.param;
    return std::to_string(c.width) + "x" + std::to_string(c.height) + "_in_" + std::to_string(c.boxW) + "x" +
           std::to_string(c.boxH);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ThumbnailFit, testing::ValuesIn(FIT_CASES), FitName);

// 400x100 in 160x120 gives a 160x40 picture on rows 40 to 79, with 40-row bars above and below.
// Rows 39 and 80 are canvas; the picture starts red on the left and ends green on the right.
TEST(Thumbnail, DefaultCanvasIsBlackWithBarsOfEqualSize)
{
    CImage thumb;
    ASSERT_TRUE(Halves(400, 100).Thumbnail(160, 120, BLACK_CANVAS, thumb));
    EXPECT_TRUE(Same(thumb.PixelColor(0, 39), BLACK_CANVAS));
    EXPECT_TRUE(Same(thumb.PixelColor(0, 40), RED));
    EXPECT_TRUE(Same(thumb.PixelColor(159, 79), GREEN));
    EXPECT_TRUE(Same(thumb.PixelColor(159, 80), BLACK_CANVAS));
}

// Two pixels shrink to one by area. Black and white give 128, 127.5 rounded up. Colour is weighted
// by alpha, so a transparent neighbour leaves the blue at full strength and only halves alpha to
// 128. Two transparent pixels give all zeros.
TEST(Thumbnail, AreaAveragingMixesColoursAndRespectsAlpha)
{
    struct CASE {
        PIXEL_RGBA left, right, expected;
    } cases[] = {
        {{0, 0, 0, 255}, {255, 255, 255, 255}, {128, 128, 128, 255}},
        {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}},
        // a transparent neighbour does not darken the colour, it thins it
        {{0, 0, 0, 0}, {0, 0, 255, 255}, {0, 0, 255, 128}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const CASE& c : cases) {
        CImage source;
        ASSERT_TRUE(source.Allocate(2, 1));
        for (int x = 0; x < 2; ++x) {
            PIXEL_RGBA v = x ? c.right : c.left;
            uint8_t* p = source.Bits() + x * 4;
            p[0] = v.r, p[1] = v.g, p[2] = v.b, p[3] = v.a;
        }
        CImage one;
        ASSERT_TRUE(source.ScaledToFit(1, 1, one));
        ASSERT_EQ(one.Width(), 1);
        PIXEL_RGBA got = one.PixelColor(0, 0);
        EXPECT_TRUE(Same(got, c.expected))
            << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a);
    }
}

// With no picture, or with a box side of zero or less, both calls fail.
TEST(Thumbnail, FailsWithoutPictureOrBox)
{
    CImage empty, out;
    EXPECT_FALSE(empty.Thumbnail(160, 120, BLACK_CANVAS, out));
    EXPECT_FALSE(empty.ScaledToFit(160, 120, out));
    CImage picture = Halves(10, 10);
    EXPECT_FALSE(picture.Thumbnail(0, 120, BLACK_CANVAS, out));
    EXPECT_FALSE(picture.ScaledToFit(160, -1, out));
}

// Passing the source object as the destination must still give the scaled result in that object.
TEST(Thumbnail, DestinationMayBeTheSourceItself)
{
    CImage picture = Halves(400, 100);
    ASSERT_TRUE(picture.Thumbnail(160, 120, BLACK_CANVAS, picture));
    EXPECT_EQ(picture.Width(), 160);
    EXPECT_EQ(picture.Height(), 120);
    CImage other = Halves(400, 100);
    ASSERT_TRUE(other.ScaledToFit(160, 120, other));
    EXPECT_EQ(other.Width(), 160);
    EXPECT_EQ(other.Height(), 40);
}

// Copy duplicates the pixels, so destroying the source leaves the copy intact. x = 4 lies outside
// the 4-wide copy, so PixelColor gives all zeros.
TEST(Copy, DuplicatesPixelsAndLeavesTheSource)
{
    CImage source = Halves(4, 2), copy;
    copy.Copy(source);
    ASSERT_EQ(copy.Width(), 4);
    EXPECT_TRUE(Same(copy.PixelColor(3, 1), GREEN));
    source.Destroy();
    EXPECT_FALSE(source.IsValid());
    EXPECT_TRUE(Same(copy.PixelColor(0, 0), RED));
    EXPECT_TRUE(Same(copy.PixelColor(4, 0), PIXEL_RGBA{0, 0, 0, 0}));  // outside
}

}  // namespace
}  // namespace vorlix
