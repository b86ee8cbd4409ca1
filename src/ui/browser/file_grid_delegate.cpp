/*
 * Paints one cell of the file view's grid and supplies the cell geometry that the painting uses.
 * CellSize, BoxRect and the button rectangles work everything out from the large thumbnail size
 * and the show-title setting in AppSettings. They are static, so they give paint's layout for any
 * cell rectangle. paint draws the selection, the thumbnail box, the hover buttons on the view's
 * hot item, the badges the settings turn on, and the wrapped title.
 */
#include "ui/browser/file_grid_delegate.h"

#include <QPainter>

#include "ui/common/app_resources.h"
#include "ui/common/app_settings.h"
#include "core/model/found_file.h"
#include "ui/browser/file_columns.h"
#include "ui/browser/file_paint.h"
#include "ui/browser/file_view.h"

namespace vorlix {

namespace {

constexpr int TITLE_SPACE = 24;  // below the box, for two short lines

}  // namespace

CFileGridDelegate::CFileGridDelegate(CFileView* view) : QStyledItemDelegate(view), m_pView(view) {}

QSize CFileGridDelegate::CellSize()
{
    const CAppSettings& settings = AppSettings();
    // The cell is the thumbnail plus 32 across, and plus 40 down with titles or 24 without. A 160
    // x 120 thumbnail gives a 192 x 160 cell with titles.
    return {settings.m_sizeThumbnailL.cx + 32, settings.m_sizeThumbnailL.cy + (settings.m_bShowTitle ? 40 : 24)};
}

QSize CFileGridDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return CellSize();
}

QRect CFileGridDelegate::BoxRect(const QRect& bounds)
{
    const CAppSettings& settings = AppSettings();
    const int w = settings.m_sizeThumbnailL.cx, h = settings.m_sizeThumbnailL.cy;
    const int left = bounds.left() + (bounds.width() - w) / 2;
    if (settings.m_bShowTitle) {
        // With titles, the box is centred in the cell minus the TITLE_SPACE strip at the bottom.
        // For a 160-pixel cell and a 120-pixel box that area is 136 pixels tall, so the box starts
        // 8 pixels below the top.
        const QRect icon(bounds.left(), bounds.top(), bounds.width(), bounds.height() - TITLE_SPACE);
        return QRect(left, icon.top() + (icon.height() - h) / 2, w, h);
    }
    // Without titles, the box is centred in the whole cell and raised by one pixel.
    return QRect(left, bounds.top() + (bounds.height() - h) / 2 - 1, w, h);
}

QRect CFileGridDelegate::PlayButtonRect(const QRect& bounds)
{
    const QRect box = BoxRect(bounds);
    // bottom() + 1 is the box's lower edge, so the button's top sits 22 pixels above it and 2
    // pixels in from the box's left.
    return QRect(box.left() + 2, box.bottom() + 1 - 22, HOVER_BUTTON_SIZE, HOVER_BUTTON_SIZE);
}

QRect CFileGridDelegate::SaveButtonRect(const QRect& bounds)
{
    // The Save button sits just right of Play, with a 1-pixel gap.
    return PlayButtonRect(bounds).translated(HOVER_BUTTON_SIZE + 1, 0);
}

void CFileGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CFoundFile* file = m_pView->File(index.row());
    // A row with no file draws nothing.
    if (!file)
        return;
    const CAppSettings& settings = AppSettings();
    const QRect bounds = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->setFont(m_pView->font());
    if (selected) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(AppResources().m_brushSelect);
        painter->setPen(AppResources().m_penSelect);
        // The rectangle is inset 2 pixels across and 4 down, then by half a pixel so the
        // antialiased pen falls on whole pixels.
        painter->drawRoundedRect(QRectF(bounds.adjusted(2, 4, -2, -4)).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter->restore();
    }
    const QRect box = BoxRect(bounds);
    // Boxes under 135 pixels tall pass 32 as the last argument, and taller ones pass 64.
    DrawThumbnailBox(*painter, box, *file, box.height() < 135 ? 32 : 64);

    // Hover buttons appear only on the view's hot row, and each is drawn hot while it is the
    // view's hot button.
    if (m_pView->HotItem() == index.row()) {
        DrawHoverButton(*painter, PlayButtonRect(bounds), HOVER_PLAY, m_pView->HotButton() == HOVER_PLAY);
        DrawHoverButton(*painter, SaveButtonRect(bounds), HOVER_SAVE, m_pView->HotButton() == HOVER_SAVE);
    }
    if (settings.m_bShowDuration) {
        const QString duration = DurationText(*file);
        if (!duration.isEmpty())
            DrawBadge(*painter, duration, box.right() - 3, box.bottom() + 1 - 3 - 16, 6);
    }
    // Quality applies only to video and resolution only to images, so the two top-right badges
    // never appear together.
    if (settings.m_bShowQuality && file->m_nCategory == CATEGORY_VIDEO) {
        const QString quality = QualityText(*file);
        if (!quality.isEmpty())
            DrawBadge(*painter, quality, box.right() - 2, box.top() + 2, 5);
    }
    if (settings.m_bShowResolution && file->m_nCategory == CATEGORY_IMAGE && file->m_nWidth > 0 &&
        file->m_nHeight > 0)
        DrawBadge(*painter, QStringLiteral("%1x%2").arg(file->m_nWidth).arg(file->m_nHeight), box.right() - 2,
                  box.top() + 2, 6);
    if (!file->IsBodyComplete()) {
        const QString partial = QStringLiteral("Partial");
        // This x is worked out from the label's own width, unlike the fixed right-edge offsets of
        // the other badges, so that the badge lands by the box's left edge.
        DrawBadge(*painter, partial, box.left() + 2 + painter->fontMetrics().horizontalAdvance(partial) + 6 - 1,
                  box.top() + 2, 6);
    }
    if (settings.m_bShowTitle) {
        painter->setPen(selected ? QColor(Qt::black) : m_pView->palette().text().color());
        // The title fills the rest of the cell below the box, 4 pixels in from each side.
        const QRect title(bounds.left() + 4, box.bottom() + 3, bounds.width() - 8, bounds.bottom() - box.bottom() - 4);
        DrawWrappedText(*painter, title, TitleText(*file), Qt::AlignHCenter);
    }
    // Pairs with the save at the start, undoing the font and pen changes.
    painter->restore();
}

}  // namespace vorlix
