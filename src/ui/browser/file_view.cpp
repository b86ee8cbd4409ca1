/*
 * A QListWidget of found records that shows them as a thumbnail grid or as a report with a movable
 * column header, and drives thumbnail and detail extraction for them. Records come in from other
 * threads through QueueFile and are taken in on the UI thread by DrainArrivals, after a short
 * timer gathers a batch. Each item has a key from a growing counter, and m_items maps keys to
 * items, so a worker result or a queued key finds its item even after removals and re-sorting.
 * FeedWorkers hands tickets for waiting records, the screen's first, to the worker pool through
 * m_exchange, and ApplyResults copies finished results back. Hover buttons, sorting, column
 * toggling and context menus are handled here as well.
 */
#include "ui/browser/file_view.h"

#include <algorithm>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimer>

#include "ui/common/app_resources.h"
#include "ui/common/app_settings.h"
#include "core/model/found_file.h"
#include "ui/browser/file_columns.h"
#include "ui/browser/file_grid_delegate.h"
#include "ui/browser/file_report_delegate.h"
#include "ui/browser/filter_panel.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/browser/find_frame.h"
#include "ui/browser/find_status_bar.h"
#include "ui/browser/scan_view.h"
#include "ui/controls/folder_dialog.h"
#include "ui/controls/list_header.h"
#include "ui/controls/oc_file_dialog.h"
#include "ui/framework/command_ids.h"
#include "ui/framework/messages.h"

namespace vorlix {

// Where a record stands in extraction.
enum ExtractState { EXTRACT_NONE, EXTRACT_WAITING, EXTRACT_HANDED };

// A list item that owns its record together with the record's key and extraction state; it must
// live in a CFileView, which it reads for sorting.
class CFileItem : public QListWidgetItem {
public:
    CFileItem(std::unique_ptr<CFoundFile> file, uint64_t key, ExtractState state)
        : m_pFile(std::move(file)), m_nKey(key), m_nState(state)
    {
    }

    bool operator<(const QListWidgetItem& other) const override
    {
        // Compares by the view's sort column; multiplying by the view's direction of 1 or -1 turns
        // a descending sort into the ascending order sortItems is asked for.
        const auto* view = static_cast<const CFileView*>(listWidget());
        const int order = CompareFiles(*m_pFile, *static_cast<const CFileItem&>(other).m_pFile, view->SortColumn());
        return order * view->SortDirection() < 0;
    }

    std::unique_ptr<CFoundFile> m_pFile;
    const uint64_t m_nKey;
    ExtractState m_nState;
};

namespace {

constexpr int HEADER_HEIGHT = 24;
// Arrivals wait this long to be taken in together: one layout and one
// repaint per batch instead of per record.
constexpr int DRAIN_MS = 40;
// Tickets the threads have in hand: work for well over a batch's time.
constexpr size_t TICKETS_AHEAD = 256;

// The header's 12 x 6 sort arrow: up for ascending, down for descending.
QPixmap SortArrow(bool ascending)
{
    QPixmap arrow(12, 6);
    arrow.fill(Qt::transparent);
    QPainter painter(&arrow);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(128, 128, 128));
    const QPointF up[] = {{2, 6}, {10, 6}, {6, 1}};
    const QPointF down[] = {{2, 0}, {10, 0}, {6, 5}};
    // The up triangle stands on the bottom edge with its tip at y 1; the down one hangs from the
    // top with its tip at y 5.
    painter.drawPolygon(ascending ? up : down, 3);
    return arrow;
}

}  // namespace

