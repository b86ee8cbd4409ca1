// The image and Flash viewers inside the real window: a folder scanned by the
// browser, its files opened from the lists into the play window; zoom steps,
// fit, wheel, backgrounds, animation, a picture that cannot be shown, a Flash
// movie's header.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "../ui/test_apps.h"
#include "../ui/test_lists.h"
#include "app/main_frame.h"
#include "core/model/found_file.h"
#include "ui/browser/file_view.h"
#include "ui/browser/filter_panel.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/browser/find_frame.h"
#include "ui/browser/scan_view.h"
#include "ui/common/app_resources.h"
#include "ui/common/app_settings.h"
#include "ui/framework/command_ids.h"
#include "ui/play/play_frame.h"
#include "ui/viewers/flash_view.h"
#include "ui/viewers/image_bar.h"
#include "ui/viewers/image_canvas.h"
#include "ui/viewers/image_view.h"
#include "ui/viewers/view_bar.h"

namespace vorlix {
namespace {

// The upper bound of every wait in these tests, in milliseconds.
constexpr int WAIT_MS = 20000;

// Padded past the scan's smallest size; decoders stop at their end marks.
void WriteFile(const QString& path, QByteArray bytes)
{
    // Zero bytes up to 4096 in all, which the information line shows as 4.00 KB; longer data is
    // written unpadded.
    bytes.append(QByteArray(std::max<qsizetype>(4096 - bytes.size(), 0), '\0'));
    QFile file(path);
    // An ASSERT in a void helper returns only from the helper, so the test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray Fixture(const QString& name)
{
    // A missing fixture is recorded as a failure, and the empty data is still written.
    QFile file(QStringLiteral(VORLIX_FIXTURES "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// 300 x 200: red, green / blue, white quarters.
QByteArray QuarterPicture()
{
    QImage image(300, 200, QImage::Format_RGB32);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::white};
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            image.setPixelColor(x, y, colours[(y >= 100) * 2 + (x >= 150)]);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encoded in memory as PNG, so the cache holds a real picture file.
    image.save(&buffer, "PNG");
    return png;
}

class ViewersWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test builds resources from a file in its own temporary folder and starts from
        // default settings with tips off. Because of this, a choice such as the background does
        // not carry over from one test to the next.
        QSettings store(m_dir.filePath(QStringLiteral("resources.conf")), QSettings::IniFormat);
        ASSERT_TRUE(AppResources().Build(store));
        AppSettings() = CAppSettings();
        AppSettings().m_nShowTips = 0;
        const QString cache = m_dir.filePath(QStringLiteral("cache"));
        QDir().mkpath(cache);
        WriteFile(cache + QStringLiteral("/a_quarters"), QuarterPicture());
        WriteFile(cache + QStringLiteral("/b_anim"), Fixture(QStringLiteral("imaging/anim_disposal.gif")));
        // A picture head followed by bytes that cannot be decoded: it is listed as an image but
        // cannot be shown.
        WriteFile(cache + QStringLiteral("/c_broken"), QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x'));
        WriteFile(cache + QStringLiteral("/movie"), Fixture(QStringLiteral("fuzz/swf-header/cws.swf")));
        std::vector<std::unique_ptr<CCacheApp>> apps;
        // A single catalog entry scans the cache folder, which gives three images (quarters,
        // animation, broken) and one Flash movie.
        apps.push_back(test::MakeFolderApp("Folder", cache));
        m_pMain = new CMainFrame(nullptr);
        m_pMain->ShowBrowser(std::move(apps));
        m_pMain->resize(900, 600);
        m_pMain->show();
        // Waits until the find frame has an app view before any test touches the tree.
        ASSERT_TRUE(QTest::qWaitFor([this]() { return m_pMain->FindFrame()->AppView() != nullptr; }, WAIT_MS));
    }

    // The window has no parent, so the fixture deletes it.
    void TearDown() override { delete m_pMain; }

    CFileView* OpenList(int32_t category) { return test::OpenCategoryList(m_pMain->FindFrame(), category, WAIT_MS); }

    static int Row(const CFileView* files, const char* name) { return test::RowEndingWith(files, name); }

    // The row must exist and ShowPlayer must return 0 before the item opens. processEvents then
    // lets the play window show it.
    void Open(CFileView* files, const char* name)
    {
        const int row = Row(files, name);
        ASSERT_GE(row, 0) << name;
        ASSERT_EQ(m_pMain->ShowPlayer(), 0);
        m_pMain->OpenItem(files, row);
        QApplication::processEvents();
    }

    CImageView* Images() const { return static_cast<CImageView*>(m_pMain->PlayFrame()->ViewOf(CATEGORY_IMAGE)); }
    CImageCanvas* Canvas() const { return Images()->Canvas(); }
    bool Run(int id) { return m_pMain->PlayFrame()->Router()->Execute(id); }
    CCmdUI Query(int id) { return m_pMain->PlayFrame()->Router()->Query(id); }
    // The colour shown at a fraction of the picture's width and height.
    QColor AtPicture(double x, double y) const
    {
        // The colour comes from a grab at origin plus a fraction of the displayed size, truncated
        // to a pixel. For example, 0.25, 0.25 of 300 x 200 at origin (0, 0) reads (75, 50).
        const QImage shot = Canvas()->viewport()->grab().toImage();
        const QPoint origin = Canvas()->ImageOrigin();
        const QSize shown = Canvas()->DisplayedSize();
        return shot.pixelColor(origin.x() + int(shown.width() * x), origin.y() + int(shown.height() * y));
    }
    void Wheel(QWidget* target, int delta, Qt::KeyboardModifiers modifiers)
    {
        // A synthetic wheel event at the centre of the target, with a vertical angle delta; 120 is
        // one notch.
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        QApplication::processEvents();
    }

    QTemporaryDir m_dir;
    CMainFrame* m_pMain = nullptr;
};

TEST_F(ViewersWindowTest, PictureOpensZoomsThroughTheStepsAndFits)
{
    CFileView* images = OpenList(CATEGORY_IMAGE);
    // The three image files are a_quarters, b_anim and c_broken.
    ASSERT_EQ(images->count(), 3);
    Open(images, "a_quarters");
    ASSERT_TRUE(Images());
    ASSERT_TRUE(Images()->isVisible());
    ASSERT_TRUE(Canvas()->IsLoaded());
    EXPECT_EQ(Canvas()->DisplayedSize(), QSize(300, 200));
    // The 4096-byte padded file shows as 4.00 KB.
    EXPECT_TRUE(Images()->Bar()->Text().startsWith(QStringLiteral("png,  300 x 200,  4.00 KB,  ")))
        << Images()->Bar()->Text().toStdString();
    EXPECT_EQ(Images()->Bar()->Zoom(), 100);

    // Up the steps to 1000 %, where Zoom In stops; down to 5 %, where Zoom Out stops.
    const int up[] = {200, 300, 400, 500, 600, 700, 800, 900, 1000};
    for (int percent : up) {
        ASSERT_TRUE(Run(ID_ZOOM_IN));
        EXPECT_EQ(Canvas()->Zoom(), percent);
        EXPECT_EQ(Images()->Bar()->Zoom(), percent);
    }
    // Index 14 is 1000 %; counting down to index 0 below means the steps from 5 % to 1000 % number
    // 15.
    EXPECT_EQ(Images()->ZoomIndex(), 14);
    EXPECT_FALSE(Query(ID_ZOOM_IN).m_bEnabled);
    EXPECT_EQ(Canvas()->DisplayedSize(), QSize(3000, 2000));
    while (Query(ID_ZOOM_OUT).m_bEnabled)
        ASSERT_TRUE(Run(ID_ZOOM_OUT));
    EXPECT_EQ(Images()->ZoomIndex(), 0);
    // 5 % of 300 x 200 is 15 x 10.
    EXPECT_EQ(Canvas()->DisplayedSize(), QSize(15, 10));
    ASSERT_TRUE(Run(ID_ZOOM_100));
    EXPECT_EQ(Canvas()->DisplayedSize(), QSize(300, 200));

    // Fit: enlarged to the canvas, marked, no percentage; Zoom In leaves it at 200 %.
    ASSERT_TRUE(Run(ID_ZOOM_FIT));
    const QSize client = Canvas()->ClientSize();
    // Fit fills the client area in one direction only.
    EXPECT_TRUE(Canvas()->DisplayedSize().width() == client.width() ||
                Canvas()->DisplayedSize().height() == client.height());
    EXPECT_TRUE(Query(ID_ZOOM_FIT).m_bChecked);
    EXPECT_TRUE(Images()->Bar()->IsFit());
    // The quarter centres: top-left is red and bottom-right is white, so the whole picture is
    // drawn the right way round.
    EXPECT_EQ(AtPicture(0.25, 0.25), QColor(Qt::red));
    EXPECT_EQ(AtPicture(0.75, 0.75), QColor(Qt::white));
    ASSERT_TRUE(Run(ID_ZOOM_IN));
    EXPECT_FALSE(Canvas()->IsFit());
    // Zoom In from fit goes to 200 %, which gives content of 600 x 400.
    EXPECT_EQ(Canvas()->Zoom(), 200);
    EXPECT_EQ(Canvas()->ContentSize(), QSize(600, 400));
    // Fit on and off again: 100 %, the percentage stays hidden until the next zoom.
    ASSERT_TRUE(Run(ID_ZOOM_FIT));
    ASSERT_TRUE(Run(ID_ZOOM_FIT));
    EXPECT_FALSE(Canvas()->IsFit());
    EXPECT_EQ(Canvas()->DisplayedSize(), QSize(300, 200));
    EXPECT_TRUE(Images()->Bar()->IsFit());
}

TEST_F(ViewersWindowTest, WheelZoomsScrollsAndWalksTheList)
{
    CFileView* images = OpenList(CATEGORY_IMAGE);
    Open(images, "a_quarters");
    ASSERT_TRUE(Images());
    // With Ctrl each notch is one zoom step, so +120 goes from 100 % to 200 %.
    Wheel(Canvas()->viewport(), 120, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return Canvas()->Zoom() == 200; }, WAIT_MS));
    // The half notch must not zoom by itself; the wait passes once a full notch down has brought
    // the zoom back to 100 %.
    Wheel(Canvas()->viewport(), 60, Qt::ControlModifier);  // less than a notch
    Wheel(Canvas()->viewport(), -120, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return Canvas()->Zoom() == 100; }, WAIT_MS));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(Run(ID_ZOOM_IN));  // 500 %: 1500 x 1000, both scroll bars
    QApplication::processEvents();     // which are laid out
    QScrollBar* vertical = Canvas()->verticalScrollBar();
    ASSERT_GT(vertical->maximum(), 0);
    // With Shift the wheel scrolls vertically one line per notch: down moves the value to one
    // single step, and up returns it to 0.
    Wheel(Canvas()->viewport(), -120, Qt::ShiftModifier);
    EXPECT_EQ(vertical->value(), vertical->singleStep());
    Wheel(Canvas()->viewport(), 120, Qt::ShiftModifier);
    EXPECT_EQ(vertical->value(), 0);
    // Without keys: a notch down shows the next file of the list.
    const int index = Images()->Index();
    Wheel(Canvas()->viewport(), -120, Qt::NoModifier);
    // Plain wheel down opens the next row, so Index rises by one.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return Images()->Index() == index + 1; }, WAIT_MS));
}

