// The file list of one category of one application: the owner of the found
// records of that category, shown as a thumbnail grid or a report list that
// we draw ourselves, with the extraction threads that fill in details and
// thumbnails while the scan goes on.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/extract/extract_exchange.h"
#include "components/component_media_tools.h"
#include "ui/browser/export_list_dialog.h"
#include "ui/browser/file_paint.h"
#include "ui/browser/find_view.h"

class QStandardItemModel;
class QTimer;
class QUrl;

namespace vorlix {

class CFileGridDelegate;
class CFileItem;
class CFileReportDelegate;
class CFoundFile;
class CListHeader;
class CScanView;

// The questions the commands ask; replaceable in the view for tests.
bool ConfirmPermanentDelete(QWidget* parent, int count);
int AskReplace(QWidget* parent, int count);  // QMessageBox::Yes, No or Cancel
void ReportFailures(QWidget* parent, const QString& title, const QString& text);
// Where Save and Save All start: the last folder used while it exists, else
// the user's Pictures, Videos or Music folder for the category.
QString SaveStartFolder(int32_t category);

class CFileView : public CFindView {
    Q_OBJECT
public:
    CFileView(CFindFrame* frame, CFilterTreeNode* node);
    ~CFileView() override;

    int Category() const;

    // The item takes the record; on the UI thread.
    void AddFile(std::unique_ptr<CFoundFile> file);
    // From any thread (the scan's): the record joins the list with the next
    // batch, within a few dozen milliseconds or at DrainArrivals.
    void QueueFile(std::unique_ptr<CFoundFile> file);
    // Takes in the records and results that arrived since the last batch,
    // hands the threads more to do and repaints once; on the UI thread.
    void DrainArrivals();
    const CFoundFile* File(int index) const;
    // A result still on its way for a removed record is dropped.
    void RemoveAllItems();

    // Extraction threads of this list (none for Flash).
    int StartExtraction();
    void StopExtraction(int32_t value);
    bool IsExtractBusy() const;
    int64_t OnExtractDone(int slot);

    // 0 grid, 1 report list; other values change nothing.
    void ApplyViewStyle(int style);
    // The grid cell and the report row follow the thumbnail settings.
    void ApplyThumbnailSizes();
    // Makes every thumbnail again at the present box size; the old ones show
    // until their new ones come.
    void RemakeThumbnails();
    // Records still waiting for details (a stopped list is partial).
    int WaitingCount() const;
    void ToggleColumn(int column);
    bool IsColumnVisible(int column) const;
    // As a click on the heading of a logical column.
    void SortByColumn(int column);
    int SortColumn() const { return m_nSortColumn; }
    int SortDirection() const { return m_nSortDirection; }

    CListHeader* Header() const { return m_pHeader; }
    int HotItem() const { return m_nHotItem; }
    HoverButton HotButton() const { return m_nHotButton; }
    // The hover button or link under a viewport point, and its item.
    HoverButton HitButton(const QPoint& point, int* item) const;

    // Deletes the rows' files (to the Trash, or for good after asking) and
    // removes the items whose files are gone.
    void DeleteFiles(const std::vector<int>& rows, bool permanent);
    // Removes the items whose files no longer exist (after a Clear).
    void RemoveVanishedFiles();

    // What a drag of the rows offers: plain files as they are, bodies inside
    // cache files as clean temporary copies.
    QList<QUrl> DragUrls(const std::vector<int>& rows);

    void UpdateInformation() override;
    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& cmdUI) override;

    // Asks before files are deleted for good; replaceable for tests.
    std::function<bool(int count)> m_confirmPermanentDelete;
    // Asks whether Save All may replace files of the same names.
    std::function<int(int count)> m_askReplace;  // QMessageBox::Yes, No or Cancel
    // Says which files could not be saved or deleted, and why.
    std::function<void(const QString& title, const QString& text)> m_reportFailures;
    // The Save dialog (the path chosen, empty when cancelled) and Save All's
    // folder chooser; replaceable for tests.
    std::function<QString(const QString& proposedPath)> m_chooseSaveTarget;
    std::function<QString(const QString& startFolder)> m_chooseSaveFolder;
    // Export List's dialog: what to write, false when cancelled; replaceable for tests.
    std::function<bool(EXPORT_CHOICE& choice, int selectedCount)> m_chooseExport;

protected:
    int64_t OnMessage(uint32_t message, WPARAM wParam, LPARAM lParam) override;
    void updateGeometries() override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    CScanView* ScanView() const;
    std::vector<int> SelectedRows() const;
    std::vector<int> AllRows() const;
    void SetHot(int item, HoverButton button);
    void ShowMenu(const std::vector<int>& ids, const QPoint& where, bool withDefault);
    void RefreshNode();
    void RemoveRows(std::vector<int> rows);
    // Extraction: results into the records, tickets out to the threads.
    // The items whose records changed.
    std::vector<CFileItem*> ApplyResults(std::vector<EXTRACT_RESULT> results);
    void FeedWorkers();
    void Requeue(const std::vector<uint64_t>& keys);
    // The rows on screen, first and past-the-last.
    std::pair<int, int> RowsOnScreen();

    // Commands (file_view_commands.cpp).
    void Play(int id, int item);
    void SaveOne(int row);
    void SaveRows(const std::vector<int>& rows);
    // The selected rows, or all, as one document (file_view_export.cpp).
    void ExportList(const std::vector<int>& selected);
    void OpenFolder(int row);
    bool OnViewCommand(int id);
    bool OnUpdateViewCommand(CCmdUI& cmdUI);

    CComponentMediaTools m_tools;
    CExtractExchange m_exchange;
    std::unique_ptr<CExtractWorkers> m_pWorkers;
    // Extraction names records by key: items move when sorted, keys stay.
    std::unordered_map<uint64_t, CFileItem*> m_items;
    // Keys of records to extract, in turn. Every waiting record's key is in
    // it; a key whose record was handed out meanwhile is passed over.
    std::deque<uint64_t> m_waiting;
    // Records from the scan thread not yet in the list.
    std::mutex m_arrivalsMutex;
    std::vector<std::unique_ptr<CFoundFile>> m_arrivals;
    QTimer* m_pDrainTimer;
    uint64_t m_nNextKey = NO_EXTRACT_KEY + 1;
    CListHeader* m_pHeader;
    QStandardItemModel* m_pHeaderModel;
    CFileGridDelegate* m_pGridDelegate;
    CFileReportDelegate* m_pReportDelegate;
    int m_nViewStyle = 0;
    int m_nSortColumn = -1;
    int m_nSortDirection = 0;
    int m_nHotItem = -1;
    HoverButton m_nHotButton = HOVER_NONE;
    std::string m_strDragFolder;  // clean copies of container bodies being dragged
    EXPORT_CHOICE m_lastExport;  // what Export List wrote last, offered again
};

}  // namespace vorlix