// The exchange's callbacks post messages instead of acting, so a worker never touches the widget:
// arrivals become WM_LIST_ARRIVALS and a thread's end becomes WM_EXTRACT_DONE carrying its slot.
CFileView::CFileView(CFindFrame* frame, CFilterTreeNode* node)
    : CFindView(frame, node),
      m_exchange([this]() { PostMessage(this, WM_LIST_ARRIVALS); },
                 [this](int slot) { PostMessage(this, WM_EXTRACT_DONE, static_cast<WPARAM>(slot)); },
                 true),
      m_pWorkers(std::make_unique<CExtractWorkers>(m_exchange, m_tools)),
      m_pDrainTimer(new QTimer(this)),
      m_pHeader(new CListHeader(this)),
      m_pHeaderModel(new QStandardItemModel(0, COLUMN_COUNT, this)),
      m_pGridDelegate(new CFileGridDelegate(this)),
      m_pReportDelegate(new CFileReportDelegate(this))
{
    setFont(AppResources().m_fontRegular);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setSpacing(0);
    setMouseTracking(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // The dialogs are reached through these function members, so the delete, replace, save and
    // export code only calls the members.
    m_confirmPermanentDelete = [this](int count) { return ConfirmPermanentDelete(this, count); };
    m_askReplace = [this](int count) { return AskReplace(this, count); };
    m_reportFailures = [this](const QString& title, const QString& text) { m_pFrame->ReportFailure(title, text); };
    m_chooseSaveTarget = [this](const QString& proposed) {
        COCFileDialog dialog(false, QString(), proposed, QStringLiteral("All Files|*||"), this);
        return dialog.DoModal() == QDialog::Accepted ? dialog.GetPathName() : QString();
    };
    m_chooseSaveFolder = [this](const QString& start) {
        CFolderDialog dialog(QStringLiteral("Choose a folder to save files"), this);
        dialog.SetStartFolder(start);
        return dialog.DoModal() == QDialog::Accepted ? dialog.GetFolder() : QString();
    };
    m_chooseExport = [this](EXPORT_CHOICE& choice, int selectedCount) {
        CExportListDlg dialog(choice, selectedCount, count(), this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        choice = dialog.Choice();
        return true;
    };

    // The header's model holds each column's heading and alignment; the report delegate reads the
    // same alignment from FileColumn.
    for (int column = 0; column < COLUMN_COUNT; ++column) {
        const FILE_COLUMN& info = FileColumn(column);
        m_pHeaderModel->setHeaderData(column, Qt::Horizontal, QString::fromLatin1(info.m_pszHeading));
        m_pHeaderModel->setHeaderData(column, Qt::Horizontal, static_cast<int>(info.m_alignment),
                                      Qt::TextAlignmentRole);
    }
    m_pHeader->setModel(m_pHeaderModel);
    m_pHeader->SetHeight(HEADER_HEIGHT);
    m_pHeader->SetStrip(AppResources().m_stripList);
    m_pHeader->setFont(AppResources().m_fontRegular);
    m_pHeader->setSectionsClickable(true);
    m_pHeader->setSectionsMovable(true);
    m_pHeader->setMinimumSectionSize(20);
    m_pHeader->setStretchLastSection(false);
    for (int column = 0; column < COLUMN_COUNT; ++column) {
        m_pHeader->resizeSection(column, ColumnWidth(column, fontMetrics()));
        m_pHeader->setSectionHidden(column, !IsColumnVisible(column));
    }
    connect(m_pHeader, &QHeaderView::sectionClicked, this, &CFileView::SortByColumn);
    // Over the header: the column menu.
    m_pHeader->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pHeader, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        std::vector<int> ids;
        for (int column = 0; column < COLUMN_COUNT; ++column)
            ids.push_back(ID_COLUMN_THUMBNAIL + column);
        ShowMenu(ids, m_pHeader->mapToGlobal(pos), false);
    });
    // A resized section changes the row width the report delegate reports, so the items are laid
    // out again.
    connect(m_pHeader, &QHeaderView::sectionResized, this, [this]() {
        scheduleDelayedItemsLayout();
        viewport()->update();
    });
    connect(m_pHeader, &QHeaderView::sectionMoved, this, [this]() { viewport()->update(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_pHeader, [this](int value) {
        // Only the report header follows horizontal scrolling; in grid mode it is hidden.
        if (m_nViewStyle == 1)
            m_pHeader->setOffset(value);
    });
    // Single shot, started only when idle by OnMessage, so arrivals within 40 ms of the first are
    // drained together.
    m_pDrainTimer->setSingleShot(true);
    m_pDrainTimer->setInterval(DRAIN_MS);
    connect(m_pDrainTimer, &QTimer::timeout, this, &CFileView::DrainArrivals);
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* entry) {
        Play(ID_OPEN, row(entry));
    });
    ApplyThumbnailSizes();
    ApplyViewStyle(AppSettings().m_nViewStyle);
}