TEST_F(ViewersWindowTest, BackgroundIsAChoiceKeptInTheSettings)
{
    CFileView* images = OpenList(CATEGORY_IMAGE);
    Open(images, "a_quarters");
    ASSERT_TRUE(Images());
    ASSERT_TRUE(Run(ID_BACKGROUND_BLACK));
    // The choice is written to the settings at once, and only the chosen background command is
    // checked.
    EXPECT_EQ(AppSettings().m_nBackground, BACKGROUND_BLACK);
    EXPECT_TRUE(Query(ID_BACKGROUND_BLACK).m_bChecked);
    EXPECT_FALSE(Query(ID_BACKGROUND_WHITE).m_bChecked);
    const QImage shot = Canvas()->viewport()->grab().toImage();
    // The corner lies outside the centred 300 x 200 picture, so it shows the background.
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(Qt::black));
    ASSERT_TRUE(Run(ID_BACKGROUND_HATCH));
    EXPECT_EQ(AppSettings().m_nBackground, BACKGROUND_HATCH);
}

TEST_F(ViewersWindowTest, AnimationTurnsAndBrokenPictureSaysWhy)
{
    CFileView* images = OpenList(CATEGORY_IMAGE);
    Open(images, "b_anim");
    ASSERT_TRUE(Images());
    EXPECT_TRUE(Images()->IsAnimating());
    ASSERT_TRUE(Run(ID_ZOOM_FIT));
    // The square at (2, 2) of 20 x 10 turns red, lime, clear.
    const QColor first = AtPicture(2.5 / 20, 2.5 / 10);
    // Passes once any later frame shows a different colour at that point.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return AtPicture(2.5 / 20, 2.5 / 10) != first; }, WAIT_MS));

    // Not decodable: the view stays, says why and shows the information line.
    Open(images, "c_broken");
    EXPECT_FALSE(Images()->IsAnimating());
    EXPECT_FALSE(Canvas()->IsLoaded());
    EXPECT_FALSE(Canvas()->Message().isEmpty());
    EXPECT_TRUE(Images()->isVisible());
    // The broken file reports 0 x 0 but still its 4.00 KB size.
    EXPECT_TRUE(Images()->Bar()->Text().startsWith(QStringLiteral("png,  0 x 0,  4.00 KB")))
        << Images()->Bar()->Text().toStdString();

    // Going back stops everything.
    Open(images, "b_anim");
    ASSERT_TRUE(Images()->IsAnimating());
    ASSERT_TRUE(Run(ID_GO_BACK));
    // Go Back stops the animation and unloads the canvas.
    EXPECT_FALSE(Images()->IsAnimating());
    EXPECT_FALSE(Canvas()->IsLoaded());
}

