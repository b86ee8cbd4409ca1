// Thumbnails kept compact: what comes back from the compact form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "imaging/compact_image.h"
#include "imaging/image.h"

namespace vorlix {
namespace {

// Rows are addressed through BytesPerLine() rather than width * 4, and each pixel is stored as
// four bytes in r, g, b, a order. The round-trip check below compares Bits() in that same order.
CImage Painted(int width, int height, const std::function<PIXEL_RGBA(int x, int y)>& colour)
{
    CImage image;
    EXPECT_TRUE(image.Allocate(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const PIXEL_RGBA c = colour(x, y);
            uint8_t* p = image.Bits() + y * image.BytesPerLine() + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return image;
}

struct COMPACT_CASE {
    const char* name;
    int width, height;
    std::function<PIXEL_RGBA(int, int)> colour;
    // The tolerance covers r, g and b only; alpha is always compared exactly.
    int colourTolerance;  // 0: every byte exact
    bool smaller;         // the compact form takes under a quarter of the pixels' bytes
};

// The gradient and the disc must both shrink to under a quarter of their size, with colours within
// 8. The 32x32 icon, whose alpha varies from column to column, must come back byte for byte and
// has no size target.
const COMPACT_CASE COMPACT_CASES[] = {
    {"opaque gradient", 160, 120,
     [](int x, int y) { return PIXEL_RGBA{uint8_t(x), uint8_t(y * 2), uint8_t((x + y) / 2), 255}; }, 8, true},
    {"transparent corners", 120, 120,
     [](int x, int y) {
         // Points within radius 50 of (60, 60) are opaque. Outside the disc, every third diagonal
         // is fully transparent and the rest are half transparent, so the corners mix alpha 0 and
         // 128.
         const bool inside = (x - 60) * (x - 60) + (y - 60) * (y - 60) < 50 * 50;
         return PIXEL_RGBA{40, 90, 200, uint8_t(inside ? 255 : (x + y) % 3 == 0 ? 0 : 128)};
     },
     8, true},
    {"icon kept exact", 32, 32,
     [](int x, int y) { return PIXEL_RGBA{uint8_t(x * 8), uint8_t(y * 8), uint8_t((x ^ y) * 8), uint8_t(x * 4)}; }, 0,
     false},
};

TEST(CompactImageTest, DecodesToTheSamePicture)
{
    for (const COMPACT_CASE& c : COMPACT_CASES) {
        const CImage source = Painted(c.width, c.height, c.colour);
        CCompactImage compact;
        ASSERT_TRUE(compact.Encode(source)) << c.name;
        EXPECT_EQ(compact.Width(), c.width) << c.name;
        EXPECT_EQ(compact.Height(), c.height) << c.name;
        // For example, 160x120 pixels take 76800 bytes, so the gradient's compact form must stay
        // under 19200 bytes.
        if (c.smaller)
            EXPECT_LT(compact.ByteSize() * 4, source.ByteSize()) << c.name;
        CImage back;
        ASSERT_TRUE(compact.Decode(back)) << c.name;
        ASSERT_EQ(back.Width(), c.width) << c.name;
        ASSERT_EQ(back.Height(), c.height) << c.name;
        int worst = 0;
        bool alphaExact = true;
        // Bytes come in groups of four, so an index with i % 4 == 3 is alpha and must match
        // exactly. The three colour bytes only feed the largest difference seen.
        for (size_t i = 0; i < source.ByteSize(); ++i) {
            if (i % 4 == 3)
                alphaExact = alphaExact && back.Bits()[i] == source.Bits()[i];
            else
                worst = std::max(worst, std::abs(back.Bits()[i] - source.Bits()[i]));
        }
        EXPECT_TRUE(alphaExact) << c.name;
        EXPECT_LE(worst, c.colourTolerance) << c.name;
    }
}

// Two objects encoding identical pixels must still get different serials, and re-encoding in the
// same object must change its serial. The serial therefore marks an encoding, not the picture's
// content.
TEST(CompactImageTest, EachEncodingHasItsOwnSerial)
{
    const CImage source = Painted(100, 80, [](int, int) { return PIXEL_RGBA{1, 2, 3, 255}; });
    CCompactImage first, second;
    ASSERT_TRUE(first.Encode(source));
    ASSERT_TRUE(second.Encode(source));
    EXPECT_NE(first.Serial(), second.Serial());
    const uint64_t before = first.Serial();
    ASSERT_TRUE(first.Encode(source));
    EXPECT_NE(first.Serial(), before) << "a new picture in the same object is a new entry for the caches";
}

// An empty CImage gives Encode nothing to keep, so the object stays invalid. Decode then fails and
// gives the output no picture.
TEST(CompactImageTest, NothingToKeep)
{
    CCompactImage compact;
    EXPECT_FALSE(compact.Encode(CImage()));
    EXPECT_FALSE(compact.IsValid());
    CImage back;
    EXPECT_FALSE(compact.Decode(back));
    EXPECT_FALSE(back.IsValid());
}

}  // namespace
}  // namespace vorlix