CFileView::~CFileView()
{
    // Waits for every worker thread before the items and the exchange go away; STOP_CLOSING also
    // keeps RefreshNode and repaints quiet during teardown.
    StopExtraction(STOP_CLOSING);
    if (!m_strDragFolder.empty())
        QDir(QString::fromStdString(m_strDragFolder)).removeRecursively();
}

int CFileView::Category() const
{
    return m_pNode ? m_pNode->m_nCategory : CATEGORY_NONE;
}

// The list's node hangs under an application node whose view is the scan view; without either
// there is none.
CScanView* CFileView::ScanView() const
{
    CFilterTreeNode* app = m_pNode ? m_pNode->m_pParent : nullptr;
    return app ? static_cast<CScanView*>(app->m_pView) : nullptr;
}

// Keys come from a counter that only grows, so a key never names two records in one view's life.
void CFileView::AddFile(std::unique_ptr<CFoundFile> file)
{
    const uint64_t key = m_nNextKey++;
    // A record is queued for extraction only when its category has extract threads.
    const bool extract = ExtractThreadCount(Category()) > 0;  // Flash lists have nothing to extract
    auto* entry = new CFileItem(std::move(file), key, extract ? EXTRACT_WAITING : EXTRACT_NONE);
    m_items.emplace(key, entry);
    if (extract)
        m_waiting.push_back(key);
    addItem(entry);
}

// May be called from any thread; only the arrival that finds the queue empty posts a message, and
// the records after it ride on that message until the queue is drained.
void CFileView::QueueFile(std::unique_ptr<CFoundFile> file)
{
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(m_arrivalsMutex);
        first = m_arrivals.empty();
        m_arrivals.push_back(std::move(file));
    }
    if (first)
        PostMessage(this, WM_LIST_ARRIVALS);
}

void CFileView::DrainArrivals()
{
    std::vector<std::unique_ptr<CFoundFile>> files;
    {
        std::lock_guard<std::mutex> lock(m_arrivalsMutex);
        // Swapping takes the whole batch while holding the lock only briefly, so producers are not
        // held up by the layout.
        files.swap(m_arrivals);
    }
    for (auto& file : files)
        AddFile(std::move(file));
    // Worker results are applied on every drain, not only when records arrive, and FeedWorkers
    // then hands new tickets for what is now on screen.
    const std::vector<CFileItem*> changed = ApplyResults(m_exchange.TakeResults());
    FeedWorkers();
    // A repaint only when a new thumbnail is on screen: painting a full
    // viewport for results out of sight would cost the UI thread the most.
    if (!changed.empty() && isVisible()) {
        const auto [first, last] = RowsOnScreen();
        for (int index = first; index < last; ++index) {
            // A linear search of the changed items for each row on screen; one match is enough for
            // a full repaint.
            if (std::find(changed.begin(), changed.end(), item(index)) != changed.end()) {
                viewport()->update();
                break;
            }
        }
    }
    // The node and the scan view's category counts change only when records were added.
    if (!files.empty()) {
        RefreshNode();
        if (CScanView* scan = ScanView())
            scan->RedrawCategory(Category());
    }
}

const CFoundFile* CFileView::File(int index) const
{
    const auto* entry = static_cast<const CFileItem*>(item(index));
    return entry ? entry->m_pFile.get() : nullptr;
}

void CFileView::RemoveAllItems()
{
    // clear deletes the items, so the key map's pointers are dropped at once; recalled tickets are
    // discarded because no record is left to receive them.
    clear();
    m_items.clear();
    m_waiting.clear();
    m_exchange.Recall();
    m_nHotItem = -1;
}

void CFileView::RefreshNode()
{
    // The panel is not touched once the stop value is STOP_CLOSING.
    if (m_pWorkers->Stop()->load() != STOP_CLOSING && m_pNode)
        m_pFrame->Panel()->RefreshNode(m_pNode);
}

