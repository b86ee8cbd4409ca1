// Where the video window goes: the worked examples, the even sizes, the
// clamping to the area.
#include <gtest/gtest.h>

#include "components/video_placement.h"

namespace vorlix {
namespace {

TEST(VideoPlacement, PlacesByZoomAndAspect)
{
    struct Case {
        const char* name;
        PLACE_RECT area;
        VIDEO_SHAPE video;
        int32_t zoom;
        PLACE_RECT placed;
    } cases[] = {
        {"16:9 fitted into a wide area", {0, 0, 1000, 500}, {640, 360, 16, 9}, 0, {56, 0, 888, 500}},
        {"200% shrunk to the area", {0, 0, 500, 400}, {320, 240, 0, 0}, 200, {0, 12, 500, 376}},
        {"100% fits as it is, centred", {0, 0, 500, 400}, {320, 240, 0, 0}, 100, {90, 80, 320, 240}},
        {"50% of a picture", {0, 0, 500, 400}, {320, 240, 0, 0}, 50, {170, 140, 160, 120}},
        {"area offset is kept", {10, 20, 1000, 500}, {640, 360, 16, 9}, 0, {66, 20, 888, 500}},
        {"fitted into a tall area", {0, 0, 400, 1000}, {640, 360, 16, 9}, 0, {0, 388, 400, 224}},
        // Anamorphic 720x576 shown as 4:3: width from the height, rounded up to even.
        {"anamorphic 4:3 at 100%", {0, 0, 1000, 800}, {720, 576, 4, 3}, 100, {116, 112, 768, 576}},
        // A tall display aspect stretches the height instead.
        {"tall aspect at 100%", {0, 0, 1000, 800}, {300, 300, 1, 2}, 100, {350, 100, 300, 600}},
        // Odd sizes (forced to 100% by the control) are placed as they are.
        {"odd picture at 100%", {0, 0, 500, 400}, {321, 241, 0, 0}, 100, {89, 79, 321, 241}},
    };
    for (const Case& c : cases) {
        PLACE_RECT placed;
        ASSERT_TRUE(PlaceVideo(c.area, c.video, c.zoom, placed)) << c.name;
        EXPECT_EQ(placed, c.placed) << c.name << ": " << placed.x << "," << placed.y << " " << placed.width << "x"
                                    << placed.height;
    }
}

TEST(VideoPlacement, NothingWithoutAPictureSize)
{
    PLACE_RECT placed{1, 2, 3, 4};
    EXPECT_FALSE(PlaceVideo({0, 0, 100, 100}, {0, 240, 0, 0}, 100, placed));
    EXPECT_FALSE(PlaceVideo({0, 0, 100, 100}, {320, -1, 0, 0}, 0, placed));
    EXPECT_EQ(placed, (PLACE_RECT{1, 2, 3, 4}));
}

}  // namespace
}  // namespace vorlix
