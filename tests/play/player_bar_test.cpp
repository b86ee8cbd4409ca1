// The bar items' mouse-state machine, drawing states and slider geometry;
// the player bar's layout, time display and zoom steps.
#include <QPainter>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include "../ui/qt_environment.h"
#include "ui/common/app_resources.h"
#include "ui/controls/bar_items.h"
#include "ui/play/media_view.h"
#include "ui/play/player_bar.h"
#include "ui/play/time_label.h"

namespace vorlix {
namespace {

// An owner that records what its items tell it.
class CRecordingOwner : public CBarOwner {
public:
    // Items reach their widget through this; the owner lends one plain QWidget.
    QWidget* OwnerWidget() override { return &m_widget; }
    // Every command is kept in order, so a case can compare the whole sequence, including an empty
    // one.
    void OnItemCommand(int command) override { m_commands.push_back(command); }
    // Only the position is kept; the fixture holds a single slider.
    void OnSliderChanged(CBarSlider*, int position) override { m_positions.push_back(position); }
    QWidget m_widget;
    std::vector<int> m_commands;
    std::vector<int> m_positions;
};

// A track strip of 16 x 16 images (four of them) in one colour each.
CImageStrip Track(int width)
{
    // Four frames side by side: Track(16) gives a 64 x 16 pixmap cut into 16 x 16 tiles, and that
    // tile width sets the slider's track inset used in SliderGeometry.
    QPixmap pixmap(width * 4, 16);
    pixmap.fill(Qt::gray);
    return CImageStrip(pixmap, QSize(width, 16));
}

class BarItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Button 100 covers x 0..29 and button 200 covers 40..69. Nothing lies at 30..39 or
        // 70..99. The slider covers 100..215.
        m_list.Add(std::make_unique<CBarButton>(&m_owner, QRect(0, 0, 30, 20), 100));
        m_list.Add(std::make_unique<CBarButton>(&m_owner, QRect(40, 0, 30, 20), 200));
        auto slider = std::make_unique<CBarSlider>(&m_owner, QRect(100, 0, 116, 20), -1);
        slider->SetTrackImages(Track(16));
        m_list.Add(std::move(slider));
    }
    // Pressed and captured items are read through CBarItem statics, so a leave at the end keeps
    // one test's mouse state from reaching the next.
    void TearDown() override { m_list.OnMouse(BAR_MOUSE_LEAVE, {}); }

    CBarItem* Button(int i) const { return m_list.At(i); }
    // Index 2 is the slider, the third item SetUp adds; the cast relies on that order.
    CBarSlider* Slider() const { return static_cast<CBarSlider*>(m_list.At(2)); }
    void Send(std::initializer_list<std::pair<BAR_MOUSE, QPoint>> events)
    {
        for (const auto& [message, point] : events)
            m_list.OnMouse(message, point);
    }

    CRecordingOwner m_owner;
    CBarItemList m_list;
};

TEST_F(BarItemsTest, ClickIsPressAndReleaseOnTheSameItem)
{
    // A command fires only when the release lands on the item that took the press. It still fires
    // if the pointer left and came back in between, and never when the press was on another item
    // or absent.
    struct Case {
        const char* name;
        std::vector<std::pair<BAR_MOUSE, QPoint>> events;
        std::vector<int> commands;
    } cases[] = {
        {"click", {{BAR_MOUSE_MOVE, {5, 5}}, {BAR_LBUTTON_DOWN, {5, 5}}, {BAR_LBUTTON_UP, {6, 6}}}, {100}},
        {"out and released outside",
         {{BAR_LBUTTON_DOWN, {5, 5}}, {BAR_MOUSE_MOVE, {35, 5}}, {BAR_LBUTTON_UP, {35, 5}}},
         {}},
        {"out and back in before the release",
         {{BAR_LBUTTON_DOWN, {5, 5}}, {BAR_MOUSE_MOVE, {35, 5}}, {BAR_MOUSE_MOVE, {5, 5}}, {BAR_LBUTTON_UP, {5, 5}}},
         {100}},
        {"pressed on one, released on another",
         {{BAR_LBUTTON_DOWN, {5, 5}}, {BAR_MOUSE_MOVE, {45, 5}}, {BAR_LBUTTON_UP, {45, 5}}},
         {}},
        {"release without a press", {{BAR_MOUSE_MOVE, {45, 5}}, {BAR_LBUTTON_UP, {45, 5}}}, {}},
    };
    // Commands are cleared before each case and a leave is sent after it, so cases do not see each
    // other's clicks or hover.
    for (const Case& c : cases) {
        m_owner.m_commands.clear();
        for (const auto& [message, point] : c.events)
            m_list.OnMouse(message, point);
        EXPECT_EQ(m_owner.m_commands, c.commands) << c.name;
        EXPECT_EQ(CBarItem::Pressed(), nullptr) << c.name;
        m_list.OnMouse(BAR_MOUSE_LEAVE, {});
    }
}

