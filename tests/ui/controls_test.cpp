/*
 * Drives three widgets with Qt's test tools: the image widget is painted into a pixmap with
 * grab(), the link label gets synthetic click, enter and leave events, and the file dialog turns a
 * pipe-separated filter string into Qt name filters. Every test builds fresh widgets, and table
 * cases tag each failure with their input.
 */
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "qt_environment.h"
#include "ui/controls/hyper_link.h"
#include "ui/controls/image_static.h"
#include "ui/controls/oc_file_dialog.h"

namespace vorlix {
namespace {

// Every pixel inside a drawn frame has exactly this one colour, so a single sample identifies it.
QPixmap Solid(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return pixmap;
}

TEST(ImageStaticTest, ShowsOnlyAnIndexInsideTheList)
{
    // With 13 frames the valid indexes are 0 to 12; 13 and -1 fall outside and must leave only the
    // background.
    const struct {
        int m_nIndex;
        bool m_bShown;
    } cases[] = {{0, true}, {12, true}, {13, false}, {-1, false}};
    for (const auto& c : cases) {
        CImageStatic image;
        image.resize(32, 32);
        image.SetBkColor(Qt::white);
        std::vector<QPixmap> frames(13, Solid(Qt::red));
        image.SetImageList(std::move(frames), c.m_nIndex);
        const QImage shot = image.grab().toImage();
        EXPECT_EQ(shot.pixelColor(16, 16) == QColor(Qt::red), c.m_bShown) << "index " << c.m_nIndex;
        // The corner is expected to stay white in every case, so a shown frame covers the centre
        // but not the whole 32x32 widget.
        EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::white));
    }
}

TEST(HyperLinkTest, ClickWithoutUrlReachesTheOwner)
{
    CHyperLink link;
    link.setText(QStringLiteral("support@vorlix.example"));
    link.resize(200, 20);
    QSignalSpy clicked(&link, &CHyperLink::linkClicked);
    // mouseClick presses at the widget's centre by default, inside the 200x20 area, so exactly one
    // linkClicked must arrive.
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(HyperLinkTest, HoverChangesColourAndFontAndBack)
{
    CHyperLink link;
    link.setText(QStringLiteral("Web Site"));
    QFont underlined = link.font();
    underlined.setUnderline(true);
    link.SetHoverFont(underlined);
    link.resize(200, 20);
    link.show();
    EXPECT_EQ(link.TextColor(), QColor(0, 0, 255));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&link, &enter);
    EXPECT_TRUE(link.IsHovering());
    EXPECT_EQ(link.TextColor(), QColor(255, 0, 0));
    EXPECT_TRUE(link.TextFont().underline());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&link, &leave);
    EXPECT_EQ(link.TextColor(), QColor(0, 0, 255));
    EXPECT_FALSE(link.TextFont().underline());
}

TEST(FileDialogTest, FilterPairsBecomeNameFilters)
{
    const struct {
        const char* m_pszFilter;
        const char* m_pszWant;
    } cases[] = {
        {"Video Files|*.flv;*.mp4|All Files|*.*||", "Video Files (*.flv *.mp4);;All Files (*)"},
        // The patterns once, even when the description shows them; *.* matches names without a dot too.
        {"All Files (*.*)|*.*||", "All Files (*)"},
        {"Images|*.png|", "Images (*.png)"},
        {"", ""},
        {"Dangling", ""},
    };
    // Each description and its patterns become one filter with space-separated patterns; trailing
    // pipes add nothing, and a description with no patterns is expected to give an empty string.
    for (const auto& c : cases) {
        COCFileDialog dialog(false, QStringLiteral("flv"), QString(), QLatin1String(c.m_pszFilter), nullptr);
        EXPECT_EQ(dialog.NameFilters(), QLatin1String(c.m_pszWant)) << c.m_pszFilter;
    }
}

}  // namespace
}  // namespace vorlix
