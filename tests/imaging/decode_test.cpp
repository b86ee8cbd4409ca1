// Every format and bit depth we decode, checked at known points of each picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "imaging/image.h"

namespace vorlix {
namespace {

// One probe: a point of the decoded picture and the colour expected there.
struct POINT_COLOR {
    int x, y;
    PIXEL_RGBA color;  // alpha 0: only "transparent" is checked
};

// A fixture file with the format it must be detected as, its size, a per-channel tolerance and the
// probes to check. The tolerance is 0 for lossless encodings.
struct DECODE_CASE {
    const char* file;
    ImageFormat format;
    int width, height;
    int tolerance;  // per channel, for lossy encodings
    std::vector<POINT_COLOR> points;
};

// CLEAR stands for any transparent pixel: ExpectPoints checks only its alpha, never its colour.
constexpr PIXEL_RGBA RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255},
    WHITE{255, 255, 255, 255}, BLACK{0, 0, 0, 255}, CLEAR{0, 0, 0, 0};

// The 30x22 "quad" of make_fixtures.py: red, green / blue, white.
std::vector<POINT_COLOR> Quad(PIXEL_RGBA tl = RED, PIXEL_RGBA tr = GREEN, PIXEL_RGBA bl = BLUE,
                              PIXEL_RGBA br = WHITE)
{
    // The picture is 30 wide and 22 high, so it splits at x = 15 and y = 11. Probes at x 7 and 22
    // and y 5 and 16 each fall well inside one quadrant.
    return {{7, 5, tl}, {22, 5, tr}, {7, 16, bl}, {22, 16, br}};
}

// An opaque grey with the same value on all three channels, for the grey fixtures.
PIXEL_RGBA Gray(uint8_t v)
{
    return {v, v, v, 255};
}

// The 32x32 icons: red, green / transparent, white.
const std::vector<POINT_COLOR> ICON = {{8, 8, RED}, {24, 8, GREEN}, {8, 24, CLEAR}, {24, 24, WHITE}};

// Each row feeds all three tests below. The lossy JPEG, WebP and AVIF files get tolerances of 6 to
// 12; every other file must match exactly. The 1-bit BMP expects blue in three quadrants. The GIF
// with a local palette is 32x24 with its own probe points.
const DECODE_CASE CASES[] = {
    {"bmp1.bmp", ImageFormat::Bmp, 30, 22, 0, Quad(RED, BLUE, BLUE, BLUE)},
    {"bmp4.bmp", ImageFormat::Bmp, 30, 22, 0, Quad()},
    {"bmp4_magick.bmp", ImageFormat::Bmp, 30, 22, 0, Quad()},
    {"bmp8.bmp", ImageFormat::Bmp, 30, 22, 0, Quad()},
    {"bmp8_core.bmp", ImageFormat::Bmp, 30, 22, 0, Quad()},
    {"bmp16_555.bmp", ImageFormat::Bmp, 30, 22, 0, Quad()},
    {"bmp16_565.bmp", ImageFormat::Bmp, 30, 22, 0, Quad()},
    {"bmp24.bmp", ImageFormat::Bmp, 30, 22, 0, Quad()},
    {"bmp24_topdown.bmp", ImageFormat::Bmp, 30, 22, 0, Quad()},
    {"bmp32_rgb.bmp", ImageFormat::Bmp, 30, 22, 0, Quad()},
    {"bmp32_alpha.bmp", ImageFormat::Bmp, 30, 22, 0, Quad(RED, GREEN, CLEAR)},
    {"jpeg_baseline.jpg", ImageFormat::Jpeg, 30, 22, 6, Quad()},
    {"jpeg_progressive.jpg", ImageFormat::Jpeg, 30, 22, 6, Quad()},
    {"jpeg_gray.jpg", ImageFormat::Jpeg, 30, 22, 6, Quad(Gray(54), Gray(182), Gray(18), Gray(255))},
    {"jpeg_cmyk.jpg", ImageFormat::Jpeg, 30, 22, 6, Quad()},
    {"ico_png.ico", ImageFormat::Ico, 256, 256, 0,
     {{64, 64, RED}, {192, 64, GREEN}, {64, 192, BLUE}, {192, 192, WHITE}}},
    {"ico_dib8_mask.ico", ImageFormat::Ico, 32, 32, 0, ICON},
    {"ico_dib32_alpha.ico", ImageFormat::Ico, 32, 32, 0, ICON},
    {"gif_plain.gif", ImageFormat::Gif, 30, 22, 0, Quad()},
    {"gif_interlaced.gif", ImageFormat::Gif, 30, 22, 0, Quad()},
    {"gif_transparent.gif", ImageFormat::Gif, 30, 22, 0, Quad(RED, GREEN, CLEAR)},
    {"gif_local_palette.gif", ImageFormat::Gif, 32, 24, 0,
     {{2, 2, CLEAR}, {19, 14, RED}, {28, 14, GREEN}, {19, 21, BLUE}, {28, 21, CLEAR}}},
    {"png_rgb.png", ImageFormat::Png, 30, 22, 0, Quad()},
    {"png_rgba.png", ImageFormat::Png, 30, 22, 0, Quad(RED, GREEN, CLEAR)},
    {"png_rgb16.png", ImageFormat::Png, 30, 22, 0, Quad()},
    {"png_palette.png", ImageFormat::Png, 30, 22, 0, Quad()},
    {"png_palette_trns.png", ImageFormat::Png, 30, 22, 0, Quad(RED, GREEN, CLEAR)},
    {"png_rgb_trns.png", ImageFormat::Png, 30, 22, 0, Quad(RED, GREEN, CLEAR)},
    {"png_interlaced.png", ImageFormat::Png, 30, 22, 0, Quad()},
    {"png_gray.png", ImageFormat::Png, 30, 22, 0, Quad(Gray(54), Gray(182), Gray(18), Gray(255))},
    {"png_gray1.png", ImageFormat::Png, 30, 22, 0, Quad(BLACK, WHITE, BLACK, WHITE)},
    {"png_gray_alpha.png", ImageFormat::Png, 30, 22, 0, Quad(Gray(54), Gray(182), CLEAR, Gray(255))},
    {"webp_lossless.webp", ImageFormat::WebP, 30, 22, 0, Quad()},
    {"webp_lossy_alpha.webp", ImageFormat::WebP, 30, 22, 8, Quad(RED, GREEN, CLEAR)},
    {"avif_lossless.avif", ImageFormat::Avif, 30, 22, 0, Quad()},
    {"avif_lossy_alpha.avif", ImageFormat::Avif, 30, 22, 12, Quad(RED, GREEN, CLEAR)},
};

// Paths are built from the VORLIX_FIXTURES define, with the pictures in its imaging folder.
std::string Fixture(const char* name)
{
    return std::string(VORLIX_FIXTURES) + "/imaging/" + name;
}

// The size checks use ASSERT, so a picture of the wrong size returns from this helper before any
// probe is read. For a transparent probe, only alpha 0 is required. Otherwise each colour channel
// may differ by up to the case's tolerance, and alpha must match exactly: with tolerance 6, a red
// read as 251,3,0,255 passes.
void ExpectPoints(const CImage& image, const DECODE_CASE& c)
{
    ASSERT_EQ(image.Width(), c.width);
    ASSERT_EQ(image.Height(), c.height);
    for (const POINT_COLOR& p : c.points) {
        PIXEL_RGBA got = image.PixelColor(p.x, p.y);
        // The trace prints the decoded RGBA, so a failing probe shows what came back, not only
        // that it differed.
        SCOPED_TRACE(testing::Message() << "at " << p.x << "," << p.y << " got " << int(got.r) << ","
                                        << int(got.g) << "," << int(got.b) << "," << int(got.a));
        if (p.color.a == 0) {
            EXPECT_EQ(got.a, 0);
            continue;
        }
        EXPECT_LE(std::abs(got.r - p.color.r), c.tolerance);
        EXPECT_LE(std::abs(got.g - p.color.g), c.tolerance);
        EXPECT_LE(std::abs(got.b - p.color.b), c.tolerance);
        EXPECT_EQ(got.a, p.color.a);
    }
}

// Lets gtest print a case by its file name instead of the struct's raw bytes.
void PrintTo(const DECODE_CASE& c, std::ostream* out)
{
    *out << c.file;
}

class DecodeTest : public testing::TestWithParam<DECODE_CASE> {};

// Without a format, Load must detect the format from the content, succeed and leave Error() empty.
TEST_P(DecodeTest, DetectedFormatGivesTheKnownPixels)
{
    CImage image;
    ASSERT_TRUE(image.Load(Fixture(GetParam().file))) << image.Error();
    EXPECT_TRUE(image.Error().empty());
    ExpectPoints(image, GetParam());
}

// Naming the right format must give the same probe results as detection.
TEST_P(DecodeTest, FixedFormatGivesTheSamePixels)
{
    CImage image;
    ASSERT_TRUE(image.Load(Fixture(GetParam().file), GetParam().format)) << image.Error();
    ExpectPoints(image, GetParam());
}

// Each of the six other formats must refuse the file, report the one generic format error and
// leave no picture behind.
TEST_P(DecodeTest, AnyOtherFixedFormatRefusesTheFile)
{
    for (ImageFormat other : {ImageFormat::Bmp, ImageFormat::Jpeg, ImageFormat::Ico, ImageFormat::Gif,
                              ImageFormat::Png, ImageFormat::WebP, ImageFormat::Avif}) {
        if (other == GetParam().format)
            continue;
        CImage image;
        EXPECT_FALSE(image.Load(Fixture(GetParam().file), other));
        EXPECT_EQ(image.Error(), "Decode: Unknown or wrong format");
        EXPECT_FALSE(image.IsValid());
    }
}

// Test names may hold only letters, digits and underscores, so "bmp16_555.bmp" becomes
// "bmp16_555_bmp". The cast to unsigned char keeps isalnum defined for bytes above 127.
std::string CaseName(const testing::TestParamInfo<DECODE_CASE>& info)
{
    std::string name = info.param.file;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

// Each of the three tests runs once per row of CASES.
INSTANTIATE_TEST_SUITE_P(Fixtures, DecodeTest, testing::ValuesIn(CASES), CaseName);

}  // namespace
}  // namespace vorlix