TEST_F(BarItemsTest, DrawingStatesFollowTheMouse)
{
    Send({{BAR_MOUSE_MOVE, {5, 5}}});
    EXPECT_EQ(Button(0)->State(), BAR_STATE_HOVERED);
    EXPECT_EQ(m_list.HoveredIndex(), 0);
    EXPECT_EQ(Button(1)->State(), BAR_STATE_NORMAL);
    Send({{BAR_LBUTTON_DOWN, {5, 5}}});
    EXPECT_EQ(Button(0)->State(), BAR_STATE_PRESSED);
    EXPECT_EQ(m_list.PressedIndex(), 0);
    // Moving off the held button drops it to normal and hovers the one now under the pointer.
    Send({{BAR_MOUSE_MOVE, {45, 5}}});
    EXPECT_EQ(Button(0)->State(), BAR_STATE_NORMAL);
    EXPECT_EQ(Button(1)->State(), BAR_STATE_HOVERED);
    Send({{BAR_MOUSE_LEAVE, {}}});
    EXPECT_EQ(m_list.HoveredIndex(), -1);
    EXPECT_FALSE(m_list.IsTrackingLeave());

    // Disabled: drawn with image 4 and deaf to the mouse.
    Button(0)->Enable(false);
    EXPECT_EQ(Button(0)->State(), BAR_STATE_DISABLED);
    m_owner.m_commands.clear();
    // A disabled item takes no hover, and a full click on it sends no command.
    Send({{BAR_MOUSE_MOVE, {5, 5}}, {BAR_LBUTTON_DOWN, {5, 5}}, {BAR_LBUTTON_UP, {5, 5}}});
    EXPECT_TRUE(m_owner.m_commands.empty());
    EXPECT_EQ(m_list.HoveredIndex(), -1);
    Button(0)->Enable(true);
    // x 45 falls in button 1; x 95 falls in the empty strip between button 1 and the slider.
    EXPECT_EQ(m_list.HitTest({45, 5}), 1);
    EXPECT_EQ(m_list.HitTest({95, 5}), -1);
}

TEST_F(BarItemsTest, DisabledButtonDrawsItsFifthImage)
{
    // Five 10 x 10 images, each of its own colour.
    QPixmap strip(50, 10);
    // Each 10-pixel frame gets its own colour, so the pixel read back tells which frame was drawn.
    QPainter paint(&strip);
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};
    for (int i = 0; i < 5; ++i)
        paint.fillRect(i * 10, 0, 10, 10, colors[i]);
    paint.end();
    auto* button = static_cast<CBarButton*>(Button(0));
    button->SetBackStrip(CImageStrip(strip, QSize(10, 10)), 0, false);
    button->Enable(false);
    QImage canvas(40, 30, QImage::Format_ARGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    button->Draw(painter);
    painter.end();
    // Pixel (5, 5) lies inside button 0, and magenta is frame index 4, the disabled one.
    EXPECT_EQ(canvas.pixelColor(5, 5), QColor(Qt::magenta));
}