std::vector<int> CFileView::SelectedRows() const
{
    std::vector<int> rows;
    // A list view has one column, so each selected row appears once.
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<int> CFileView::AllRows() const
{
    std::vector<int> rows(count());
    for (int i = 0; i < count(); ++i)
        rows[i] = i;
    return rows;
}

void CFileView::RemoveRows(std::vector<int> rows)
{
    if (rows.empty())
        return;
    // Removing as many rows as the list holds takes the fast path that also recalls outstanding
    // tickets.
    if (static_cast<int>(rows.size()) == count()) {
        RemoveAllItems();
    } else {
        // Waiting keys of removed records are passed over when their turn comes.
        std::sort(rows.rbegin(), rows.rend());
        for (int index : rows) {
            // takeItem gives up ownership, so the item is deleted here after its key leaves the
            // map.
            auto* entry = static_cast<CFileItem*>(takeItem(index));
            m_items.erase(entry->m_nKey);
            delete entry;
        }
        m_nHotItem = -1;
        // The keyboard goes on from where the first removed item was.
        const QModelIndex next = model()->index(std::min(rows.back(), count() - 1), 0);
        selectionModel()->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
        if (isVisible())
            setFocus();
    }
    RefreshNode();
}

// Extraction ---------------------------------------------------------------

int CFileView::StartExtraction()
{
    // Returns -1 for a view with no node; otherwise the workers' own result.
    if (!m_pNode)
        return -1;
    const CAppSettings& settings = AppSettings();
    // Workers extract at the large thumbnail size whatever the view shows; the small size is only
    // a drawing size.
    m_pWorkers->SetSettings({settings.m_sizeThumbnailL.cx, settings.m_sizeThumbnailL.cy, settings.m_nThumbnailTime});
    // Tickets are handed before the threads start so they find work at once.
    FeedWorkers();
    return m_pWorkers->StartExtraction(Category());
}

void CFileView::StopExtraction(int32_t value)
{
    m_pWorkers->RequestStop(value);
    // Wakes threads blocked waiting for tickets so they see the stop.
    m_exchange.WakeAll();
    for (int slot = 0; slot < MAX_EXTRACT_THREADS; ++slot)
        while (m_pWorkers->HasThread(slot))
            WaitForMessage(WM_EXTRACT_DONE);
    // What no thread began waits again, in its turn, for the next start.
    Requeue(m_exchange.Recall());
    // Results left by the stopped threads are applied so nothing finished is lost; repainting is
    // skipped while closing.
    if (!ApplyResults(m_exchange.TakeResults()).empty() && value != STOP_CLOSING)
        viewport()->update();
}

bool CFileView::IsExtractBusy() const
{
    return m_pWorkers->IsBusy();
}

// The workers' value for the ended slot is returned as the message's result.
int64_t CFileView::OnExtractDone(int slot)
{
    const int64_t result = m_pWorkers->OnExtractDone(slot);
    // A thread leaves its results before it ends: a list that is no longer
    // busy has them all.
    DrainArrivals();
    return result;
}

// Puts keys back at the front in their given order by walking them backwards: keys 4, 7, 9 are
// pushed as 9, 7, 4 and so leave the queue as 4, 7, 9.
void CFileView::Requeue(const std::vector<uint64_t>& keys)
{
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        const auto found = m_items.find(*key);
        if (found == m_items.end())
            continue;  // removed meanwhile
        // The state is reset so FeedWorkers treats the item as waiting again.
        found->second->m_nState = EXTRACT_WAITING;
        m_waiting.push_front(*key);
    }
}

std::vector<CFileItem*> CFileView::ApplyResults(std::vector<EXTRACT_RESULT> results)
{
    std::vector<CFileItem*> changed;
    // Results for keys no longer in the map belong to removed records and are dropped.
    for (EXTRACT_RESULT& result : results) {
        const auto found = m_items.find(result.key);
        if (found == m_items.end())
            continue;
        CFileItem* entry = found->second;
        // A step cut short by a stop is not a failure: the record waits again.
        if (result.result != 0 && IsStopped(m_pWorkers->Stop())) {
            Requeue({result.key});
            continue;
        }
        entry->m_nState = EXTRACT_NONE;
        CFoundFile& work = *result.work;
        CFoundFile& file = *entry->m_pFile;
        file.m_nCategory = work.m_nCategory;
        file.m_strTitle = std::move(work.m_strTitle);
        file.m_nWidth = work.m_nWidth;
        file.m_nHeight = work.m_nHeight;
        file.m_mediaInfo = std::move(work.m_mediaInfo);
        // A result without a thumbnail leaves the record's existing one, whole and compact, in
        // place.
        if (work.HasThumbnail()) {
            file.m_thumbnail = std::move(work.m_thumbnail);
            file.m_compactThumbnail = std::move(work.m_compactThumbnail);
        }
        file.m_wState = work.m_wState;
        // Every applied record is reported, whether or not its thumbnail changed.
        changed.push_back(entry);
    }
    return changed;
}

