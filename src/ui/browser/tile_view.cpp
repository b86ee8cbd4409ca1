/*
 * A list widget in icon mode with fixed 112x104 tiles, static layout and single selection. A
 * private delegate paints every tile and asks the view for the tile's picture, label and label
 * inset, so subclasses supply only those and the two menus. Each item stores its filter node as a
 * void pointer under Qt::UserRole, and ItemNode reads it back. The application commands take the
 * node's CCacheApp and forward the work to the frame; whether they are enabled depends on the
 * app's missing-capability flags. A right-click on empty space clears the selection, so the back
 * menu is chosen.
 */
#include "ui/browser/tile_view.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "ui/common/app_resources.h"
#include "ui/common/app_settings.h"
#include "core/sources/cache_app.h"
#include "ui/browser/app_view.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/browser/find_frame.h"
#include "ui/framework/command_ids.h"

namespace vorlix {

namespace {

// The label takes the bottom 24 px of a tile, which leaves an 80 px icon area above it.
constexpr int TILE_WIDTH = 112;
constexpr int TILE_HEIGHT = 104;
constexpr int LABEL_HEIGHT = 24;
constexpr int IMAGE_SIZE = 64;

class CTileDelegate : public QStyledItemDelegate {
public:
    explicit CTileDelegate(CTileView* view) : QStyledItemDelegate(view), m_pView(view) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // Every tile gets the same size, which matches setUniformItemSizes in the constructor.
        return {TILE_WIDTH, TILE_HEIGHT};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect bounds = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        // The tile is filled with the base colour first, so a selection box from an earlier paint
        // does not remain.
        painter->fillRect(bounds, m_pView->palette().base());
        if (selected) {
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setBrush(AppResources().m_brushSelect);
            painter->setPen(AppResources().m_penSelect);
            // Inset by 4 px on the left, top and right but not the bottom. The half-pixel shrink
            // puts the 1 px antialiased pen on pixel centres.
            painter->drawRoundedRect(QRectF(bounds.adjusted(4, 4, -4, 0)).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        }
        // The content box has the grid thumbnail's size, centred in the icon area.
        const QRect icon = CTileView::IconRect(bounds);
        const SIZE32 thumb = AppSettings().m_sizeThumbnailL;
        // In a 112x80 icon area, a 96x72 thumbnail setting gives a box offset by (8, 4). A
        // thumbnail larger than the area gives negative offsets.
        const QRect box(icon.left() + (icon.width() - thumb.cx) / 2, icon.top() + (icon.height() - thumb.cy) / 2,
                        thumb.cx, thumb.cy);
        const QPixmap image = m_pView->TileImage(index.row());
        // The 64x64 picture is centred in the box.
        if (!image.isNull())
            painter->drawPixmap(QRect(box.left() + (box.width() - IMAGE_SIZE) / 2,
                                      box.top() + (box.height() - IMAGE_SIZE) / 2, IMAGE_SIZE, IMAGE_SIZE),
                                image);
        // The label is raised 6 px inside its 24 px band.
        QRect label = CTileView::LabelRect(bounds).translated(0, -6);
        if (m_pView->LabelInset() >= 0)
            label.setLeft(box.left() + m_pView->LabelInset()), label.setRight(box.right() - m_pView->LabelInset());
        painter->setFont(m_pView->font());
        painter->setPen(selected ? QColor(Qt::black) : m_pView->palette().text().color());
        // Long labels are cut with an ellipsis to fit the label width on one line.
        const QString text = painter->fontMetrics().elidedText(m_pView->TileLabel(index.row()), Qt::ElideRight,
                                                                label.width());
        painter->drawText(label, Qt::AlignCenter | Qt::TextSingleLine, text);
        painter->restore();
    }

private:
    CTileView* m_pView;
};

}  // namespace

CTileView::CTileView(CFindFrame* frame, CFilterTreeNode* node) : CFindView(frame, node)
{
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSpacing(0);
    setFont(AppResources().m_fontRegular);
    setItemDelegate(new CTileDelegate(this));
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

CFilterTreeNode* CTileView::ItemNode(int index) const
{
    const QListWidgetItem* entry = item(index);
    // A row out of range, or an item not added through AddTile, gives null.
    return entry ? static_cast<CFilterTreeNode*>(entry->data(Qt::UserRole).value<void*>()) : nullptr;
}

QRect CTileView::IconRect(const QRect& bounds)
{
    // A 112x104 tile gives a 112x80 icon area.
    return QRect(bounds.left(), bounds.top(), bounds.width(), bounds.height() - LABEL_HEIGHT);
}

QRect CTileView::LabelRect(const QRect& bounds)
{
    // QRect::bottom is top + height - 1, so the +1 is needed: a tile at y 0 with height 104 has
    // its label at y 80 to 103.
    return QRect(bounds.left(), bounds.bottom() + 1 - LABEL_HEIGHT, bounds.width(), LABEL_HEIGHT);
}

void CTileView::AddTile(const QString& text, CFilterTreeNode* node)
{
    auto* entry = new QListWidgetItem(text, this);
    entry->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(node)));
}

