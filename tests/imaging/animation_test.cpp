// Animated GIF and WebP: frames composed in order with their delays, the
// loop back to the first, and what is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "imaging/animation.h"
#include "imaging/image.h"

namespace vorlix {
namespace {

std::vector<uint8_t> Fixture(const char* name)
{
    std::ifstream in(std::string(VORLIX_FIXTURES) + "/imaging/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One letter per probe point: r, g, b, w, or . for transparent.
char Colour(const CImage& frame, int x, int y)
{
    const PIXEL_RGBA p = frame.PixelColor(x, y);
    if (p.a == 0)
        return '.';
    if (p.r > 200 && p.g > 200 && p.b > 200)
        return 'w';
    return p.r > 200 ? 'r' : p.g > 200 ? 'g' : p.b > 200 ? 'b' : '?';
}

struct FRAME_CASE {
    int delayMs;
    std::string colours;  // at (2,2), (12,2), (17,7)
};

void ExpectFrames(CAnimation& animation, const std::vector<FRAME_CASE>& expected)
{
    // Twice round: the loop starts over from a clean screen.
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < expected.size(); ++i) {
            CImage frame;
            int delay = 0;
            ASSERT_TRUE(animation.NextFrame(frame, delay)) << "frame " << i << " round " << round;
            ASSERT_EQ(frame.Width(), 20);
            ASSERT_EQ(frame.Height(), 10);
            const std::string colours = {Colour(frame, 2, 2), Colour(frame, 12, 2), Colour(frame, 17, 7)};
            EXPECT_EQ(colours, expected[i].colours) << "frame " << i << " round " << round;
            EXPECT_EQ(delay, expected[i].delayMs) << "frame " << i;
        }
}

TEST(AnimationTest, GifFramesFollowEachDisposal)
{
    auto animation = OpenAnimation(Fixture("anim_disposal.gif"));
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->Width(), 20);
    EXPECT_EQ(animation->Height(), 10);
    ExpectFrames(*animation, {
                                 {200, "rrr"},  // the full red frame
                                 {500, "grr"},  // lime square, cleared afterwards
                                 {100, ".br"},  // cleared square; blue, restored afterwards; delay 0 shows 100 ms
                                 {300, ".rw"},  // blue gone again, white added
                             });
}

TEST(AnimationTest, WebPFramesComeComposedWithTheirDelays)
{
    auto animation = OpenAnimation(Fixture("anim_lossless.webp"));
    ASSERT_TRUE(animation);
    // ImageMagick 6 stores the durations 500, 10 and 255 ms.
    ExpectFrames(*animation, {{500, "rrr"}, {100, "ggg"}, {255, "bbb"}});
}

TEST(AnimationTest, StillAndForeignFilesAreNoAnimation)
{
    for (const char* name : {"gif_plain.gif", "webp_lossless.webp", "png_rgb.png", "avif_lossless.avif"})
        EXPECT_FALSE(OpenAnimation(Fixture(name))) << name;
}

TEST(AnimationTest, CutFilesLoopOverWhatTheyHoldOrOpenNot)
{
    const std::vector<uint8_t> whole = Fixture("anim_disposal.gif");
    // Cut inside the third frame: the first two keep turning.
    const std::vector<uint8_t> cut(whole.begin(), whole.end() - 40);
    auto animation = OpenAnimation(cut);
    ASSERT_TRUE(animation);
    std::string seen;
    for (int i = 0; i < 6; ++i) {
        CImage frame;
        int delay = 0;
        ASSERT_TRUE(animation->NextFrame(frame, delay));
        seen += Colour(frame, 2, 2);
    }
    EXPECT_EQ(seen.substr(0, 2), "rg");
    EXPECT_EQ(seen.find('?'), std::string::npos);
    // With less than two frames' headers it is no animation.
    EXPECT_FALSE(OpenAnimation(std::vector<uint8_t>(whole.begin(), whole.begin() + 60)));
}

TEST(AnimationTest, FrameDelaysOfTenMillisecondsOrLessShowAsOneHundred)
{
    const std::pair<int, int> cases[] = {{0, 100}, {10, 100}, {11, 11}, {20, 20}, {-5, 100}, {5000, 5000}};
    for (const auto& [given, shown] : cases)
        EXPECT_EQ(FrameDelay(given), shown) << given;
}

}  // namespace
}  // namespace vorlix
