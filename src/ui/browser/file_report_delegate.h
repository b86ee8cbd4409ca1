// Draws one row of the file list's report view, cell by cell in the order
// and widths of the header.
#pragma once

#include <QStyledItemDelegate>

namespace vorlix {

class CFileView;

class CFileReportDelegate : public QStyledItemDelegate {
public:
    explicit CFileReportDelegate(CFileView* view);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static int RowHeight();
    // The "Play" and "Save" links in a "File Name" cell.
    static QRect PlayLinkRect(const QRect& cell);
    static QRect SaveLinkRect(const QRect& cell);

private:
    void PaintCell(QPainter& painter, const QRect& cell, int column, int row, bool selected) const;

    CFileView* m_pView;
};

}  // namespace vorlix