// Returns a half-open range of rows that can be on screen, [first, end), or an empty range when
// the list is hidden, empty or has no laid-out cell.
std::pair<int, int> CFileView::RowsOnScreen()
{
    if (!isVisible() || count() == 0)
        return {0, 0};
    // The item under a point just inside the viewport's corner is the first visible one.
    const QModelIndex top = indexAt(QPoint(2, 2));
    const int first = top.isValid() ? top.row() : 0;
    const QRect cell = visualRect(model()->index(first, 0));
    if (cell.width() <= 0 || cell.height() <= 0)
        return {0, 0};
    // Cells are all of one size: the screen's rows, one more for a part row at each end.
    const QSize area = viewport()->size();
    const int columns = m_nViewStyle == 0 ? std::max(1, area.width() / cell.width()) : 1;
    // For example an 800 x 600 viewport with 180 x 150 grid cells gives 4 columns and 4 + 2 rows,
    // so 24 rows from the first.
    const int rows = area.height() / cell.height() + 2;
    return {first, std::min(count(), first + columns * rows)};
}

void CFileView::FeedWorkers()
{
    if (ExtractThreadCount(Category()) == 0)
        return;
    // The screen and a screen ahead.
    const auto [first, onScreenEnd] = RowsOnScreen();
    // The range is doubled forward: rows 20 to 44 on screen make 20 to 68.
    const int last = std::min(count(), onScreenEnd + (onScreenEnd - first));
    bool soonWaits = false;
    for (int index = first; index < last && !soonWaits; ++index)
        soonWaits = static_cast<CFileItem*>(item(index))->m_nState == EXTRACT_WAITING;
    // What shows comes first: tickets for the rest go back in line.
    if (soonWaits)
        Requeue(m_exchange.Recall());
    std::vector<EXTRACT_TICKET> tickets;
    // Room is what keeps the outstanding tickets at TICKETS_AHEAD, never below zero.
    const size_t room = TICKETS_AHEAD - std::min(TICKETS_AHEAD, m_exchange.TicketCount());
    auto hand = [&tickets](CFileItem* entry) {
        entry->m_nState = EXTRACT_HANDED;
        auto work = std::make_unique<CFoundFile>();
        CopyExtractInputs(*entry->m_pFile, *work);
        tickets.push_back({entry->m_nKey, std::move(work)});
    };
    // Rows near the screen are handed in row order, even though their keys stay in the queue.
    for (int index = first; index < last && tickets.size() < room; ++index) {
        auto* entry = static_cast<CFileItem*>(item(index));
        if (entry->m_nState == EXTRACT_WAITING)
            hand(entry);
    }
    // Then the queue is served from its front; keys of removed or already handed records are
    // popped without a ticket.
    while (!m_waiting.empty() && tickets.size() < room) {
        const auto found = m_items.find(m_waiting.front());
        m_waiting.pop_front();
        if (found != m_items.end() && found->second->m_nState == EXTRACT_WAITING)
            hand(found->second);
    }
    // Keys passed over (removed, or handed out of turn) leave the front.
    while (!m_waiting.empty()) {
        const auto found = m_items.find(m_waiting.front());
        if (found != m_items.end() && found->second->m_nState == EXTRACT_WAITING)
            break;
        m_waiting.pop_front();
    }
    m_exchange.Hand(std::move(tickets));
    const CScanView* scan = ScanView();
    // Threads are told more tickets may come while the scan still runs or records still wait.
    m_exchange.SetMoreMayCome((scan && scan->IsScanBusy()) || !m_waiting.empty());
}

int CFileView::WaitingCount() const
{
    int waiting = 0;
    // Handed records count as waiting until their result is applied.
    for (const auto& [key, entry] : m_items)
        waiting += entry->m_nState != EXTRACT_NONE ? 1 : 0;
    return waiting;
}

