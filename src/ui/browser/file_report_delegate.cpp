/*
 * Paints the report view's rows as a QStyledItemDelegate: paint fills the row background, then
 * walks the header's sections in visual order and lets PaintCell draw each shown column of the
 * record from the owning view. The thumbnail cell uses the shared box and badge drawing, the name
 * cell adds "Play" and "Save" links, and any other cell shows its column text on one elided line.
 * The static link rectangles are also what CFileView::HitButton tests the mouse against, so
 * drawing and hit testing stay in step. Row height follows the small thumbnail setting.
 */
#include "ui/browser/file_report_delegate.h"

#include "ui/controls/list_header.h"
#include <QPainter>

#include "ui/common/app_resources.h"
#include "ui/common/app_settings.h"
#include "core/model/found_file.h"
#include "ui/browser/file_columns.h"
#include "ui/browser/file_paint.h"
#include "ui/browser/file_view.h"

namespace vorlix {

namespace {

// Height of the strip at the bottom of a name cell that holds the links.
constexpr int LINK_STRIP = 16;
// Horizontal space between the right of "Play" and the left of "Save".
constexpr int LINK_GAP = 12;

QFont LinkFont()
{
    return AppResources().m_fontUnderline;
}

int TextWidth(const QString& text)
{
    return QFontMetrics(LinkFont()).horizontalAdvance(text);
}

}  // namespace

CFileReportDelegate::CFileReportDelegate(CFileView* view) : QStyledItemDelegate(view), m_pView(view) {}

int CFileReportDelegate::RowHeight()
{
    // Six pixels of margin above and below the small thumbnail.
    return AppSettings().m_sizeThumbnailS.cy + 12;
}

QSize CFileReportDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Each row is as wide as all the header's sections together, so the report view scrolls
    // sideways over the columns.
    return {m_pView->Header()->length(), RowHeight()};
}

QRect CFileReportDelegate::PlayLinkRect(const QRect& cell)
{
    const QRect inner = cell.adjusted(4, 4, -4, -4);
    // The strip's bottom is the inner rectangle's bottom: in a 60-pixel-high cell at top 0 the
    // inner bottom is 55, so the link spans y 40 to 55, and it is as wide as "Play" in the
    // underlined font.
    return QRect(inner.left(), inner.bottom() + 1 - LINK_STRIP, TextWidth(QStringLiteral("Play")), LINK_STRIP);
}

QRect CFileReportDelegate::SaveLinkRect(const QRect& cell)
{
    const QRect play = PlayLinkRect(cell);
    // Starts LINK_GAP pixels after the last pixel of "Play", on the same strip.
    return QRect(play.right() + 1 + LINK_GAP, play.top(), TextWidth(QStringLiteral("Save")), LINK_STRIP);
}

void CFileReportDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect row = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(row, m_pView->palette().base());
    if (selected) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(AppResources().m_brushSelect);
        painter->setPen(AppResources().m_penSelect);
        painter->drawRoundedRect(QRectF(row).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter->restore();
    } else if (index.row() % 2 == 0) {
        painter->fillRect(row, QColor(248, 248, 248));
    }
    const QHeaderView* header = m_pView->Header();
    // Visual order is walked so that columns dragged to new places are drawn where the header
    // shows them; hidden sections are skipped.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column))
            continue;
        const QRect cell(row.left() + header->sectionPosition(column), row.top(), header->sectionSize(column),
                         row.height());
        // Only cells overlapping the row's horizontal span are drawn.
        if (cell.right() >= option.rect.left() && cell.left() <= option.rect.right())
            PaintCell(*painter, cell, column, index.row(), selected);
    }
    painter->restore();
}

void CFileReportDelegate::PaintCell(QPainter& painter, const QRect& cell, int column, int row, bool selected) const
{
    // A row with no record paints nothing beyond its background.
    const CFoundFile* file = m_pView->File(row);
    if (!file)
        return;
    painter.save();
    // The clip keeps wrapped text, the thumbnail and the badge inside their column when the column
    // is narrow.
    painter.setClipRect(cell);
    painter.setFont(m_pView->font());
    painter.setPen(selected ? QColor(Qt::black) : m_pView->palette().text().color());
    if (column == COLUMN_THUMBNAIL) {
        const SIZE32 size = AppSettings().m_sizeThumbnailS;
        QRect box(0, cell.top() + (cell.height() - size.cy) / 2, size.cx, size.cy);
        // A cell narrower than the thumbnail plus 8 gets a box that spans the cell less 4 pixels
        // on each side, with the height kept; otherwise the box keeps the thumbnail's size and is
        // centred, never closer than 4 pixels to the cell's left.
        if (cell.width() < size.cx + 8)
            box.setLeft(cell.left() + 4), box.setRight(cell.right() - 4);
        else
            box.moveLeft(std::max(cell.left() + 4, cell.left() + (cell.width() - size.cx) / 2));
        // Boxes under 90 pixels high use the 32-pixel category picture, taller ones the 64-pixel
        // one.
        DrawThumbnailBox(painter, box, *file, box.height() < 90 ? 32 : 64);
        if (AppSettings().m_bShowQuality && file->m_nCategory == CATEGORY_VIDEO) {
            const QString quality = QualityText(*file);
            if (!quality.isEmpty())
                DrawBadge(painter, quality, box.right() - 2, box.top() + 2, 5);
        }
    } else if (column == COLUMN_FILE_NAME) {
        // The wrapped title leaves the link strip free at the cell's bottom.
        const QRect text = cell.adjusted(6, 4, -6, -4 - LINK_STRIP);
        DrawWrappedText(painter, text, TitleText(*file), Qt::AlignLeft);
        painter.setFont(LinkFont());
        painter.setPen(QColor(0, 0, 255));
        painter.drawText(PlayLinkRect(cell), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Play"));
        painter.drawText(SaveLinkRect(cell), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Save"));
    } else {
        const QRect text = cell.adjusted(6, 0, -6, 0);
        // Only a column whose alignment is exactly Qt::AlignRight is right-aligned; any other
        // alignment becomes left.
        const Qt::Alignment alignment = FileColumn(column).m_alignment == Qt::AlignRight ? Qt::AlignRight
                                                                                           : Qt::AlignLeft;
        painter.drawText(text, alignment | Qt::AlignVCenter | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(ColumnText(*file, column), Qt::ElideRight, text.width()));
    }
    painter.restore();
}

}  // namespace vorlix
