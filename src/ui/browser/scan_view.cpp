/*
 * Shows one application node's category children as tiles and runs that application's scan on its
 * own thread, acting as the sink the scan reports to. StartScan stops any earlier scan, empties
 * the lists, takes the panel's filter, marks the included categories and starts the thread. The
 * thread runs RunScan, which scans and then, through SendToThread, drains the lists and marks the
 * scan ended, and finally posts WM_SCAN_DONE so OnScanDone joins it on the GUI thread. Begin, Add
 * and End are called on the scan thread. m_nScanState is the stop flag the scan reads.
 */
#include "ui/browser/scan_view.h"

#include "core/sources/cache_app.h"
#include "ui/browser/app_view.h"
#include "ui/browser/file_view.h"
#include "ui/browser/filter_panel.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/browser/find_frame.h"
#include "ui/browser/find_status_bar.h"
#include "ui/framework/command_ids.h"

namespace vorlix {

CScanView::CScanView(CFindFrame* frame, CFilterTreeNode* appNode) : CTileView(frame, appNode)
{
    // A double-click runs ID_OPEN, which selects the tile's category node in the panel.
    connect(this, &QListWidget::itemDoubleClicked, this, [this]() { RunCommand(ID_OPEN); });
}

CScanView::~CScanView()
{
    // The frame stops every scan before it goes; this only guards a view
    // destroyed on its own.
    if (m_pScanThread)
        StopScan(SCAN_CLOSE);
}

void CScanView::OnInitialUpdate()
{
    // Tiles stop at the first empty category slot, so tile rows match slot indexes 0 to 3.
    for (CFilterTreeNode* category : m_pNode->m_categories) {
        if (!category)
            break;
        AddTile(category->m_strName, category);
    }
}

CFileView* CScanView::CategoryView(int index) const
{
    // The index is 0-based: slot 0 holds category 1.
    const CFilterTreeNode* category = m_pNode ? m_pNode->m_categories[index] : nullptr;
    return category ? static_cast<CFileView*>(category->m_pView) : nullptr;
}

int CScanView::StartScan()
{
    if (!m_pNode)
        return -1;
    // StopScan waits for the old thread to end before the lists are emptied, so no old record
    // lands in a cleared list.
    StopScan(SCAN_STOP);
    for (int i = 0; i < 4; ++i)
        if (CFileView* files = CategoryView(i))
            files->RemoveAllItems();
    // Index 0 is outside 1 to 4, so the whole pane repaints.
    RedrawCategory(0);
    m_filter = m_pFrame->Panel()->FillScanFilter();
    for (int i = 0; i < 4; ++i) {
        CFilterTreeNode* category = m_pNode->m_categories[i];
        if (!category)
            continue;
        // Bit i is slot i. For example, 0x5 sets NODE_INCLUDED on slots 0 and 2 and clears it on
        // slots 1 and 3.
        if (m_filter.m_dwCategories & (1u << i))
            category->m_dwFlags |= NODE_INCLUDED;
        else
            category->m_dwFlags &= ~NODE_INCLUDED;
        m_pFrame->Panel()->RefreshNode(category);
    }
    // The state is reset before the thread starts; otherwise a stale SCAN_STOP would cut the new
    // walk at once.
    m_nScanState.store(SCAN_RUN, std::memory_order_relaxed);
    // Clears the "(stopped)" mark left by a previous cut walk.
    m_bWalkCut = false;
    m_nFilesSeen.store(0, std::memory_order_relaxed);
    try {
        m_pScanThread = std::make_unique<std::thread>([this]() {
            RunScan();
            PostMessage(this, WM_SCAN_DONE);
        });
    } catch (const std::system_error&) {
        // If the thread cannot be created, the lists stay emptied and extraction is not started.
        return -1;
    }
    for (int i = 0; i < 4; ++i)
        if (CFileView* files = CategoryView(i))
            files->StartExtraction();
    return 0;
}

void CScanView::StopScan(int32_t state)
{
    // The state is stored before waiting, because the running scan reads this flag to know it must
    // stop.
    m_nScanState.store(state, std::memory_order_relaxed);
    // A walk counts as cut only if a thread was running, so stopping an idle view marks no list
    // partial.
    if (m_pScanThread)
        m_bWalkCut = true;
    // A rescan started while we waited is stopped too: the latest request wins.
    while (m_pScanThread)
        WaitForMessage(WM_SCAN_DONE);
    // The lists' extraction stops with the same state as the walk.
    for (int i = 0; i < 4; ++i)
        if (CFileView* files = CategoryView(i))
            files->StopExtraction(state);
}

int CScanView::RunScan()
{
    if (!m_pNode)
        return -1;
    CFilterPanel* panel = m_pFrame->Panel();
    // Panel calls go through SendToThread instead of being made directly on the scan thread.
    SendToThread(this, [this, panel]() { panel->SetScanState(m_pNode, SCANSTATE_SCANNING); });
    // m_nScanState is passed as the stop flag; the scan reports its records to this view as the
    // sink.
    m_pNode->m_pApp->Scan(m_filter, *this, &m_nScanState);
    SendToThread(this, [this, panel]() {
        // Every record found is in its list when the scan shows as ended.
        for (int i = 0; i < 4; ++i)
            if (CFileView* files = CategoryView(i))
                files->DrainArrivals();
        panel->SetScanState(m_pNode, SCANSTATE_ENDED);
    });
    return 0;
}

int CScanView::OnScanDone()
{
    // The guard covers a done message that comes after the thread was already joined.
    if (m_pScanThread) {
        m_pScanThread->join();
        m_pScanThread.reset();
    }
    // The lists' threads end once they have handed out what waits.
    for (int i = 0; i < 4 && ScanState() != SCAN_CLOSE; ++i)
        if (CFileView* files = CategoryView(i))
            files->DrainArrivals();
    // While closing, no list is drained and nothing is redrawn.
    if (ScanState() != SCAN_CLOSE)
        RedrawCategory(0);
    return 0;
}

int64_t CScanView::OnMessage(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SCAN_DONE)
        return OnScanDone();
    return CTileView::OnMessage(message, wParam, lParam);
}

