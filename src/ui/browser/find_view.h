// Base of the browser's panes: the tree node a pane shows, message and
// command handling, and the status bar's information pane.
#pragma once

#include "ui/framework/command_router.h"
#include "ui/framework/message_target.h"
#include "ui/framework/oe_list_view.h"

namespace vorlix {

class CFindFrame;
struct CFilterTreeNode;

class CFindView : public COEListView, public CMessageTarget, public ICommandTarget {
    Q_OBJECT
public:
    CFindView(CFindFrame* frame, CFilterTreeNode* node);

    CFilterTreeNode* Node() const { return m_pNode; }
    CFindFrame* Frame() const { return m_pFrame; }

    // Creation work once the view has its node (items, extra state).
    virtual void OnInitialUpdate() {}
    // The pane became the active view: the information pane refreshes.
    void OnActivateView() { m_nLastInfoItem = -2; }
    // Fills the status bar's information pane; called at idle.
    virtual void UpdateInformation() {}

    bool OnCommand(int) override { return false; }
    bool OnUpdateCommand(CCmdUI&) override { return false; }

protected:
    bool event(QEvent* event) override;
    int64_t OnMessage(uint32_t message, WPARAM wParam, LPARAM lParam) override;
    // The route of the frame, for commands posted to this pane.
    bool RunCommand(int id);

    CFindFrame* m_pFrame;
    CFilterTreeNode* m_pNode;
    int m_nLastInfoItem = -2;
};

}  // namespace vorlix
