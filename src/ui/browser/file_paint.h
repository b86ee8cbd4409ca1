// Drawing pieces the grid and the report view share: the thumbnail box with
// its category colour and frame, badges, and the hover buttons.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace vorlix {

class CFoundFile;
class CImage;

// The record's thumbnail: over its own pixels when it is whole (valid while
// the record is), else decoded from its compact form, through a bounded
// cache of the ones drawn lately.
QImage ThumbnailView(const CFoundFile& file);

// Fills the box with the category colour, draws the thumbnail (at its own
// size when smaller than the box, else scaled to fit) or the category
// picture, then the one-pixel frame.
void DrawThumbnailBox(QPainter& painter, const QRect& box, const CFoundFile& file, int pictureSize);

// "HD" for a height of exactly 720, "HD1080" for 1080, else empty.
QString QualityText(const CFoundFile& file);

// A 16-pixel-high label `extra` pixels wider than its text; `anchor` is its
// right edge and top. Returns its rectangle.
QRect DrawBadge(QPainter& painter, const QString& text, int right, int top, int extra);

// Word-wrapped into the lines that fit the rectangle, the last one elided.
void DrawWrappedText(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment horizontal);

enum HoverButton : int { HOVER_NONE = 0, HOVER_PLAY = 1, HOVER_SAVE = 2 };
constexpr int HOVER_BUTTON_SIZE = 20;
void DrawHoverButton(QPainter& painter, const QRect& square, HoverButton button, bool hot);

}  // namespace vorlix