bool CTileView::RunApplicationCommand(int id, CFilterTreeNode* appNode)
{
    CCacheApp* app = appNode ? appNode->m_pApp : nullptr;
    switch (id) {
    case ID_CLEAR_CACHE:
        if (app)
            m_pFrame->AppView()->ClearCache(appNode);
        // Each of the three ids counts as handled even without an app, which then does nothing.
        return true;
    case ID_OPEN_CACHE_FOLDER:
        if (app)
            m_pFrame->OpenCacheFolders(*app);
        return true;
    case ID_RUN_APPLICATION:
        if (app)
            m_pFrame->RunApplication(*app);
        return true;
    }
    return false;
}

bool CTileView::UpdateApplicationCommand(CCmdUI& cmdUI, const CFilterTreeNode* appNode)
{
    static const struct {
        int m_nID;
        uint32_t m_dwMissing;  // the capability bit that turns the command off
    } kCommands[] = {{ID_CLEAR_CACHE, APP_NO_CLEAR},
                     {ID_OPEN_CACHE_FOLDER, APP_NO_OPEN_FOLDERS},
                     {ID_RUN_APPLICATION, APP_NO_EXECUTABLE}};
    const CCacheApp* app = appNode ? appNode->m_pApp : nullptr;
    for (const auto& command : kCommands) {
        if (command.m_nID == cmdUI.m_nID) {
            // The command is disabled when there is no app, or when the app's flags contain this
            // command's missing bit.
            cmdUI.Enable(app && !(app->m_dwFlags & command.m_dwMissing));
            return true;
        }
    }
    return false;
}

void CTileView::mousePressEvent(QMouseEvent* event)
{
    // The selection is cleared before the base class handles the press, so the context menu that
    // follows sees no selection.
    if (event->button() == Qt::RightButton && !indexAt(event->position().toPoint()).isValid())
        clearSelection();
    CFindView::mousePressEvent(event);
}

void CTileView::contextMenuEvent(QContextMenuEvent* event)
{
    const int selected = GetSelectedItem();
    QPoint where = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // From the keyboard: the selected tile's picture, else just inside the pane.
        QPoint local(1, 1);
        if (selected >= 0) {
            // The keyboard menu opens at the selected tile's picture centre if it is visible, else
            // at (1, 1) in the viewport.
            const QPoint centre = IconRect(visualItemRect(item(selected))).center();
            if (viewport()->rect().contains(centre))
                local = centre;
        }
        where = viewport()->mapToGlobal(local);
    }
    QMenu* menu = m_pFrame->Router()->MakeMenu(selected >= 0 ? ItemMenu() : BackMenu(), this);
    // Only the item menu gets a default action, namely its first entry.
    if (selected >= 0 && !menu->actions().isEmpty())
        menu->setDefaultAction(menu->actions().first());
    menu->exec(where);
    delete menu;
}

}  // namespace vorlix
