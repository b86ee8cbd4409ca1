/*
 * Paints the header background itself, then lets QHeaderView draw each section through
 * paintSection. Both parts use the strip when one is set and fixed grey lines otherwise.
 */
#include "ui/controls/list_header.h"

#include <QPainter>

namespace vorlix {

namespace {
// Width of one strip cell: the background cell starts at x 0 and the separator cell at x CELL.
constexpr int CELL = 4;
constexpr int CELL_HEIGHT = 24;
}  // namespace

CListHeader::CListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

QSize CListHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    if (m_nHeight > 0)
        size.setHeight(m_nHeight);
    return size;
}

void CListHeader::paintEvent(QPaintEvent* event)
{
    {
        // Scoped so this painter ends before the base class opens its own painter on the same
        // viewport.
        QPainter painter(viewport());
        if (m_strip.isNull()) {
            painter.fillRect(viewport()->rect(), Qt::white);
            painter.fillRect(0, viewport()->height() - 1, viewport()->width(), 1, QColor(240, 244, 248));
        } else {
            // A header shorter than the cell shows the cell's bottom rows. At a height of 20, top
            // is 4 and rows 4 to 23 are drawn; at 30, top is 0 and all 24 rows are drawn.
            const int top = std::max(0, CELL_HEIGHT - viewport()->height());
            for (int x = 0; x < viewport()->width(); x += CELL)
                painter.drawPixmap(x, 0, m_strip, 0, top, std::min(CELL, viewport()->width() - x), CELL_HEIGHT - top);
        }
    }
    QHeaderView::paintEvent(event);
}

void CListHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const QRect item = rect.adjusted(0, 0, -2, -1);
    QRect text(item.left() + 4, item.top(), item.width() - 8, item.height() - 4);
    const QVariant sortImage = model()->headerData(logicalIndex, orientation(), Qt::DecorationRole);
    // A sort arrow from the decoration role is drawn 12 pixels in from the text box's right edge,
    // and the text gives up 16 pixels there.
    if (sortImage.canConvert<QPixmap>() && !sortImage.value<QPixmap>().isNull()) {
        const QPixmap arrow = sortImage.value<QPixmap>();
        painter->drawPixmap(text.right() - 12, text.top() + (text.height() - 6) / 2, arrow);
        text.setRight(text.right() - 16);
    }
    painter->save();
    painter->setPen(QColor(128, 128, 128));
    const Qt::Alignment alignment =
        Qt::Alignment(model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole).toInt()) &
        Qt::AlignHorizontal_Mask;
    const QString label = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    painter->drawText(text, (alignment ? alignment : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(label, Qt::ElideRight, text.width()));
    if (m_strip.isNull())
        painter->fillRect(item.right(), item.top() + 4, 1, item.height() - 7, QColor(232, 236, 240));
    else
        painter->drawPixmap(item.right() - 2, item.top(), m_strip, CELL, 0, CELL, item.height());
    painter->restore();
}

}  // namespace vorlix
