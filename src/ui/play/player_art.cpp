/*
 * Draws every picture of the player bar with QPainter at run time instead of loading image files.
 * MakeStrip puts a row of equal frames into one pixmap. The per-state helpers pick the colour and
 * the face for each state index, 0 to 4. MakeArt fills a CPlayerArt once, and PlayerArt hands that
 * single instance to every caller. Icons are the exception: CPlayerArt::Icon draws a new strip on
 * each call.
 */
#include "ui/play/player_art.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace vorlix {

namespace {

// Number of button states. InkOf and DrawFace share this order: 0 normal, 1 hovered, 2 focus, 3
// pressed, 4 disabled.
constexpr int STATES = 5;

// Allocates one transparent pixmap `count` frames wide and calls `draw` once per frame with that
// frame's rectangle. For example, size 28x23 with count 5 gives a 140x23 pixmap, and frame 2
// covers x 56 to 84.
CImageStrip MakeStrip(QSize size, int count, const std::function<void(QPainter&, int, QRectF)>& draw)
{
    QPixmap pixmap(size.width() * count, size.height());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < count; ++i)
        draw(painter, i, QRectF(i * size.width(), 0, size.width(), size.height()));
    return CImageStrip(pixmap, size);
}

// Icon colour by state: normal, hovered, (focus), pressed, disabled.
QColor InkOf(int state)
{
    // `state` must lie in 0..STATES-1 because it indexes this five-entry table directly.
    static const QColor inks[STATES] = {QColor(200, 200, 200), QColor(255, 255, 255), QColor(220, 220, 220),
                                        QColor(255, 255, 255), QColor(80, 80, 80)};
    return inks[state];
}

void Triangle(QPainter& p, QPointF a, QPointF b, QPointF c)
{
    const QPointF points[] = {a, b, c};
    p.drawPolygon(points, 3);
}

void Speaker(QPainter& p, const QRectF& r)
{
    const QPointF points[] = {{r.x() + 3, r.y() + 8},  {r.x() + 7, r.y() + 8},  {r.x() + 11, r.y() + 4},
                              {r.x() + 11, r.y() + 16}, {r.x() + 7, r.y() + 12}, {r.x() + 3, r.y() + 12}};
    p.drawPolygon(points, 6);
}