void CFileView::RemakeThumbnails()
{
    const bool wasBusy = IsExtractBusy();
    // No result at the old size may land after the records are reset.
    StopExtraction(STOP_REQUESTED);
    for (int i = 0; i < count(); ++i) {
        auto* entry = static_cast<CFileItem*>(item(i));
        // Only records not waiting and not handed whose thumbnail ForgetThumbnail reports as
        // dropped are queued again.
        if (entry->m_nState == EXTRACT_NONE && ForgetThumbnail(*entry->m_pFile)) {
            entry->m_nState = EXTRACT_WAITING;
            m_waiting.push_back(entry->m_nKey);
        }
    }
    // Extraction restarts when it was running before, or when anything now waits.
    if (wasBusy || !m_waiting.empty())
        StartExtraction();
}

int64_t CFileView::OnMessage(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_EXTRACT_DONE:
        return OnExtractDone(static_cast<int>(wParam));
    case WM_LIST_ARRIVALS:
        // Arrivals within the drain interval do not restart the timer, so a steady stream is still
        // drained every 40 ms.
        if (!m_pDrainTimer->isActive())
            m_pDrainTimer->start();
        return 0;
    case WM_HOVER_BUTTON:
        // Hover clicks carry the command in wParam and the row in lParam; they arrive by message,
        // after the mouse press has been handled.
        if (wParam == ID_PLAY)
            Play(ID_OPEN, static_cast<int>(lParam));
        else if (wParam == ID_SAVE)
            SaveOne(static_cast<int>(lParam));
        return 0;
    }
    return CFindView::OnMessage(message, wParam, lParam);
}

// Views, columns, sorting --------------------------------------------------

void CFileView::ApplyViewStyle(int style)
{
    // Style 0 is the grid and 1 the report; any other value is ignored.
    if (style != 0 && style != 1)
        return;
    m_nViewStyle = style;
    if (style == 0) {
        setItemDelegate(m_pGridDelegate);
        setViewMode(QListView::IconMode);
        setMovement(QListView::Static);
        setWrapping(true);
        setFlow(QListView::LeftToRight);
        setGridSize(CFileGridDelegate::CellSize());
        m_pHeader->hide();
        setViewportMargins(0, 0, 0, 0);
    } else {
        setItemDelegate(m_pReportDelegate);
        setViewMode(QListView::ListMode);
        setMovement(QListView::Static);
        setWrapping(false);
        setFlow(QListView::TopToBottom);
        setGridSize(QSize());
        // The thumbnail column is the small thumbnail's width plus 20 pixels of margin.
        m_pHeader->resizeSection(COLUMN_THUMBNAIL, AppSettings().m_sizeThumbnailS.cx + 20);
        m_pHeader->show();
        // The top viewport margin leaves room for the header, which updateGeometries places there.
        setViewportMargins(0, HEADER_HEIGHT, 0, 0);
    }
    setDragEnabled(true);
    scheduleDelayedItemsLayout();
    updateGeometries();
    viewport()->update();
}

// Resizes the grid cells, when the grid shows, and the thumbnail column after a change of
// thumbnail size.
void CFileView::ApplyThumbnailSizes()
{
    if (m_nViewStyle == 0)
        setGridSize(CFileGridDelegate::CellSize());
    m_pHeader->resizeSection(COLUMN_THUMBNAIL, AppSettings().m_sizeThumbnailS.cx + 20);
    scheduleDelayedItemsLayout();
    viewport()->update();
}

void CFileView::showEvent(QShowEvent* event)
{
    // The view options are shared by every list: catch up with changes made
    // while another list was showing.
    ApplyThumbnailSizes();
    ApplyViewStyle(AppSettings().m_nViewStyle);
    CFindView::showEvent(event);
}

void CFileView::updateGeometries()
{
    CFindView::updateGeometries();
    if (m_nViewStyle == 1) {
        const QRect area = viewport()->geometry();
        // The header sits in the margin just above the viewport, as wide as it, and shifts with
        // the horizontal scroll.
        m_pHeader->setGeometry(area.left(), area.top() - HEADER_HEIGHT, area.width(), HEADER_HEIGHT);
        m_pHeader->setOffset(horizontalScrollBar()->value());
    }
}

bool CFileView::IsColumnVisible(int column) const
{
    // Each column's visibility is one bit of the shared settings, so a change shows in every list.
    return column >= 0 && column < COLUMN_COUNT && (AppSettings().m_dwColumns & ColumnBit(column));
}