void CScanView::RedrawCategory(int category)
{
    // RedrawCategory(2) updates only item 1's rectangle, while 0 or 5 update the whole viewport.
    if (category >= 1 && category <= 4 && item(category - 1))
        viewport()->update(visualItemRect(item(category - 1)));
    else
        viewport()->update();
}

void CScanView::RepaintLater()
{
    if (ScanState() != SCAN_CLOSE)
        QMetaObject::invokeMethod(viewport(), qOverload<>(&QWidget::update), Qt::QueuedConnection);
}

void CScanView::Begin()
{
    RepaintLater();
}

void CScanView::End()
{
    RepaintLater();
}

int CScanView::Add(std::unique_ptr<CFoundFile> record)
{
    // While closing, the record is refused with 1 and freed as the unique_ptr goes out of scope. A
    // category outside 1 to 4, or one without a list, gives -1.
    if (ScanState() == SCAN_CLOSE)
        return 1;
    const int category = record->m_nCategory;
    CFileView* files = category >= 1 && category <= 4 ? CategoryView(category - 1) : nullptr;
    if (!files)
        return -1;
    // The record joins its list with the next batch; the list item owns it from then on.
    files->QueueFile(std::move(record));
    return 0;
}

bool CScanView::OnCommand(int id)
{
    const int selected = GetSelectedItem();
    CFileView* files = selected >= 0 ? CategoryView(selected) : nullptr;
    // Application commands act on the node itself; the selected tile does not matter to them.
    if (RunApplicationCommand(id, m_pNode))
        return true;
    switch (id) {
    case ID_OPEN:
        if (selected >= 0)
            m_pFrame->Panel()->SelectNode(ItemNode(selected));
        return true;
    case ID_PLAY_ALL:
    case ID_SAVE_ALL:
    case ID_DELETE_ALL_FILES:
        // The tile's list does the work, as from its own menu.
        if (files) {
            files->OnCommand(id);
            // selected is a 0-based tile, so adding 1 gives RedrawCategory its 1-based category.
            RedrawCategory(selected + 1);
        }
        return true;
    case ID_REMOVE_ALL_ITEMS:
        if (files) {
            files->RemoveAllItems();
            RedrawCategory(selected + 1);
            // The panel refreshes the emptied category's node.
            m_pFrame->Panel()->RefreshNode(files->Node());
        }
        return true;
    case ID_RESCAN:
        StartScan();
        return true;
    case ID_STOP:
        StopScan(SCAN_STOP);
        return true;
    }
    return false;
}