TEST_F(ViewersWindowTest, FlashMovieShowsTheMessageWithItsHeader)
{
    CFileView* movies = OpenList(CATEGORY_FLASH);
    ASSERT_EQ(movies->count(), 1);
    Open(movies, "movie");
    auto* flash = static_cast<CFlashView*>(m_pMain->PlayFrame()->ViewOf(CATEGORY_FLASH));
    ASSERT_TRUE(flash);
    EXPECT_TRUE(flash->isVisible());
    EXPECT_EQ(flash->FlashVersion(), -1);
    EXPECT_EQ(flash->HeaderText(), QStringLiteral("CWS (zlib compressed), Flash version 10\n"
                                                  "550 x 400 pixels, 24 frames per second, 120 frames"));
    EXPECT_TRUE(flash->Bar()->Text().contains(QStringLiteral(",  4.00 KB,  "))) << flash->Bar()->Text().toStdString();
    const QImage shot = flash->grab().toImage();
    int grey = 0;
    // Counts pixels with red below 200 along the row halfway down the area above the bar, whose
    // height is CViewBar::HEIGHT. More than 10 such pixels shows that the message crosses that
    // row.
    for (int x = 0; x < shot.width(); ++x)
        grey += shot.pixelColor(x, (shot.height() - CViewBar::HEIGHT) / 2).red() < 200;
    EXPECT_GT(grey, 10) << "the message is drawn across the middle";
}

}  // namespace
}  // namespace vorlix
