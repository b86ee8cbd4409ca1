// The image canvas alone: zoom steps with truncation and the refusal to
// shrink tiny pictures, fit-to-window, scroll bars, backgrounds.
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/viewers/image_canvas.h"
#include "ui/viewers/info_line.h"

namespace vorlix {
namespace {

// A picture of one colour, so the tests can read that colour back from grabs of the viewport.
QImage Picture(int width, int height, QColor colour = Qt::red)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(colour);
    return image;
}

struct CCanvasFixture {
    // The canvas is shown so that layout, scroll bars and grabs work on a visible widget; the
    // default size is 400 x 400.
    explicit CCanvasFixture(int width = 400, int height = 400)
    {
        canvas.resize(width, height);
        canvas.show();
    }
    CImageCanvas canvas;
};

TEST(ImageCanvasTest, ZoomTruncatesAndRefusesToShrinkTinyPictures)
{
    struct Case {
        const char* what;
        QSize picture;
        // All zooms go to the same canvas one after another, and accepted[i] is what SetZoom
        // returns for zooms[i].
        std::vector<int> zooms;     // applied in order
        std::vector<bool> accepted;
        QSize shown;
    };
    // Sizes truncate: 333 * 75 / 100 = 249.75 gives 249, and 10 at 75 % gives 7. A 200 % step
    // after 7 x 7 gives 20 x 20, so it works from the picture's own size. 30 x 2 at 10 % would be
    // 0.2 high, and that step is refused. 400 x 160 at 5 % is 20 x 8.
    const Case cases[] = {
        {"75 % of 333 wide", {333, 100}, {75}, {true}, {249, 75}},
        {"10x10 down to 75 %, then no further", {10, 10}, {75, 50, 25}, {true, false, false}, {7, 7}},
        {"a refused shrink still allows growing", {10, 10}, {75, 50, 200}, {true, false, true}, {20, 20}},
        {"100 % is the picture's size", {123, 45}, {300, 100}, {true, true}, {123, 45}},
        {"0 and below are ignored", {50, 40}, {0, -5}, {false, false}, {50, 40}},
        {"never below one pixel", {30, 2}, {10}, {false}, {30, 2}},
        {"400x160 at 5 %", {400, 160}, {5}, {true}, {20, 8}},
    };
    for (const Case& c : cases) {
        CCanvasFixture f;
        f.canvas.SetImage(Picture(c.picture.width(), c.picture.height()));
        for (size_t i = 0; i < c.zooms.size(); ++i)
            EXPECT_EQ(f.canvas.SetZoom(c.zooms[i]), c.accepted[i]) << c.what << " step " << i;
        EXPECT_EQ(f.canvas.DisplayedSize(), c.shown) << c.what;
        EXPECT_EQ(f.canvas.ContentSize(), c.shown) << c.what;
        // None of these zoom steps turns fit on.
        EXPECT_FALSE(f.canvas.IsFit());
    }
}

TEST(ImageCanvasTest, FitFillsOneDirectionAndCentresTheOther)
{
    struct Case {
        QSize picture, canvas, shown;
        QPoint origin;
    };
    // The smaller scale of width and height wins. 1000 x 500 into 300 x 200 scales by 0.3 (not
    // 0.4), giving 300 x 150 and leaving (200 - 150) / 2 = 25 above. 333 x 333 into 200 x 300
    // gives 200 x 200, with (300 - 200) / 2 = 50 above.
    const Case cases[] = {
        {{100, 50}, {400, 400}, {400, 200}, {0, 100}},   // enlarged, centred vertically
        {{50, 100}, {400, 400}, {200, 400}, {100, 0}},
        {{1000, 500}, {300, 200}, {300, 150}, {0, 25}},  // shrunk
        {{333, 333}, {200, 300}, {200, 200}, {0, 50}},
    };
    for (const Case& c : cases) {
        CCanvasFixture f(c.canvas.width(), c.canvas.height());
        f.canvas.SetImage(Picture(c.picture.width(), c.picture.height()));
        f.canvas.SetFit(true);
        EXPECT_EQ(f.canvas.DisplayedSize(), c.shown) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(f.canvas.ImageOrigin(), c.origin);
        // A fitted picture has no scrollable content.
        EXPECT_EQ(f.canvas.ContentSize(), QSize(0, 0)) << "no scroll bars while fitted";
        EXPECT_FALSE(f.canvas.horizontalScrollBar()->isVisible());
    }
}

TEST(ImageCanvasTest, FitFollowsResizesAndSurvivesTheNextPicture)
{
    CCanvasFixture f;
    f.canvas.SetImage(Picture(100, 50));
    f.canvas.SetFit(true);
    // Fit follows the new size: 100 x 50 in 200 x 400 is limited by the width, giving 200 x 100.
    f.canvas.resize(200, 400);
    EXPECT_EQ(f.canvas.DisplayedSize(), QSize(200, 100));
    // The next picture is fitted too: 10 x 40 scales by min(200 / 10, 400 / 40) = 10, giving 100 x
    // 400.
    f.canvas.SetImage(Picture(10, 40));
    EXPECT_TRUE(f.canvas.IsFit());
    EXPECT_EQ(f.canvas.DisplayedSize(), QSize(100, 400));
    // Off again: the picture at 100 %.
    f.canvas.SetFit(false);
    // Leaving fit resets the zoom to 100.
    EXPECT_EQ(f.canvas.Zoom(), 100);
    EXPECT_EQ(f.canvas.DisplayedSize(), QSize(10, 40));
}

TEST(ImageCanvasTest, ScrollBarsReachBothEdgesOfAZoomedPicture)
{
    CCanvasFixture f;
    QImage picture = Picture(300, 300, Qt::blue);
    // Marks in two corners.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            picture.setPixelColor(x, y, Qt::green);
            picture.setPixelColor(299 - x, 299 - y, Qt::yellow);
        }
    f.canvas.SetImage(picture);
    // At 200 % the content is 600 x 600 in a 400 x 400 canvas, so both bars are needed.
    f.canvas.SetZoom(200);
    QApplication::processEvents();  // the scroll bars are laid out
    QScrollBar* horizontal = f.canvas.horizontalScrollBar();
    QScrollBar* vertical = f.canvas.verticalScrollBar();
    ASSERT_TRUE(horizontal->isVisible());
    ASSERT_TRUE(vertical->isVisible());
    const QSize client = f.canvas.ClientSize();
    // The maximum is the content minus the visible client width; a page is the client height and a
    // line is a tenth of it.
    EXPECT_EQ(horizontal->maximum(), 600 - client.width());
    EXPECT_EQ(vertical->pageStep(), client.height());
    EXPECT_EQ(vertical->singleStep(), client.height() / 10);
    // At scroll 0 the viewport's top-left pixel shows the green mark.
    EXPECT_EQ(f.canvas.viewport()->grab().toImage().pixelColor(1, 1), QColor(Qt::green));
    horizontal->setValue(horizontal->maximum());
    vertical->setValue(vertical->maximum());
    const QImage shot = f.canvas.viewport()->grab().toImage();
    // At both maxima the bottom-right of the viewport shows the yellow mark, which is 8 pixels
    // wide at 200 %, so an inset of 2 lands inside it.
    EXPECT_EQ(shot.pixelColor(client.width() - 2, client.height() - 2), QColor(Qt::yellow));
    // One line step back.
    f.canvas.ScrollLine(Qt::Vertical, false);
    // A line back is one single step below the maximum.
    EXPECT_EQ(vertical->value(), vertical->maximum() - vertical->singleStep());
}