void DrawIcon(QPainter& p, PLAYER_ICON icon, const QRectF& r, const QColor& ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // Each shape is laid out on a 20-by-20 grid offset by the frame's top-left corner, so the same
    // coordinates serve every frame of a strip.
    const double x = r.x(), y = r.y();
    switch (icon) {
    case ICON_SAVE:
        p.drawRect(QRectF(x + 9, y + 3, 2, 8));
        Triangle(p, {x + 5, y + 10}, {x + 15, y + 10}, {x + 10, y + 15});
        p.drawRect(QRectF(x + 4, y + 16, 12, 2));
        break;
    case ICON_PREVIOUS:
        p.drawRect(QRectF(x + 4, y + 5, 2, 10));
        Triangle(p, {x + 15, y + 5}, {x + 15, y + 15}, {x + 6, y + 10});
        break;
    case ICON_NEXT:
        p.drawRect(QRectF(x + 14, y + 5, 2, 10));
        Triangle(p, {x + 5, y + 5}, {x + 5, y + 15}, {x + 14, y + 10});
        break;
    case ICON_PLAY:
        Triangle(p, {x + 6, y + 3}, {x + 6, y + 17}, {x + 17, y + 10});
        break;
    case ICON_PAUSE:
        p.drawRect(QRectF(x + 5, y + 4, 4, 12));
        p.drawRect(QRectF(x + 11, y + 4, 4, 12));
        break;
    case ICON_STOP:
        p.drawRect(QRectF(x + 5, y + 5, 10, 10));
        break;
    case ICON_ZOOM:
        // Outline icons switch from filled shapes to a 2-pixel pen: the lens ring, its handle, and
        // a plus sign inside the lens.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 2));
        p.drawEllipse(QRectF(x + 3, y + 3, 10, 10));
        p.drawLine(QPointF(x + 12, y + 12), QPointF(x + 17, y + 17));
        p.drawLine(QPointF(x + 6, y + 8), QPointF(x + 10, y + 8));
        p.drawLine(QPointF(x + 8, y + 6), QPointF(x + 8, y + 10));
        break;
    case ICON_FULL_SCREEN:
    case ICON_LEAVE_FULL_SCREEN: {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 2));
        const bool out = icon == ICON_FULL_SCREEN;
        // The variables a and b decide where each corner's two strokes sit. For corner 0 of the
        // enter icon: sx = sy = 1, cx = x+3, cy = y+3, a = 3. The tip is at (x+3, y+3), with
        // strokes to (x+10, y+3) and (x+3, y+10).
        const double a = out ? 3 : 7, b = out ? 7 : 3;
        // Four corners pointing out (enter) or in (leave).
        for (int corner = 0; corner < 4; ++corner) {
            const double sx = corner & 1 ? -1 : 1, sy = corner & 2 ? -1 : 1;
            const double cx = corner & 1 ? x + 17 : x + 3, cy = corner & 2 ? y + 17 : y + 3;
            const QPointF tip(cx + sx * (a - 3), cy + sy * (a - 3));
            p.drawLine(tip, QPointF(cx + sx * (b + (out ? 0 : 0)), cy + sy * (a - 3)));
            p.drawLine(tip, QPointF(cx + sx * (a - 3), cy + sy * b));
        }
        break;
    }
    case ICON_MUTED:
    case ICON_VOLUME_OFF:
    case ICON_VOLUME_LOW:
    case ICON_VOLUME_HIGH:
        // The speaker body is filled with the brush set above. The cross or sound waves that
        // follow are stroked with a 1.5-pixel pen and no brush.
        Speaker(p, r);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 1.5));
        if (icon == ICON_MUTED) {
            p.drawLine(QPointF(x + 13, y + 7), QPointF(x + 18, y + 13));
            p.drawLine(QPointF(x + 18, y + 7), QPointF(x + 13, y + 13));
        }
        if (icon == ICON_VOLUME_LOW || icon == ICON_VOLUME_HIGH)
            p.drawArc(QRectF(x + 9, y + 6, 6, 8), -60 * 16, 120 * 16);
        if (icon == ICON_VOLUME_HIGH)
            p.drawArc(QRectF(x + 9, y + 3, 10, 14), -60 * 16, 120 * 16);
        break;
    case ICON_BACK:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 2));
        p.drawLine(QPointF(x + 3, y + 8), QPointF(x + 13, y + 8));
        p.drawLine(QPointF(x + 3, y + 8), QPointF(x + 7, y + 4));
        p.drawLine(QPointF(x + 3, y + 8), QPointF(x + 7, y + 12));
        break;
    }
}

