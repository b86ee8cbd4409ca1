#include "ui/browser/file_view.h"

#include "core/found_file.h"
#include "ui/browser/filter_panel.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/browser/find_frame.h"
#include "ui/browser/scan_view.h"
#include "ui/framework/command_ids.h"

namespace vorlix {

namespace {

class CFileItem : public QListWidgetItem {
public:
    explicit CFileItem(std::unique_ptr<CFoundFile> file)
        : QListWidgetItem(QString::fromStdString(file->m_strPath)), m_pFile(std::move(file))
    {
    }
    std::unique_ptr<CFoundFile> m_pFile;
};

}  // namespace

CFileView::CFileView(CFindFrame* frame, CFilterTreeNode* node) : CFindView(frame, node)
{
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSpacing(3);
}

void CFileView::AddFile(std::unique_ptr<CFoundFile> file)
{
    addItem(new CFileItem(std::move(file)));
}

const CFoundFile* CFileView::File(int index) const
{
    const auto* entry = static_cast<const CFileItem*>(item(index));
    return entry ? entry->m_pFile.get() : nullptr;
}

void CFileView::RemoveAllItems()
{
    clear();
}

CScanView* CFileView::ScanView() const
{
    CFilterTreeNode* app = m_pNode ? m_pNode->m_pParent : nullptr;
    return app ? static_cast<CScanView*>(app->m_pView) : nullptr;
}

bool CFileView::OnCommand(int id)
{
    switch (id) {
    case ID_RESCAN:
        if (CScanView* scan = ScanView())
            scan->StartScan();
        return true;
    case ID_STOP:
        if (CScanView* scan = ScanView())
            scan->StopScan(SCAN_STOP);
        return true;
    case ID_REMOVE_ALL_ITEMS:
        RemoveAllItems();
        m_pFrame->Panel()->RefreshNode(m_pNode);
        return true;
    }
    return false;
}

bool CFileView::OnUpdateCommand(CCmdUI& cmdUI)
{
    switch (cmdUI.m_nID) {
    case ID_RESCAN:
        cmdUI.Enable(true);
        return true;
    case ID_STOP: {
        const CScanView* scan = ScanView();
        cmdUI.Enable(scan && scan->IsScanBusy());
        return true;
    }
    case ID_REMOVE_ALL_ITEMS:
        cmdUI.Enable(count() > 0);
        return true;
    }
    return false;
}

}  // namespace vorlix
