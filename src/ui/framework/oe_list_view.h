// A list view with the selection operations the panes share.
#pragma once

#include <QListWidget>

namespace vorlix {

class COEListView : public QListWidget {
    Q_OBJECT
public:
    explicit COEListView(QWidget* parent = nullptr);

    // Select sets selection and focus on every item; deselect only clears the selection.
    virtual void SelectAll(bool select);
    bool IsItemSelected(int index) const;
    // The first selected item, -1 when none.
    int GetSelectedItem() const;
};

}  // namespace vorlix
