/*
 * Keeps the list, the walk mode, the shown index and its file record, and changes them only
 * through ShowItem. ShowItem calls OnFileChanged and then the derived view's OpenFile. Next and
 * Previous follow the mode: the selected rows in NAV_SELECTED, neighbouring rows otherwise. A
 * single item never advances by itself. The mouse wheel queues Next or Previous through the
 * frame's router, so a derived view's handling of them applies.
 */
#include "ui/play/play_view.h"

#include <QMessageBox>
#include <QResizeEvent>
#include <QWheelEvent>

#include "ui/browser/file_view.h"
#include "ui/browser/save_file_as.h"
#include "ui/framework/command_ids.h"
#include "ui/play/play_frame.h"

namespace vorlix {

namespace {
constexpr int WHEEL_STEP = 120;
}

CPlayView::CPlayView(CPlayFrame* frame) : QWidget(frame), m_pFrame(frame)
{
    setFocusPolicy(Qt::StrongFocus);
}

int CPlayView::OpenItem(CFileView* list, int index)
{
    m_nMode = NAV_SINGLE;
    m_pList = list;
    return ShowItem(index);
}

int CPlayView::PlaySelected(CFileView* list)
{
    m_pList = list;
    const QList<QListWidgetItem*> selected = list->selectedItems();
    // A single selected item counts as NAV_SINGLE, so playback does not advance after it.
    m_nMode = selected.size() == 1 ? NAV_SINGLE : NAV_SELECTED;
    int first = -1;
    for (int row = 0; row < list->count() && first < 0; ++row)
        if (list->item(row)->isSelected())
            first = row;
    // The first selected row, or row 0 when nothing is selected.
    return ShowItem(first < 0 ? 0 : first);
}

int CPlayView::PlayAll(CFileView* list)
{
    m_pList = list;
    m_nMode = NAV_ALL;
    return ShowItem(0);
}

int CPlayView::ShowItem(int index)
{
    // The file and index stay as they were for any rejected index.
    if (!m_pList || index < 0 || index >= m_pList->count())
        return 0;
    const CFoundFile* file = m_pList->File(index);
    if (!file)
        return 0;
    m_pFile = file;
    m_nIndex = index;
    OnFileChanged();
    return OpenFile();
}

int CPlayView::GetNextIndex() const
{
    if (!m_pList || m_nIndex < 0)
        return -1;
    // In this mode the search skips forward to the next selected row. The other modes take the
    // following row, and at the last row they give -1.
    if (m_nMode == NAV_SELECTED) {
        for (int row = m_nIndex + 1; row < m_pList->count(); ++row)
            if (m_pList->item(row)->isSelected())
                return row;
        return -1;
    }
    return m_nIndex + 1 < m_pList->count() ? m_nIndex + 1 : -1;
}

int CPlayView::GetPrevIndex() const
{
    if (!m_pList || m_nIndex < 0)
        return -1;
    if (m_nMode == NAV_SELECTED) {
        // min guards an index beyond a list that has shrunk.
        for (int row = std::min(m_nIndex, m_pList->count()) - 1; row >= 0; --row)
            if (m_pList->item(row)->isSelected())
                return row;
        return -1;
    }
    // At row 0 this gives -1, which means no item.
    return m_nIndex - 1;
}

int CPlayView::GetAutoNextIndex() const
{
    // NAV_SINGLE gives -1, so one opened item does not advance.
    return m_nMode == NAV_SINGLE ? -1 : GetNextIndex();
}

bool CPlayView::OnCommand(int id)
{
    switch (id) {
    case ID_SAVE_THIS_FILE:
        SaveFile();
        return true;
    case ID_NEXT:
    case ID_PREVIOUS: {
        const int index = id == ID_NEXT ? GetNextIndex() : GetPrevIndex();
        if (index != -1)
            ShowItem(index);
        return true;
    }
    }
    return false;
}

bool CPlayView::OnUpdateCommand(CCmdUI& cmdUI)
{
    switch (cmdUI.m_nID) {
    case ID_SAVE_THIS_FILE:
        cmdUI.Enable(m_nIndex != -1 && m_pFile);
        return true;
    case ID_NEXT:
        cmdUI.Enable(GetNextIndex() != -1);
        return true;
    case ID_PREVIOUS:
        cmdUI.Enable(GetPrevIndex() != -1);
        return true;
    }
    return false;
}

void CPlayView::SaveFile()
{
    if (m_nIndex != -1 && m_pFile)
        SaveFileAs(this, *m_pFile, [this](const QString& text) { QMessageBox::warning(this, QStringLiteral("Save"), text); });
}

void CPlayView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (event->size().width() > 0 && event->size().height() > 0)
        OnLayout();
}

void CPlayView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        QWidget::wheelEvent(event);
        return;
    }
    // Up is the previous file, down the next; a partial notch does nothing.
    const int delta = event->angleDelta().y();
    // 120 is one standard wheel notch. The command runs after this handler returns.
    if (delta >= WHEEL_STEP)
        QMetaObject::invokeMethod(this, [this]() { m_pFrame->Router()->Execute(ID_PREVIOUS); }, Qt::QueuedConnection);
    else if (delta <= -WHEEL_STEP)
        QMetaObject::invokeMethod(this, [this]() { m_pFrame->Router()->Execute(ID_NEXT); }, Qt::QueuedConnection);
    // The event is accepted even for a partial notch, so the wheel does not reach the parent.
    event->accept();
}

}  // namespace vorlix