// The back of a button: nothing at rest, a lighter face when hovered, a
// darker sunken one when pressed.
void DrawFace(QPainter& p, int state, const QRectF& r)
{
    // Only hovered (1) and pressed (3) get a face. Normal, focus and disabled states stay
    // transparent.
    if (state != 1 && state != 3)
        return;
    p.setPen(QColor(state == 1 ? 110 : 30, state == 1 ? 110 : 30, state == 1 ? 110 : 30));
    p.setBrush(state == 1 ? QColor(72, 72, 72) : QColor(24, 24, 24));
    // The half-pixel inset puts the 1-pixel antialiased outline on pixel centres, so it stays
    // inside the frame.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

CImageStrip MakeTrack(QSize size, double lineWidth)
{
    // Frame 0 is the empty track and frame 1 the filled part; frames 2 and 3 are the thumb in two
    // shades.
    return MakeStrip(size, 4, [&](QPainter& p, int index, QRectF r) {
        const double mid = r.y() + r.height() / 2;
        p.setPen(Qt::NoPen);
        if (index < 2) {
            p.setBrush(index == 0 ? QColor(70, 70, 70) : QColor(60, 150, 230));
            // The line is centred vertically. In a 16-pixel frame with lineWidth 4, mid is 8 and
            // the bar spans y 6 to 10.
            p.drawRect(QRectF(r.x(), mid - lineWidth / 2, r.width(), lineWidth));
        } else {
            // The thumb diameter is capped by both sides. The 16x16 seek frame gives min(16, 12) =
            // 12; the 6x16 volume frame gives min(6, 12) = 6.
            const double d = std::min(r.width(), r.height() * 0.75);
            p.setBrush(index == 2 ? QColor(230, 230, 230) : QColor(255, 255, 255));
            p.setPen(QPen(QColor(60, 150, 230), 1));
            p.drawEllipse(QRectF(r.center().x() - d / 2 + 0.5, mid - d / 2, d - 1, d - 1));
        }
    });
}

CPlayerArt MakeArt()
{
    CPlayerArt art;
    art.m_buttonBack = MakeStrip({28, 23}, STATES, [](QPainter& p, int state, QRectF r) { DrawFace(p, state, r); });
    // Ends and middle of a face, three per state.
    art.m_textButtonBack = MakeStrip({4, 23}, 3 * STATES, [](QPainter& p, int index, QRectF r) {
        // Frames come three per state. For example, index 4 is state 1 (hovered), part 1 (the
        // middle slice).
        const int state = index / 3, part = index % 3;
        if (state != 1 && state != 3)
            return;
        QPixmap face(12, 23);
        face.fill(Qt::transparent);
        {
            QPainter fp(&face);
            fp.setRenderHint(QPainter::Antialiasing);
            DrawFace(fp, state, QRectF(0, 0, 12, 23));
        }
        // One 12-pixel-wide face is drawn, and a 4-pixel slice is copied from it: part 0 is the
        // left end, part 1 the middle, part 2 the right end.
        p.drawPixmap(r.topLeft(), face, QRectF(part * 4, 0, 4, 23));
    });
    art.m_seekTrack = MakeTrack({16, 16}, 4);
    art.m_volumeTrack = MakeTrack({6, 16}, 4);
    // An 8x32 tile that is repeated across the bar: a vertical gradient with a lighter top row.
    QPixmap background(8, 32);
    {
        QPainter p(&background);
        QLinearGradient gradient(0, 0, 0, 32);
        gradient.setColorAt(0, QColor(58, 58, 58));
        gradient.setColorAt(1, QColor(28, 28, 28));
        p.fillRect(background.rect(), gradient);
        p.setPen(QColor(90, 90, 90));
        p.drawLine(0, 0, 7, 0);
    }
    art.m_background = background;
    // A dark and a light one-pixel column from y 5 to 26, which look like a groove.
    QPixmap separator(3, 32);
    separator.fill(Qt::transparent);
    {
        QPainter p(&separator);
        p.setPen(QColor(20, 20, 20));
        p.drawLine(0, 5, 0, 26);
        p.setPen(QColor(80, 80, 80));
        p.drawLine(1, 5, 1, 26);
    }
    art.m_separator = separator;
    // Frame 0 is the unlit dot and frame 1 the lit one.
    art.m_busyDots = MakeStrip({9, 9}, 2, [](QPainter& p, int index, QRectF r) {
        p.setPen(Qt::NoPen);
        p.setBrush(index == 1 ? QColor(230, 230, 230) : QColor(90, 90, 90));
        p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    });
    return art;
}

}  // namespace

CImageStrip CPlayerArt::Icon(PLAYER_ICON icon) const
{
    // The back arrow's drawing stays within 13 pixels, so it uses a 16x16 frame. Every other icon
    // uses 20x20.
    const QSize size = icon == ICON_BACK ? QSize(16, 16) : QSize(20, 20);
    // The strip is drawn anew on each call, one frame per state, with InkOf giving that state's
    // colour.
    return MakeStrip(size, STATES, [icon](QPainter& p, int state, QRectF r) { DrawIcon(p, icon, r, InkOf(state)); });
}

const CPlayerArt& PlayerArt()
{
    // Built on the first call only; C++ guarantees this static is initialised once, even when
    // threads race.
    static const CPlayerArt art = MakeArt();
    return art;
}

}  // namespace vorlix
