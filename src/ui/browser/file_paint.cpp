/*
 * Paints the pieces of a found file's cell: a box filled with the category colour holding the
 * record's thumbnail or the category's picture, a thin frame, small rounded text badges,
 * word-wrapped text and the round-cornered hover buttons. ThumbnailView picks the pixels: it reads
 * the record's whole thumbnail in place, or decodes the compact one into a process-wide
 * cost-bounded QCache keyed by the encoding's serial. DrawThumbnailBox is the one caller of
 * ThumbnailView and CategoryPicture here. The other drawing helpers each save and restore the
 * painter around their own pen, brush and hint changes.
 */
#include "ui/browser/file_paint.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

#include "core/model/found_file.h"

namespace vorlix {

namespace {

// About three screens of large thumbnails (160 x 120 x 4 bytes each).
constexpr qsizetype DECODED_THUMBNAIL_BYTES = 24 << 20;

// Video and audio boxes are black behind their pictures; every other category, including none,
// gets white.
QColor CategoryColor(int category)
{
    return category == CATEGORY_VIDEO || category == CATEGORY_AUDIO ? QColor(Qt::black) : QColor(Qt::white);
}

// Loads the bundled PNG for a category at one of the picture sizes, through QPixmapCache so each
// resource is read from disk at most once while it stays cached.
QPixmap CategoryPicture(int category, int size)
{
    // Indexed by the category minus one, so the range test below must pass before any lookup.
    static const char* const kNames[] = {"image", "video", "audio", "flash"};
    if (category < CATEGORY_IMAGE || category > CATEGORY_FLASH)
        return {};
    const QString name = QStringLiteral(":/ui/category_%1_%2.png").arg(QLatin1String(kNames[category - 1])).arg(size);
    QPixmap picture;
    // On a miss the loaded pixmap is cached even when the load failed, so a missing resource gives
    // a null picture each time and the caller draws nothing.
    if (!QPixmapCache::find(name, &picture)) {
        picture.load(name);
        QPixmapCache::insert(name, picture);
    }
    return picture;
}

}  // namespace

// Returns an image over the record's own thumbnail buffer when it is whole, without copying, so
// that view lives only as long as the record. Otherwise it returns a cached or newly decoded copy,
// or a null image when neither form is valid or decoding fails.
QImage ThumbnailView(const CFoundFile& file)
{
    const CImage& whole = file.m_thumbnail;
    if (whole.IsValid())
        return QImage(whole.Bits(), whole.Width(), whole.Height(), whole.BytesPerLine(), QImage::Format_RGBA8888);
    const CCompactImage& compact = file.m_compactThumbnail;
    if (!compact.IsValid())
        return {};
    // The pictures drawn lately, decoded: a few screens of them, whatever
    // the list's length. Keyed by the encoding's serial, so a changed or
    // removed record can never show another one's picture.
    static QCache<uint64_t, QImage> decoded(DECODED_THUMBNAIL_BYTES);
    // A hit returns a QImage that shares the cached pixels, so it stays valid even if the cache
    // later evicts and deletes its entry.
    if (const QImage* image = decoded.object(compact.Serial()))
        return *image;
    CImage pixels;
    // A failed decode is not cached, so the next paint of the same record tries again.
    if (!compact.Decode(pixels))
        return {};
    // The copy detaches the pixels from `pixels`, whose buffer goes with it on return; the cost is
    // the copy's size, about 76,800 bytes for a 160 x 120 picture, so roughly 327 fit the 24 MiB
    // limit.
    auto* image = new QImage(QImage(pixels.Bits(), pixels.Width(), pixels.Height(), pixels.BytesPerLine(),
                                    QImage::Format_RGBA8888)
                                 .copy());
    // Taken before the insert, because QCache may delete the object at once when its cost alone
    // exceeds the limit.
    const QImage view = *image;
    decoded.insert(compact.Serial(), image, image->sizeInBytes());
    return view;
}

// Draws one thumbnail box; `pictureSize` is the side of the square category picture used when
// there is no thumbnail.
void DrawThumbnailBox(QPainter& painter, const QRect& box, const CFoundFile& file, int pictureSize)
{
    painter.fillRect(box, CategoryColor(file.m_nCategory));
    const QImage thumb = ThumbnailView(file);
    if (!thumb.isNull()) {
        QSize size = thumb.size();
        // Only a thumbnail that reaches the box's width or height is scaled down with its aspect
        // ratio kept: a 160 x 120 picture in a 120 x 90 box becomes 120 x 90, while a 100 x 50 one
        // stays as it is and is centred at offset (10, 20).
        if (size.width() >= box.width() || size.height() >= box.height())
            size = size.scaled(box.size(), Qt::KeepAspectRatio);
        const QRect target(box.left() + (box.width() - size.width()) / 2,
                           box.top() + (box.height() - size.height()) / 2, size.width(), size.height());
        painter.save();
        // Smoothing is on only when the size actually changed, so a thumbnail drawn at its own
        // size stays pixel-exact.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, size != thumb.size());
        painter.drawImage(target, thumb);
        painter.restore();
    } else {
        const QPixmap picture = CategoryPicture(file.m_nCategory, pictureSize);
        if (!picture.isNull())
            painter.drawPixmap(box.left() + (box.width() - pictureSize) / 2,
                               box.top() + (box.height() - pictureSize) / 2, pictureSize, pictureSize, picture);
    }
    // The frame, with its corner pixels set inside so the corners look round.
    const QColor frame(224, 224, 224);
    painter.save();
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    // The one-less rectangle keeps the one-pixel outline on the box's own edge pixels instead of
    // one past its right and bottom.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawPoint(box.left() + 1, box.top() + 1);
    painter.drawPoint(box.right() - 1, box.top() + 1);
    painter.drawPoint(box.left() + 1, box.bottom() - 1);
    painter.drawPoint(box.right() - 1, box.bottom() - 1);
    painter.restore();
}

QString QualityText(const CFoundFile& file)
{
    if (file.m_nHeight == 720)
        return QStringLiteral("HD");
    if (file.m_nHeight == 1080)
        return QStringLiteral("HD1080");
    return {};
}

// The badge's right() equals `right`: with right 100 and a width of 30 its left is 71. `extra` is
// the padding added to the text's width; the height is fixed at 16.
QRect DrawBadge(QPainter& painter, const QString& text, int right, int top, int extra)
{
    const int width = painter.fontMetrics().horizontalAdvance(text) + extra;
    const QRect badge(right - width + 1, top, width, 16);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(200, 200, 200));
    painter.setBrush(QColor(240, 240, 240, 230));
    // Insetting by half a pixel centres the antialiased one-pixel outline on whole pixels so it
    // stays sharp.
    painter.drawRoundedRect(QRectF(badge).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.setPen(QColor(32, 32, 32));
    painter.drawText(badge, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.restore();
    return badge;
}

// Fills the rectangle with as many lines as its height holds, at least one; every line but the
// last breaks at the last space that fits, and the last line takes all that is left, elided.
void DrawWrappedText(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment horizontal)
{
    const QFontMetrics metrics = painter.fontMetrics();
    // For example a 40-pixel-high rectangle with 15-pixel lines holds two lines; a rectangle
    // shorter than one line still gets one.
    const int lines = std::max(1, rect.height() / metrics.height());
    QStringList shown;
    QString rest = text;
    while (!rest.isEmpty() && shown.size() < lines) {
        int fit = rest.size();
        // Shrinks the candidate one character at a time from the whole rest; fit never drops below
        // 1, so each pass takes at least one character even when a single character is wider than
        // the rectangle.
        while (fit > 1 && metrics.horizontalAdvance(rest.left(fit)) > rect.width())
            --fit;
        // Taken only when the rest does not fit and this is not the last line; a rest that fits,
        // or the last line, goes to the elided branch.
        if (fit < rest.size() && shown.size() < lines - 1) {
            const int space = rest.left(fit).lastIndexOf(QLatin1Char(' '));
            // A space at index 0 is not a break, so a line starting with a space is cut mid-word
            // instead of becoming empty; the space kept at the end is trimmed off the shown line.
            if (space > 0)
                fit = space + 1;
            shown << rest.left(fit).trimmed();
            rest = rest.mid(fit);
        } else {
            shown << metrics.elidedText(rest, Qt::ElideRight, rect.width());
            rest.clear();
        }
    }
    painter.drawText(rect, horizontal | Qt::AlignTop, shown.join(QLatin1Char('\n')));
}

// Draws a rounded square, blue when `hot` and translucent black otherwise, with a white mark at
// its centre: a right-pointing triangle for HOVER_PLAY and a down arrow over a bar for any other
// button value.
void DrawHoverButton(QPainter& painter, const QRect& square, HoverButton button, bool hot)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(255, 255, 255, 200));
    painter.setBrush(hot ? QColor(40, 120, 220, 230) : QColor(0, 0, 0, 150));
    painter.drawRoundedRect(QRectF(square).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const QPointF c = QRectF(square).center();
    QPainterPath mark;
    if (button == HOVER_PLAY) {
        // The triangle spans 8 pixels across and 10 down around the centre.
        mark.moveTo(c.x() - 3, c.y() - 5);
        mark.lineTo(c.x() + 5, c.y());
        mark.lineTo(c.x() - 3, c.y() + 5);
        mark.closeSubpath();
    } else {
        // A down arrow onto a line: save to disk.
        mark.addRect(c.x() - 1.5, c.y() - 6, 3, 6);
        mark.moveTo(c.x() - 5, c.y() - 1);
        mark.lineTo(c.x() + 5, c.y() - 1);
        mark.lineTo(c.x(), c.y() + 4);
        mark.closeSubpath();
        mark.addRect(c.x() - 6, c.y() + 5, 12, 1.5);
    }
    painter.drawPath(mark);
    painter.restore();
}

}  // namespace vorlix
