// A pane of tiles: a 64x64 picture above a one-line label, drawn by the pane.
#pragma once

#include <QPixmap>

#include "ui/browser/find_view.h"

namespace vorlix {

class CTileView : public CFindView {
    Q_OBJECT
public:
    CTileView(CFindFrame* frame, CFilterTreeNode* node);

    // The node of an item's data.
    CFilterTreeNode* ItemNode(int index) const;
    // Where the picture and the label of a tile go.
    static QRect IconRect(const QRect& bounds);
    static QRect LabelRect(const QRect& bounds);

    virtual QPixmap TileImage(int index) const = 0;
    virtual QString TileLabel(int index) const = 0;
    // How far the label keeps from the content box's sides; -1 for the whole tile.
    virtual int LabelInset() const { return -1; }

protected:
    void AddTile(const QString& text, CFilterTreeNode* node);
    // Clear Cache, Open Cache Folder and Run Application for one application
    // node (or none): true when `id` is one of them.
    bool RunApplicationCommand(int id, CFilterTreeNode* appNode);
    static bool UpdateApplicationCommand(CCmdUI& cmdUI, const CFilterTreeNode* appNode);
    void contextMenuEvent(QContextMenuEvent* event) override;
    // A right click on empty space leaves no tile selected: the menu is the pane's own.
    void mousePressEvent(QMouseEvent* event) override;
    // The menus of the pane: with a selection, and without.
    virtual std::vector<int> ItemMenu() const = 0;
    virtual std::vector<int> BackMenu() const = 0;
};

}  // namespace vorlix