TEST_F(BarItemsTest, SliderGeometry)
{
    // Item 100..216 with 16-pixel tiles: track 108..208, 100 pixels wide.
    CBarSlider* slider = Slider();
    slider->SetRange(10);
    // The track is inset by half a tile at each end. That gives x 100 + 8 = 108, width 116 - 16 =
    // 100, and y (20 - 16) / 2 = 2.
    EXPECT_EQ(slider->TrackRect(), QRect(108, 2, 100, 16));
    // The thumb centre is 108 plus position x 100 / 10; position 5 gives 158. The thumb rect is
    // one 16-pixel tile centred there.
    struct Case {
        int position, thumbX;
    } thumbs[] = {{0, 108}, {1, 118}, {5, 158}, {9, 198}, {10, 208}};
    for (const Case& c : thumbs) {
        slider->SetPos(c.position, false);
        EXPECT_EQ(slider->ThumbX(), c.thumbX) << c.position;
        EXPECT_EQ(slider->ThumbRect(), QRect(c.thumbX - 8, 2, 16, 16)) << c.position;
    }
    // With clicked set, a point inside the item maps to the nearest step and clamps at the track
    // ends. A point outside x 100..215 gives -1. Without it, any x clamps to 0 or 10. For example,
    // x 112 is 0.4 steps in and gives 0, and x 113 is 0.5 and gives 1.
    struct Point {
        int x;
        bool clicked;
        int position;
    } points[] = {{108, true, 0}, {112, true, 0}, {113, true, 1}, {158, true, 5}, {207, true, 10},
                  {104, true, 0}, {212, true, 10}, {99, true, -1},  {220, true, -1}, {90, false, 0},
                  {300, false, 10}};
    for (const Point& p : points)
        EXPECT_EQ(slider->PosFromPoint({p.x, 10}, p.clicked), p.position) << p.x;

    // With a range of 0, every point maps to 0 and the thumb sits at the track start.
    slider->SetRange(0);
    EXPECT_EQ(slider->PosFromPoint({150, 10}, true), 0);
    EXPECT_EQ(slider->ThumbX(), 108);
    slider->SetPos(5, false);
    EXPECT_EQ(slider->Pos(), 0) << "held to the range";
}

TEST_F(BarItemsTest, SliderClicksAndDrags)
{
    CBarSlider* slider = Slider();
    slider->SetRange(10);
    // A click on the track away from the thumb jumps there and notifies once.
    Send({{BAR_LBUTTON_DOWN, {158, 10}}, {BAR_LBUTTON_UP, {158, 10}}});
    EXPECT_EQ(slider->Pos(), 5);
    // One notification, 5, for the whole click.
    EXPECT_EQ(m_owner.m_positions, std::vector<int>{5});
    // On the thumb: a drag that notifies only when the position changes.
    m_owner.m_positions.clear();
    // The thumb at 5 spans x 150..165, so 160 grabs it: the slider takes capture and sends nothing
    // yet.
    Send({{BAR_LBUTTON_DOWN, {160, 10}}});
    EXPECT_EQ(CBarItem::Captured(), slider);
    EXPECT_EQ(slider->State(), BAR_STATE_PRESSED);
    EXPECT_TRUE(m_owner.m_positions.empty());
    // 161 still rounds to 5 and sends nothing. At 180 the pointer is below the item (y 40), but
    // capture keeps the drag going, and 7.2 rounds to 7. 500 clamps to 10.
    Send({{BAR_MOUSE_MOVE, {161, 10}}, {BAR_MOUSE_MOVE, {180, 40}}, {BAR_MOUSE_MOVE, {500, 10}}});
    EXPECT_EQ(m_owner.m_positions, (std::vector<int>{7, 10}));
    Send({{BAR_LBUTTON_UP, {500, 10}}});
    EXPECT_EQ(CBarItem::Captured(), nullptr);
    EXPECT_EQ(CBarItem::Pressed(), nullptr);

    // Maximum 0: no reaction to clicks.
    slider->SetRange(0);
    m_owner.m_positions.clear();
    Send({{BAR_LBUTTON_DOWN, {150, 10}}, {BAR_LBUTTON_UP, {150, 10}}});
    EXPECT_TRUE(m_owner.m_positions.empty());
    EXPECT_EQ(slider->Pos(), 0);
}

