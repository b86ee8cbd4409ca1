// The file list's commands: play, save, open folder, remove, delete, drag,
// and the view options.
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "ui/common/app_settings.h"
#include "core/save/cache_entry_files.h"
#include "core/model/found_file.h"
#include "core/save/save_body.h"
#include "core/save/save_name.h"
#include "platform/process_start.h"
#include "platform/temp_file.h"
#include "ui/browser/failure_text.h"
#include "ui/browser/file_columns.h"
#include "ui/browser/file_saver.h"
#include "ui/browser/file_view.h"
#include "ui/browser/find_frame.h"
#include "ui/browser/player_host.h"
#include "ui/browser/properties_dialog.h"
#include "ui/browser/save_all_dialog.h"
#include "ui/browser/scan_view.h"
#include "ui/framework/command_ids.h"

namespace vorlix {

bool ConfirmPermanentDelete(QWidget* parent, int count)
{
    return QMessageBox::warning(parent, QStringLiteral("Delete File from Cache"),
                                QStringLiteral("Permanently delete %1 file(s) from the cache?").arg(count),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void ReportFailures(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::warning(parent, title, text);
}

int AskReplace(QWidget* parent, int count)
{
    return QMessageBox::question(
        parent, QStringLiteral("Save All"),
        QStringLiteral("%1 file(s) of the same name already exist in this folder. Replace them?\n"
                       "No saves numbered copies beside them.")
            .arg(count),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
}

// The last folder used wins only while it is still a folder; otherwise images start in Pictures,
// audio in Music and every other category in Videos, and when that standard folder is missing too,
// the home folder is used.
QString SaveStartFolder(int32_t category)
{
    const QString last = AppSettings().m_strLastFolder;
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QStandardPaths::StandardLocation kind = category == CATEGORY_IMAGE   ? QStandardPaths::PicturesLocation
                                                  : category == CATEGORY_AUDIO ? QStandardPaths::MusicLocation
                                                                               : QStandardPaths::MoviesLocation;
    const QString folder = QStandardPaths::writableLocation(kind);
    return QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

// The player must show first: a non-zero ShowPlayer result leaves the command undone. ID_OPEN
// plays the given item, ID_PLAY_ALL the whole list, and any other id the selection, so the index
// matters only for ID_OPEN.
void CFileView::Play(int id, int itemIndex)
{
    IPlayerHost* host = PlayerHost();
    if (!host || host->ShowPlayer() != 0)
        return;
    if (id == ID_OPEN)
        host->OpenItem(this, itemIndex);
    else if (id == ID_PLAY_ALL)
        host->PlayAll(this);
    else
        host->PlaySelected(this);
}

void CFileView::SaveOne(int row)
{
    const CFoundFile* file = File(row);
    if (!file)
        return;
    // The naming rules of Save: never an empty or hidden name like ".swf".
    const QString chosen = m_chooseSaveTarget(SaveStartFolder(Category()) + QLatin1Char('/') +
                                              QString::fromStdString(SaveFileName(*file)));
    if (chosen.isEmpty())
        return;
    // The folder is remembered as soon as a path is chosen, before the save runs, so a failed save
    // still moves the next dialog's start there.
    AppSettings().m_strLastFolder = QFileInfo(chosen).absolutePath();
    // The dialog asked before an existing file is replaced.
    const std::string target = chosen.toStdString();
    std::string error;
    if (SaveBody(*file, target, true, nullptr, &error) != SAVE_OK)
        m_reportFailures(QStringLiteral("Save"),
                         QString::fromStdString("Could not save " + file->m_strPath + " to " + target + ":\n" + error));
}

void CFileView::SaveRows(const std::vector<int>& rows)
{
    // One row takes the single-file Save dialog with a proposed name; two or more take the folder
    // chooser. The empty check comes second because a size of one already rules out empty.
    if (rows.size() == 1) {
        SaveOne(rows[0]);
        return;
    }
    if (rows.empty())
        return;
    const QString chosen = m_chooseSaveFolder(SaveStartFolder(Category()));
    if (chosen.isEmpty())
        return;
    AppSettings().m_strLastFolder = chosen;
    const std::string folder = chosen.toStdString();
    // Each record is saved from a copy that the progress dialog owns. The raw pointers in files
    // stay valid after the move below because moving a unique_ptr keeps its object in place.
    std::vector<std::unique_ptr<CFoundFile>> copies;
    std::vector<const CFoundFile*> files;
    for (int row : rows) {
        copies.push_back(SaveCopy(*File(row)));
        files.push_back(copies.back().get());
    }
    // Site folders never replace anything: every name in use is numbered.
    const bool bySite = AppSettings().m_bKeepSiteFolders;
    bool replace = false;
    // Only a non-zero count of clashing names asks the question. Cancel ends the save, Yes
    // replaces, and No keeps replace false, which the question's text says saves numbered copies.
    if (const int existing = bySite ? 0 : CountExistingNames(files, folder)) {
        const int answer = m_askReplace(existing);
        if (answer == QMessageBox::Cancel)
            return;
        replace = answer == QMessageBox::Yes;
    }
    // A worker saves while the list goes on; Cancel leaves no partial copy.
    CSaveAllDialog progress(this, std::move(copies), folder, replace, bySite);
    progress.exec();
    // Failures is read only after exec returns, once the worker has finished or been cancelled; an
    // empty list means no message.
    const std::vector<std::string>& failures = progress.Failures();
    if (!failures.empty())
        m_reportFailures(QStringLiteral("Save All"),
                         QString::fromStdString(FailureText(
                             "Could not save " + std::to_string(failures.size()) + " file(s):", failures)));
}

// Trash or permanent is decided by the caller. OnCommand passes true while Shift is held at the
// moment the command runs.
void CFileView::DeleteFiles(const std::vector<int>& rows, bool permanent)
{
    if (rows.empty())
        return;
    // Permanent deletion needs the confirmation to return true; moving to the Trash asks nothing.
    if (permanent && !m_confirmPermanentDelete(static_cast<int>(rows.size())))
        return;
    // Qt 6.4 files a trashed file relative to the working folder when the
    // data folder that holds the Trash does not exist yet.
    if (!permanent)
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    std::vector<int> gone;
    std::vector<std::string> kept;
    for (int row : rows) {
        // Empty for a body in a file shared with other cache entries, and for
        // a file that really lies outside the folder the scan walked.
        const std::vector<std::string> files = FilesOfCacheEntry(*File(row));
        // The default reason stands when no file of the entry failed to delete, which includes an
        // empty file list. Otherwise the error of the last file that failed replaces it.
        QString reason = QStringLiteral("not a file of its own inside the scanned cache folder");
        for (const std::string& path : files) {
            QFile file(QString::fromStdString(path));
            if (!(permanent ? file.remove() : file.moveToTrash()))
                reason = file.errorString();
        }
        // Whether an item goes is judged by the record's own path no longer existing, not by the
        // removals succeeding. For example, an entry whose files all fail but whose path vanished
        // anyway is still removed.
        if (!QFile::exists(QString::fromStdString(File(row)->m_strPath)))
            gone.push_back(row);
        else
            kept.push_back(File(row)->m_strPath + " (" + reason.toStdString() + ")");
    }
    // Rows are collected in the order the caller gave them and removed together after the loop, so
    // indexes used by File(row) inside the loop stay valid.
    RemoveRows(gone);  // only the items whose files are gone
    if (!kept.empty())
        m_reportFailures(QStringLiteral("Delete File from Cache"),
                         QString::fromStdString(
                             FailureText("Could not delete " + std::to_string(kept.size()) + " file(s):", kept)));
}

void CFileView::RemoveVanishedFiles()
{
    std::vector<int> gone;
    struct stat st;
    for (int row = 0; row < count(); ++row)
        if (lstat(File(row)->m_strPath.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
            gone.push_back(row);
    RemoveRows(gone);
}

void CFileView::OpenFolder(int row)
{
    const CFoundFile* file = File(row);
    if (!file)
        return;
    const std::string path = file->m_strPath;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of file URLs and a startup id, sent here as an empty string.
    call << QStringList{QUrl::fromLocalFile(QString::fromStdString(path)).toString()} << QString();
    // The call times out after 2000 ms, and a timeout ends as an error just like a refusal. The
    // watcher is parented to the view and deletes itself in the handler.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 2000), this);
    // The path is captured by value, so the handler does not depend on the record still existing
    // when the reply comes.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, path](QDBusPendingCallWatcher* self) {
        // No file manager answered: show the folder that holds the file.
        const std::string folder = path.substr(0, path.rfind('/') + 1);
        // The qualified name reaches the free function, not this member of the same name. The
        // fallback runs only when the D-Bus call failed.
        if (self->isError() && vorlix::OpenFolder(folder) != 0)
            m_reportFailures(QStringLiteral("Open Folder"),
                             QStringLiteral("Could not open the folder %1:\nno file manager answered, and xdg-open "
                                            "could not be started: %2")
                                 .arg(QString::fromStdString(folder), QString::fromLocal8Bit(std::strerror(errno))));
        self->deleteLater();
    });
}

QList<QUrl> CFileView::DragUrls(const std::vector<int>& rows)
{
    QList<QUrl> urls;
    for (int row : rows) {
        const CFoundFile* file = File(row);
        if (!file)
            continue;
        // Plain files are offered at their own paths. Any other container kind is written out
        // first, and a row whose copy fails is left out of the drag.
        if (file->m_container == ContainerKind::Plain) {
            urls << QUrl::fromLocalFile(QString::fromStdString(file->m_strPath));
            continue;
        }
        // A body inside a cache file goes out as a clean copy named title.format,
        // in a folder of our own (mode 0700) that goes with the list.
        if (m_strDragFolder.empty()) {
            std::string pattern = TempFolder() + "/~WuDrag.XXXXXX";
            // mkdtemp replaces the XXXXXX in the buffer with the actual name, so pattern holds the
            // created folder's path when it succeeds.
            if (mkdtemp(pattern.data()))
                m_strDragFolder = pattern;
        }
        std::string saved;
        if (!m_strDragFolder.empty() && SaveIntoFolder(*file, m_strDragFolder, false, saved) == SAVE_OK)
            urls << QUrl::fromLocalFile(QString::fromStdString(saved));
    }
    return urls;
}

void CFileView::startDrag(Qt::DropActions)
{
    const QList<QUrl> urls = DragUrls(SelectedRows());
    // No drag starts when no selected row could be offered.
    if (urls.isEmpty())
        return;
    auto* data = new QMimeData;
    data->setUrls(urls);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // Only copying is offered, whatever actions the caller passed, so a drop target can never move
    // the cached files away.
    drag->exec(Qt::CopyAction);
}

bool CFileView::OnCommand(int id)
{
    // The selection is read once, before the switch, and shared by every command below.
    const std::vector<int> selected = SelectedRows();
    switch (id) {
    case ID_RESCAN:
        if (CScanView* scan = ScanView())
            scan->StartScan();
        return true;
    case ID_STOP:
        if (CScanView* scan = ScanView())
            scan->StopScan(SCAN_STOP);  // stops every list's extraction as well
        return true;
    case ID_PLAY:
    case ID_PLAY_ALL:
        Play(id, -1);
        return true;
    case ID_SAVE:
        SaveRows(selected);
        return true;
    case ID_SAVE_ALL:
        SaveRows(AllRows());
        return true;
    case ID_EXPORT_LIST:
        ExportList(selected);
        return true;
    case ID_OPEN_FOLDER:
        if (!selected.empty())
            OpenFolder(selected[0]);
        return true;
    case ID_REMOVE_ITEM:
        RemoveRows(selected);
        return true;
    case ID_REMOVE_ALL_ITEMS:
        RemoveRows(AllRows());
        return true;
    case ID_DELETE_FILE:
    case ID_DELETE_ALL_FILES:
        // Delete File works on the selection and Delete All Files on every row. Holding Shift
        // makes either one permanent.
        DeleteFiles(id == ID_DELETE_FILE ? selected : AllRows(),
                    QApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
        return true;
    case ID_SELECT_ALL:
        SelectAll(true);
        return true;
    case ID_PROPERTIES:
        if (!selected.empty()) {
            CPropertiesDlg dialog(File(selected[0]), this);
            dialog.DoModal();
        }
        return true;
    }
    // Any id not handled here falls through to the view options, which return false for an unknown
    // id.
    return OnViewCommand(id);
}

bool CFileView::OnUpdateCommand(CCmdUI& cmdUI)
{
    // Commands that act on the selection need at least one selected item; the "All" commands need
    // only a non-empty list.
    const bool anySelected = !selectedItems().isEmpty();
    const bool anyItems = count() > 0;
    switch (cmdUI.m_nID) {
    case ID_RESCAN:
        cmdUI.Enable(true);
        return true;
    case ID_STOP: {
        // Also while thumbnails are still being made after the scan: Stop ends that too.
        const CScanView* scan = ScanView();
        cmdUI.Enable((scan && scan->IsScanBusy()) || IsExtractBusy());
        return true;
    }
    case ID_PLAY:
    case ID_SAVE:
    case ID_OPEN_FOLDER:
    case ID_REMOVE_ITEM:
    case ID_DELETE_FILE:
    case ID_PROPERTIES:
        cmdUI.Enable(anySelected);
        return true;
    case ID_PLAY_ALL:
    case ID_SAVE_ALL:
    case ID_EXPORT_LIST:
    case ID_REMOVE_ALL_ITEMS:
    case ID_DELETE_ALL_FILES:
    case ID_SELECT_ALL:
        cmdUI.Enable(anyItems);
        return true;
    }
    return OnUpdateViewCommand(cmdUI);
}

bool CFileView::OnViewCommand(int id)
{
    CAppSettings& settings = AppSettings();
    static const struct {
        int m_nID;
        int m_nLarge, m_nSmall;  // box widths
    } kSizes[] = {{ID_LARGE_THUMBNAILS, 320, 240}, {ID_MEDIUM_THUMBNAILS, 240, 160}, {ID_SMALL_THUMBNAILS, 160, 80}};
    for (const auto& size : kSizes) {
        if (size.m_nID == id) {
            m_pFrame->SetSmallThumbnailSize(size.m_nSmall);
            m_pFrame->SetLargeThumbnailSize(size.m_nLarge);
            return true;
        }
    }
    switch (id) {
    case ID_GRID_VIEW:
    case ID_LIST_VIEW:
        // The style is stored in the settings before it is applied, so OnUpdateViewCommand checks
        // the menu item from the same value.
        settings.m_nViewStyle = id == ID_GRID_VIEW ? 0 : 1;
        ApplyViewStyle(settings.m_nViewStyle);
        return true;
    case ID_SHOW_TITLE:
        settings.m_bShowTitle = !settings.m_bShowTitle;
        // Turning the title on or off goes through ApplyThumbnailSizes so the grid cell follows
        // the setting; duration, quality and resolution below only repaint.
        ApplyThumbnailSizes();
        return true;
    case ID_SHOW_DURATION:
        settings.m_bShowDuration = !settings.m_bShowDuration;
        viewport()->update();
        return true;
    case ID_SHOW_QUALITY:
        settings.m_bShowQuality = !settings.m_bShowQuality;
        viewport()->update();
        return true;
    case ID_SHOW_RESOLUTION:
        settings.m_bShowResolution = !settings.m_bShowResolution;
        viewport()->update();
        return true;
    case ID_KEEP_SITE_FOLDERS:
        settings.m_bKeepSiteFolders = !settings.m_bKeepSiteFolders;
        return true;
    }
    if (id >= ID_COLUMN_THUMBNAIL && id <= ID_COLUMN_URL) {
        // Column commands are a contiguous id range; subtracting ID_COLUMN_THUMBNAIL gives the
        // logical column, so ID_COLUMN_THUMBNAIL itself is column 0.
        ToggleColumn(id - ID_COLUMN_THUMBNAIL);
        return true;
    }
    return false;
}

bool CFileView::OnUpdateViewCommand(CCmdUI& cmdUI)
{
    const CAppSettings& settings = AppSettings();
    const int category = Category();
    // Title and duration depend on grid, so they are greyed in the report list but keep their
    // checked state. Quality is offered only for video, resolution only for images.
    const bool grid = settings.m_nViewStyle == 0;
    switch (cmdUI.m_nID) {
    case ID_GRID_VIEW:
    case ID_LIST_VIEW:
        cmdUI.Enable(true);
        cmdUI.SetCheck(settings.m_nViewStyle == (cmdUI.m_nID == ID_GRID_VIEW ? 0 : 1));
        return true;
    case ID_LARGE_THUMBNAILS:
    case ID_MEDIUM_THUMBNAILS:
    case ID_SMALL_THUMBNAILS:
        cmdUI.Enable(true);
        return true;
    case ID_SHOW_TITLE:
        cmdUI.Enable(grid);
        cmdUI.SetCheck(settings.m_bShowTitle);
        return true;
    case ID_SHOW_DURATION:
        cmdUI.Enable(grid && (category == CATEGORY_VIDEO || category == CATEGORY_AUDIO));
        cmdUI.SetCheck(settings.m_bShowDuration);
        return true;
    case ID_SHOW_QUALITY:
        cmdUI.Enable(category == CATEGORY_VIDEO);
        cmdUI.SetCheck(settings.m_bShowQuality);
        return true;
    case ID_SHOW_RESOLUTION:
        cmdUI.Enable(category == CATEGORY_IMAGE);
        cmdUI.SetCheck(settings.m_bShowResolution);
        return true;
    case ID_KEEP_SITE_FOLDERS:
        cmdUI.Enable(true);
        cmdUI.SetCheck(settings.m_bKeepSiteFolders);
        return true;
    }
    if (cmdUI.m_nID >= ID_COLUMN_THUMBNAIL && cmdUI.m_nID <= ID_COLUMN_URL) {
        const int column = cmdUI.m_nID - ID_COLUMN_THUMBNAIL;
        // Columns up to and including COLUMN_FILE_NAME cannot be toggled; only the columns after
        // it are enabled.
        cmdUI.Enable(column > COLUMN_FILE_NAME);
        cmdUI.SetCheck(IsColumnVisible(column));
        return true;
    }
    return false;
}

}  // namespace vorlix