void CFileView::ToggleColumn(int column)
{
    if (column <= COLUMN_FILE_NAME || column >= COLUMN_COUNT)
        return;  // the thumbnail and the name always show
    // Flips the column's bit; a column made visible gets its default width back.
    AppSettings().m_dwColumns ^= ColumnBit(column);
    const bool visible = IsColumnVisible(column);
    if (visible)
        m_pHeader->resizeSection(column, ColumnWidth(column, fontMetrics()));
    m_pHeader->setSectionHidden(column, !visible);
    scheduleDelayedItemsLayout();
    viewport()->update();
}

void CFileView::SortByColumn(int column)
{
    if (column < 0 || column >= COLUMN_COUNT)
        return;
    // The arrow is taken off the previously sorted column first.
    if (m_nSortColumn >= 0 && m_nSortDirection != 0)
        m_pHeaderModel->setHeaderData(m_nSortColumn, Qt::Horizontal, QVariant(), Qt::DecorationRole);
    // A new column keeps the direction; the same column (or the first sort) turns it.
    if (m_nSortDirection == 0 || column == m_nSortColumn)
        m_nSortDirection = m_nSortDirection == 0 ? 1 : -m_nSortDirection;
    m_nSortColumn = column;
    m_pHeaderModel->setHeaderData(column, Qt::Horizontal, SortArrow(m_nSortDirection > 0), Qt::DecorationRole);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    sortItems(Qt::AscendingOrder);  // the items' order already holds the direction
    QApplication::restoreOverrideCursor();
    // Rows have moved, so the hot row index no longer names the same item.
    m_nHotItem = -1;
}

// Status, hover, mouse -----------------------------------------------------

void CFileView::UpdateInformation()
{
    // m_nLastInfoItem holds the single selected row, -2 for several and -1 for none, so the status
    // text is set only when the selection's kind or row changes.
    const std::vector<int> rows = SelectedRows();
    if (rows.size() == 1) {
        if (rows[0] == m_nLastInfoItem)
            return;
        m_pFrame->StatusBar()->SetPaneText(1, InformationText(*File(rows[0])));
        m_nLastInfoItem = rows[0];
    } else if (rows.size() > 1) {
        m_pFrame->StatusBar()->SetPaneText(1, QStringLiteral("%1 items selected").arg(rows.size()));
        m_nLastInfoItem = -2;
    } else if (m_nLastInfoItem != -1) {
        m_pFrame->StatusBar()->SetPaneText(1, QString());
        m_nLastInfoItem = -1;
    }
}

// Always sets *itemIndex, to -1 when no item is under the point.
HoverButton CFileView::HitButton(const QPoint& point, int* itemIndex) const
{
    const QModelIndex index = indexAt(point);
    *itemIndex = index.isValid() ? index.row() : -1;
    if (!index.isValid())
        return HOVER_NONE;
    const QRect bounds = visualRect(index);
    if (m_nViewStyle == 0) {
        if (CFileGridDelegate::PlayButtonRect(bounds).contains(point))
            return HOVER_PLAY;
        if (CFileGridDelegate::SaveButtonRect(bounds).contains(point))
            return HOVER_SAVE;
        return HOVER_NONE;
    }
    // In the report view only the name column's links count, found with the same cell rectangle
    // and link rectangles the delegate draws with.
    if (m_pHeader->isSectionHidden(COLUMN_FILE_NAME))
        return HOVER_NONE;
    const QRect cell(bounds.left() + m_pHeader->sectionPosition(COLUMN_FILE_NAME), bounds.top(),
                     m_pHeader->sectionSize(COLUMN_FILE_NAME), bounds.height());
    if (CFileReportDelegate::PlayLinkRect(cell).contains(point))
        return HOVER_PLAY;
    if (CFileReportDelegate::SaveLinkRect(cell).contains(point))
        return HOVER_SAVE;
    return HOVER_NONE;
}