TEST(PlayerBar, LayoutWidths)
{
    // The seek slider gets what the fixed parts (465) and the time width leave. Here 600 - 40 -
    // 465 = 95, yet it comes out at 100, and the time label follows at 304 + 100 = 404.
    const auto narrow = CPlayerBar::Layout(QRect(0, 0, 600, 32), 40);
    EXPECT_EQ(narrow[CPlayerBar::GO_BACK], QRect(4, 5, 88, 23));
    EXPECT_EQ(narrow[CPlayerBar::PLAY], QRect(218, 5, 50, 23));
    EXPECT_EQ(narrow[CPlayerBar::SEEK], QRect(304, 1, 100, 30));
    EXPECT_EQ(narrow[CPlayerBar::TIME].x(), 404);
    const auto wide = CPlayerBar::Layout(QRect(0, 0, 1000, 32), 56);
    // At 1000 pixels the remainder is 1000 - 56 - 465 = 479, and the time label starts at 304 +
    // 479 = 783.
    EXPECT_EQ(wide[CPlayerBar::SEEK].width(), 1000 - 56 - 465);
    EXPECT_EQ(wide[CPlayerBar::TIME], QRect(304 + 479, 5, 56, 23));
    EXPECT_EQ(wide[CPlayerBar::VOLUME].width(), 55);
    EXPECT_EQ(wide[CPlayerBar::ZOOM].x(), wide[CPlayerBar::VOLUME].right() + 1 + 4);
    EXPECT_EQ(wide[CPlayerBar::FULL_SCREEN].right() + 1, 1000 - 4);
}

TEST(PlayerBar, TimeDisplayCycle)
{
    CRecordingOwner owner;
    CTimeLabel time(&owner, QRect(), 32874);
    // 1 h 2 min 3 s is 3,723,000 ms.
    time.SetDuration((3600 + 2 * 60 + 3) * 1000);
    EXPECT_EQ(time.TimeText(), QLatin1String("00:00"));
    EXPECT_EQ(time.Width(), 56);
    // 61.5 s shows as 01:01. The 3,661.5 s remaining show as -01:01:01, with the half second
    // dropped.
    time.SetPosition(61500);
    // The looks cycle back to the first after four steps. Looks that carry the duration take 112
    // pixels; single times take 56.
    const char* looks[] = {"-01:01:01", "01:01 / 01:02:03", "-01:01:01 / 01:02:03", "01:01"};
    const int widths[] = {56, 112, 112, 56};
    for (int i = 0; i < 4; ++i) {
        time.NextLook();
        EXPECT_EQ(time.TimeText(), QLatin1String(looks[i])) << i;
        EXPECT_EQ(time.Width(), widths[i]) << i;
    }
    time.SetPosition(99999999);
    EXPECT_EQ(time.Position(), time.Duration()) << "held to the duration";
    CTimeLabel empty(&owner, QRect(), 32874);
    empty.SetPosition(5000);
    EXPECT_EQ(empty.Position(), 0) << "no duration, no position";
    empty.NextLook();
    empty.NextLook();
    // With no duration neither time has hours, so the two-time look takes 80 pixels rather than
    // 112.
    EXPECT_EQ(empty.TimeText(), QLatin1String("00:00 / 00:00"));
    EXPECT_EQ(empty.Width(), 80);
}

TEST(PlayerBar, ZoomSteps)
{
    // The zoom steps run 100, 200, 50 and back to 100. 0 also goes to 100, and 75, which is not a
    // step, goes to 0.
    const std::pair<int, int> steps[] = {{0, 100}, {50, 100}, {100, 200}, {200, 50}, {75, 0}};
    for (const auto& [from, to] : steps)
        EXPECT_EQ(CMediaView::NextZoom(from), to) << from;
}

}  // namespace
}  // namespace vorlix
