/*
 * Adds select-all, deselect and selection queries to QListWidget. GetSelectedItem scans rows from
 * 0, so it returns the lowest selected row, not the current one.
 */
#include "ui/framework/oe_list_view.h"

namespace vorlix {

COEListView::COEListView(QWidget* parent) : QListWidget(parent)
{
    setFrameShape(QFrame::NoFrame);
}

void COEListView::SelectAll(bool select)
{
    if (select)
        selectAll();
    else
        selectionModel()->clearSelection();  // keeps the current (focus) item
}

// An index outside the list gives false.
bool COEListView::IsItemSelected(int index) const
{
    const QListWidgetItem* entry = item(index);
    return entry && entry->isSelected();
}

int COEListView::GetSelectedItem() const
{
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            return i;
    return -1;
}

}  // namespace vorlix
