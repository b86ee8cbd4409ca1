// The left panel of the browser: the tree of applications and categories,
// the four "Find" boxes and the size and time lists that make the scan filter.
#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "core/scan/scan_filter.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QTreeWidgetItem;

namespace vorlix {

class CCacheApp;
class CFilterTree;
class CFindFrame;
struct CFilterTreeNode;

class CFilterPanel : public QWidget {
    Q_OBJECT
public:
    // Takes the present applications of the catalog, in catalog order.
    CFilterPanel(CFindFrame* frame, std::vector<std::unique_ptr<CCacheApp>> apps);
    ~CFilterPanel() override;

    // Adds an application (a folder of the user's) at the end of the tree.
    CFilterTreeNode* AddApplication(std::unique_ptr<CCacheApp> app);
    // Takes an application out of the tree: its scan ends, its panes go (the
    // application list shows if one of them did).
    void RemoveApplication(CFilterTreeNode* appNode);

    // Reads the controls: categories, oldest time, smallest size; stores "Filters".
    CScanFilter FillScanFilter();
    void SelectNode(CFilterTreeNode* node);
    void SetScanState(CFilterTreeNode* appNode, int32_t state);
    void RefreshNode(CFilterTreeNode* node);
    void PostToApplicationView(CFilterTreeNode* node, int command);

    // The context menu of a tree item (none: the root's), its commands carried out directly.
    void FillTreeMenu(QMenu& menu, QTreeWidgetItem* item);

    CFilterTreeNode* RootNode() const { return m_pRoot; }
    std::vector<CFilterTreeNode*> ApplicationNodes() const;
    CFilterTree* Tree() const { return m_pTree; }
    QCheckBox* FindBox(int category) const { return m_findBoxes[category - 1]; }
    QComboBox* SizeList() const { return m_pSizeList; }
    QComboBox* TimeList() const { return m_pTimeList; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildTree();
    CFilterTreeNode* AddApplicationNodes(CCacheApp* app);
    void OnTimer();
    void OnTreeContextMenu(const QPoint& pos, bool fromKeyboard);
    CFilterTreeNode* NodeOf(QTreeWidgetItem* item) const;
    QTreeWidgetItem* ItemOf(const CFilterTreeNode* node) const;

    CFindFrame* m_pFrame;
    std::vector<std::unique_ptr<CCacheApp>> m_apps;
    std::vector<std::unique_ptr<CFilterTreeNode>> m_nodes;
    CFilterTreeNode* m_pRoot = nullptr;
    CFilterTree* m_pTree;
    QCheckBox* m_findBoxes[4];  // Image, Video, Audio, Flash
    QLabel* m_pSizeLabel;
    QLabel* m_pTimeLabel;
    QComboBox* m_pSizeList;
    QComboBox* m_pTimeList;
    int m_nSizeIndex;
    int m_nTimeIndex;
    QTimer m_timer;
};

}  // namespace vorlix