void CFileView::SetHot(int itemIndex, HoverButton button)
{
    if (itemIndex == m_nHotItem && button == m_nHotButton)
        return;
    if (button != m_nHotButton) {
        // Indexed by the button value, from HOVER_NONE to HOVER_SAVE.
        static const char* const kPrompts[] = {"Ready", "Play/view this item", "Save this item"};
        m_pFrame->StatusBar()->SetPaneText(0, QString::fromLatin1(kPrompts[button]));
        viewport()->setCursor(button != HOVER_NONE ? AppResources().m_cursorHand : QCursor(Qt::ArrowCursor));
    }
    // Both the row losing and the row gaining the hot state are repainted; item(-1) is null, so no
    // row means no update.
    for (int index : {m_nHotItem, itemIndex})
        if (QListWidgetItem* entry = item(index))
            viewport()->update(visualItemRect(entry));
    m_nHotItem = itemIndex;
    m_nHotButton = button;
}

void CFileView::mouseMoveEvent(QMouseEvent* event)
{
    int itemIndex = -1;
    const HoverButton button = HitButton(event->position().toPoint(), &itemIndex);
    SetHot(itemIndex, button);
    CFindView::mouseMoveEvent(event);
}

void CFileView::leaveEvent(QEvent* event)
{
    SetHot(-1, HOVER_NONE);
    CFindView::leaveEvent(event);
}

void CFileView::mousePressEvent(QMouseEvent* event)
{
    int itemIndex = -1;
    const HoverButton button =
        event->button() == Qt::LeftButton ? HitButton(event->position().toPoint(), &itemIndex) : HOVER_NONE;
    // A left press on a hover button posts the command and returns without the base handler, so
    // the selection stays and no drag starts.
    if (button != HOVER_NONE) {
        viewport()->setCursor(AppResources().m_cursorHand);
        PostMessage(this, WM_HOVER_BUTTON, button == HOVER_PLAY ? ID_PLAY : ID_SAVE, itemIndex);
        return;
    }
    CFindView::mousePressEvent(event);
}

void CFileView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        // Plays the selection; -1 names no single row.
        Play(ID_PLAY, -1);
        return;
    }
    // Ctrl+Delete with Shift held is no shortcut of its own: the same command, for good.
    if (event->key() == Qt::Key_Delete && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        // Passing true makes the delete permanent.
        DeleteFiles(SelectedRows(), true);
        return;
    }
    CFindView::keyPressEvent(event);
}

void CFileView::ShowMenu(const std::vector<int>& ids, const QPoint& where, bool withDefault)
{
    QMenu* menu = m_pFrame->Router()->MakeMenu(ids, this);
    // The first entry is made the default only for the item menu.
    if (withDefault && !menu->actions().isEmpty())
        menu->setDefaultAction(menu->actions().first());
    menu->exec(where);
    // The menu is made for this one showing and freed after exec returns.
    delete menu;
}

void CFileView::contextMenuEvent(QContextMenuEvent* event)
{
    // A selected item brings the item commands; none brings the list-wide commands and view
    // options.
    const int selected = GetSelectedItem();
    std::vector<int> ids;
    if (selected >= 0) {
        ids = {ID_PLAY, 0, ID_SAVE, ID_KEEP_SITE_FOLDERS, ID_EXPORT_LIST, ID_OPEN_FOLDER, 0, ID_REMOVE_ITEM, ID_DELETE_FILE, 0,
               ID_PROPERTIES};
    } else {
        ids = {ID_PLAY_ALL, ID_SAVE_ALL, ID_KEEP_SITE_FOLDERS, ID_EXPORT_LIST, 0, ID_REMOVE_ALL_ITEMS, ID_DELETE_ALL_FILES, 0, ID_SELECT_ALL, 0,
               ID_GRID_VIEW, ID_LIST_VIEW, 0, ID_LARGE_THUMBNAILS, ID_MEDIUM_THUMBNAILS, ID_SMALL_THUMBNAILS, 0,
               ID_SHOW_TITLE, ID_SHOW_DURATION, ID_SHOW_QUALITY, ID_SHOW_RESOLUTION, 0, ID_RESCAN, ID_STOP};
    }
    QPoint where = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // From the keyboard: the first selected item when it shows, else near the top left.
        QPoint local(8, 8);
        if (selected >= 0) {
            const QPoint centre = visualItemRect(item(selected)).center();
            // The item's centre is used only when it lies within the viewport; otherwise the menu
            // opens near the top left.
            if (viewport()->rect().contains(centre))
                local = centre;
        }
        where = viewport()->mapToGlobal(local);
    }
    ShowMenu(ids, where, selected >= 0);
}

}  // namespace vorlix
