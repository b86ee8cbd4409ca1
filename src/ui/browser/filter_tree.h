// The filter panel's tree: 32-pixel rows drawn by us, with the application
// icons or spinner, the category pictures and the blue counts.
#pragma once

#include <QTreeWidget>
#include <functional>

namespace vorlix {

class CFilterTree : public QTreeWidget {
    Q_OBJECT
public:
    using ContextMenuHandler = std::function<void(const QPoint& pos, bool fromKeyboard)>;

    explicit CFilterTree(QWidget* parent);
    void SetContextMenuHandler(ContextMenuHandler handler) { m_contextMenu = std::move(handler); }
    // Where the text of an item starts, from the left of its rectangle.
    static int TextOffset(const QTreeWidgetItem* item);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}
    void contextMenuEvent(QContextMenuEvent* event) override;
    // A right click only opens the menu: no selection, no view switch, no scan.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ContextMenuHandler m_contextMenu;
};

}  // namespace vorlix
