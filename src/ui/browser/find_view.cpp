/*
 * Gives each browser pane its frame and node, and turns posted WM_COMMAND messages into commands.
 */
#include "ui/browser/find_view.h"

#include "ui/browser/find_frame.h"

namespace vorlix {

CFindView::CFindView(CFindFrame* frame, CFilterTreeNode* node)
    : COEListView(frame), m_pFrame(frame), m_pNode(node)
{
}

bool CFindView::event(QEvent* event)
{
    return HandleMessageEvent(event) || COEListView::event(event);
}

int64_t CFindView::OnMessage(uint32_t message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND)
        RunCommand(static_cast<int>(wParam));
    return 0;
}

bool CFindView::RunCommand(int id)
{
    CCmdUI cmdUI;
    cmdUI.m_nID = id;
    // The update handler must claim the id and enable it before OnCommand runs; the base handlers
    // claim nothing.
    return OnUpdateCommand(cmdUI) && cmdUI.m_bEnabled && OnCommand(id);
}

}  // namespace vorlix
