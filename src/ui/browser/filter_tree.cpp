/*
 * Draws the filter panel's tree rows itself. Each row gets a full-width background, light blue
 * when selected, a 16-pixel picture, an optional blue count and the node's name, which is bold for
 * applications. The node of a row comes from the raw pointer CFilterPanel stores under
 * Qt::UserRole. Right-button mouse events are kept from the base class so they never change the
 * selection, and context menu requests go to the handler the panel sets, with a flag for keyboard
 * requests.
 */
#include "ui/browser/filter_tree.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

#include "ui/common/app_resources.h"
#include "ui/browser/file_view.h"
#include "ui/browser/filter_tree_node.h"

namespace vorlix {

namespace {

constexpr int ROW_HEIGHT = 32;
constexpr int ICON_SIZE = 16;
constexpr int ICON_GAP = 6;
const QColor kTreeBackground(248, 248, 248);
const QColor kSelectedBackground(224, 240, 255);
const QColor kCountColor(0, 0, 255);
const char* const kCategoryPictures[4] = {"image", "video", "audio", "flash"};

// Rows without a node pointer give null here, and drawRow then paints only the background.
const CFilterTreeNode* NodeOf(const QModelIndex& index)
{
    return static_cast<const CFilterTreeNode*>(index.data(Qt::UserRole).value<void*>());
}

QPixmap NodePicture(const CFilterTreeNode& node)
{
    if (node.m_nKind == NODE_APPLICATION) {
        // Picks the frame's resource by its zero-padded number, so frame 7 loads spinner_07.png.
        if (node.m_nScanState == SCANSTATE_SCANNING)
            return QPixmap(QStringLiteral(":/ui/spinner_%1.png").arg(node.m_nSpinFrame, 2, 10, QLatin1Char('0')));
        return node.m_iconSmall;
    }
    // Categories outside 1 to 4, and the root, get a null pixmap, so no picture is drawn for them.
    if (node.m_nKind == NODE_CATEGORY && node.m_nCategory >= 1 && node.m_nCategory <= 4)
        return QPixmap(QStringLiteral(":/ui/category_%1_16.png").arg(QLatin1String(kCategoryPictures[node.m_nCategory - 1])));
    return {};
}

}  // namespace

CFilterTree::CFilterTree(QWidget* parent) : QTreeWidget(parent)
{
    header()->hide();
    setIndentation(14);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setFrameShape(QFrame::NoFrame);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, kTreeBackground);
    setPalette(colours);
    setIconSize(QSize(ICON_SIZE, ICON_SIZE));
    // Every row is ROW_HEIGHT high: the size hint comes from the root item's data.
    setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; }").arg(ROW_HEIGHT));
}

int CFilterTree::TextOffset(const QTreeWidgetItem* item)
{
    const CFilterTreeNode* node = item ? static_cast<const CFilterTreeNode*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
    // Mirrors drawRow: 4 + 16 + 6 = 26 pixels for applications and categories, and 4 for the root,
    // which has no room set aside for a picture.
    return node && node->m_nKind != NODE_ROOT ? 4 + ICON_SIZE + ICON_GAP : 4;
}

void CFilterTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CFilterTreeNode* node = NodeOf(index);
    // The background spans the full viewport width, which also covers the indentation to the left
    // of the item.
    const QRect row(0, option.rect.top(), viewport()->width(), option.rect.height());
    const bool selected = selectionModel()->isSelected(index);
    painter->fillRect(row, selected ? kSelectedBackground : kTreeBackground);
    if (!node)
        return;
    QRect content = visualRect(index);
    content.setRight(row.right());
    int x = content.left() + 4;
    const QPixmap picture = NodePicture(*node);
    if (!picture.isNull())
        painter->drawPixmap(x, content.top() + (content.height() - ICON_SIZE) / 2, ICON_SIZE, ICON_SIZE, picture);
    // The gap is kept even when the picture is null, so names still line up.
    if (node->m_nKind != NODE_ROOT)
        x += ICON_SIZE + ICON_GAP;

    QRect textRect(x, content.top(), content.right() - x - 8, content.height());
    const auto* files = node->m_nKind == NODE_CATEGORY ? static_cast<const CFileView*>(node->m_pView) : nullptr;
    // A count appears only for a category that has a view and has NODE_INCLUDED set.
    if (files && (node->m_dwFlags & NODE_INCLUDED)) {
        const QString count = QString::number(files->count());
        painter->setFont(AppResources().m_fontRegular);
        painter->setPen(kCountColor);
        painter->drawText(textRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, count);
        // The name's space shrinks by the count's width plus 8 pixels, measured with the font that
        // was just set.
        textRect.setRight(textRect.right() - painter->fontMetrics().horizontalAdvance(count) - 8);
    }
    painter->setFont(node->m_nKind == NODE_APPLICATION ? AppResources().m_fontBold : AppResources().m_fontRegular);
    painter->setPen(palette().text().color());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(node->m_strName, Qt::ElideRight, textRect.width()));
}

void CFilterTree::mousePressEvent(QMouseEvent* event)
{
    // Right-button events are dropped here, and on release and double click too, so the base class
    // never acts on them.
    if (event->button() != Qt::RightButton)
        QTreeWidget::mousePressEvent(event);
}

void CFilterTree::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
        QTreeWidget::mouseReleaseEvent(event);
}

void CFilterTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
        QTreeWidget::mouseDoubleClickEvent(event);
}

void CFilterTree::contextMenuEvent(QContextMenuEvent* event)
{
    // Without a handler, the request is ignored.
    if (m_contextMenu)
        m_contextMenu(event->pos(), event->reason() == QContextMenuEvent::Keyboard);
}

}  // namespace vorlix