TEST(ImageCanvasTest, BackgroundsAndTheMessageWithoutPicture)
{
    CCanvasFixture f(100, 100);
    f.canvas.SetImage(Picture(10, 10));
    const struct {
        int mode;
        QColor corner;
    } cases[] = {{BACKGROUND_WHITE, Qt::white}, {BACKGROUND_BLACK, Qt::black}, {BACKGROUND_HATCH, Qt::white}};
    for (const auto& c : cases) {
        f.canvas.SetBackground(c.mode);
        const QImage shot = f.canvas.viewport()->grab().toImage();
        // The 10 x 10 picture, centred in 100 x 100, covers (50, 50) whatever the background.
        EXPECT_EQ(shot.pixelColor(50, 50), QColor(Qt::red)) << c.mode;  // the picture, centred
        int hatched = 0;
        // Counts grey (192, 192, 192) pixels among the first 16 of row 2; only the hatch may
        // produce any.
        for (int x = 0; x < 16; ++x)
            hatched += shot.pixelColor(x, 2) == QColor(192, 192, 192);
        EXPECT_EQ(hatched > 0, c.mode == BACKGROUND_HATCH) << c.mode;
    }
    f.canvas.SetBackground(7);
    // After mode 7, Background() reads hatch, the mode last set by the loop.
    EXPECT_EQ(f.canvas.Background(), BACKGROUND_HATCH);
    f.canvas.Unload();
    f.canvas.SetMessage(QStringLiteral("cannot be shown"));
    EXPECT_FALSE(f.canvas.IsLoaded());
    // With no picture loaded there is nothing to scroll, and loading a picture again clears the
    // message.
    EXPECT_EQ(f.canvas.ContentSize(), QSize(0, 0));
    f.canvas.SetImage(Picture(10, 10));
    EXPECT_TRUE(f.canvas.Message().isEmpty());
}

TEST(InfoLineTest, SizeTexts)
{
    // Zero and negative sizes give an empty text. Below 1048576 the text is in KB with two
    // decimals: 1 gives 0.00 and 1048575 / 1024 rounds to 1024.00. From 1048576 it switches to MB:
    // 5767168 gives 5.50.
    const std::pair<int64_t, const char*> cases[] = {
        {0, ""}, {1, "0.00 KB"}, {1536, "1.50 KB"}, {1048575, "1024.00 KB"}, {1048576, "1.00 MB"},
        {5 * 1048576 + 524288, "5.50 MB"}, {-1, ""},
    };
    for (const auto& [size, text] : cases)
        EXPECT_EQ(SizeText(size), QString::fromLatin1(text)) << size;
}

}  // namespace
}  // namespace vorlix