bool CScanView::OnUpdateCommand(CCmdUI& cmdUI)
{
    const int selected = GetSelectedItem();
    const CFileView* files = selected >= 0 ? CategoryView(selected) : nullptr;
    if (UpdateApplicationCommand(cmdUI, m_pNode))
        return true;
    switch (cmdUI.m_nID) {
    case ID_OPEN:
    case ID_RESCAN:
        cmdUI.Enable(true);
        return true;
    case ID_PLAY_ALL:
    case ID_SAVE_ALL:
    case ID_REMOVE_ALL_ITEMS:
    case ID_DELETE_ALL_FILES:
        cmdUI.Enable(files && files->count() > 0);
        return true;
    case ID_STOP: {
        // Thumbnails still being made after the walk: Stop ends that too.
        bool busy = IsScanBusy();
        for (int i = 0; i < 4 && !busy; ++i)
            busy = CategoryView(i) && CategoryView(i)->IsExtractBusy();
        cmdUI.Enable(busy);
        return true;
    }
    }
    return false;
}

void CScanView::UpdateInformation()
{
    const int selected = GetSelectedItem();
    // The status pane is cleared only when the selection changes.
    if (selected == m_nLastInfoItem)
        return;
    m_pFrame->StatusBar()->SetPaneText(1, QString());
    m_nLastInfoItem = selected;
}

QPixmap CScanView::TileImage(int index) const
{
    // Rows 0 to 3 pick these names in order. Any other row gives a null pixmap, which the delegate
    // does not draw.
    static const char* const kNames[] = {"image", "video", "audio", "flash"};
    if (index < 0 || index > 3)
        return {};
    return QPixmap(QStringLiteral(":/ui/category_%1_64.png").arg(QLatin1String(kNames[index])));
}

QString CScanView::TileLabel(int index) const
{
    const CFilterTreeNode* category = ItemNode(index);
    if (!category)
        return {};
    const CFileView* files = static_cast<const CFileView*>(category->m_pView);
    if (files && (category->m_dwFlags & NODE_INCLUDED)) {
        // A list that a stop left partial says so: files not found, or details not made.
        const bool partial = !IsScanBusy() && (m_bWalkCut || (!files->IsExtractBusy() && files->WaitingCount() > 0));
        // For example, 12 files in a category named "Video" give "12 video".
        const QString label = QStringLiteral("%1 %2").arg(files->count()).arg(category->m_strName).toLower();
        return partial ? label + QStringLiteral(" (stopped)") : label;
    }
    return category->m_strName;
}

std::vector<int> CScanView::ItemMenu() const
{
    // ID_OPEN comes first because contextMenuEvent makes the first action the default one.
    return {ID_OPEN, 0, ID_PLAY_ALL, ID_SAVE_ALL, ID_REMOVE_ALL_ITEMS, ID_DELETE_ALL_FILES};
}

std::vector<int> CScanView::BackMenu() const
{
    // This menu is shown when no tile is selected.
    return {ID_RESCAN, ID_STOP, ID_STOP_ALL, 0, ID_CLEAR_CACHE, ID_CLEAR_ALL_CACHES, ID_OPEN_CACHE_FOLDER, 0,
            ID_RUN_APPLICATION};
}

}  // namespace vorlix
