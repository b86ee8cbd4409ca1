// Draws one cell of the file grid: the thumbnail box, hover buttons, badges
// and the title under the box.
#pragma once

#include <QStyledItemDelegate>

namespace vorlix {

class CFileView;

class CFileGridDelegate : public QStyledItemDelegate {
public:
    explicit CFileGridDelegate(CFileView* view);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The cell of the grid for the current settings.
    static QSize CellSize();
    // Where the thumbnail box and the hover buttons lie in a cell.
    static QRect BoxRect(const QRect& bounds);
    static QRect PlayButtonRect(const QRect& bounds);
    static QRect SaveButtonRect(const QRect& bounds);

private:
    CFileView* m_pView;
};

}  // namespace vorlix
