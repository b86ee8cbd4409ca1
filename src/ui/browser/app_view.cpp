/*
 * Shows the applications as a tile list in the find frame. Each tile stands for an application
 * node of the filter panel, and ItemNode maps a row back to its node. OnCommand runs the menu
 * commands and OnUpdateCommand enables them, both acting on the selected tile.
 * RunApplicationCommand and UpdateApplicationCommand get the first chance at every command. Custom
 * folders are added through a folder dialog, kept in AppSettings and in the panel, and removed
 * from the tiles, the settings and the panel together.
 */
#include "ui/browser/app_view.h"

#include <QDir>
#include <QFileInfo>

#include "core/sources/cache_app.h"
#include "core/sources/cache_apps.h"
#include "ui/common/app_settings.h"
#include "ui/controls/folder_dialog.h"
#include "ui/browser/clear_cache_dialog.h"
#include "ui/browser/filter_panel.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/browser/find_frame.h"
#include "ui/browser/find_status_bar.h"
#include "ui/browser/scan_view.h"
#include "ui/framework/command_ids.h"

namespace vorlix {

CAppView::CAppView(CFindFrame* frame, CFilterTreeNode* rootNode) : CTileView(frame, rootNode)
{
    // Activating a tile acts like the ID_OPEN_CACHE command on the selected tile.
    connect(this, &QListWidget::itemActivated, this, [this]() { RunCommand(ID_OPEN_CACHE); });
    // AddCustomFolder calls through this member, so the dialog can be swapped for another chooser.
    // An empty string means nothing was chosen.
    m_chooseFolder = [this]() {
        CFolderDialog dialog(QStringLiteral("Choose a folder to scan"), this);
        return dialog.DoModal() == QDialog::Accepted ? dialog.GetFolder() : QString();
    };
}

void CAppView::OnInitialUpdate()
{
    // Tiles are added in the panel's order of application nodes.
    for (CFilterTreeNode* app : m_pFrame->Panel()->ApplicationNodes())
        AddTile(app->m_strName, app);
}

void CAppView::StopAll()
{
    for (int i = 0; i < count(); ++i) {
        CFilterTreeNode* app = ItemNode(i);
        // Only application nodes that have a view are sent ID_STOP.
        if (app && app->m_nKind == NODE_APPLICATION && app->m_pView)
            PostMessage(app->m_pView, WM_COMMAND, ID_STOP);
    }
}

bool CAppView::AnyScanning() const
{
    for (int i = 0; i < count(); ++i) {
        const CFilterTreeNode* app = ItemNode(i);
        // Returns true at the first busy scan; a tile without a view counts as idle.
        if (app && app->m_pView && static_cast<const CScanView*>(app->m_pView)->IsScanBusy())
            return true;
    }
    return false;
}

void CAppView::ClearCache(CFilterTreeNode* appNode)
{
    // A null node means every cache (ID_CLEAR_ALL_CACHES). An application flagged APP_NO_CLEAR
    // never opens the dialog.
    if (appNode && appNode->m_pApp && (appNode->m_pApp->m_dwFlags & APP_NO_CLEAR))
        return;
    CClearCacheDialog dialog(this, appNode);
    dialog.exec();
    // Cleared or cancelled half-way, the lists show only what is still there.
    m_pFrame->RemoveVanishedFiles();
}

void CAppView::AddCustomFolder()
{
    const QString chosen = m_chooseFolder();
    if (chosen.isEmpty())
        return;
    // "/data/x/../cache/" becomes "/data/cache", so the same folder chosen twice compares equal
    // below.
    const QString folder = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    if (!QFileInfo(folder).isDir()) {
        m_pFrame->ReportFailure(QStringLiteral("Custom Folder"), QStringLiteral("%1 is not a folder.").arg(folder));
        return;
    }
    // A folder already added is selected again instead of getting a second tile.
    for (int i = 0; i < count(); ++i) {
        const CFilterTreeNode* node = ItemNode(i);
        if (node && node->m_pApp && (node->m_pApp->m_dwFlags & APP_CUSTOM_FOLDER) &&
            node->m_pApp->m_cacheFolders.front() == folder.toStdString()) {
            setCurrentRow(i);
            return;
        }
    }
    // The new tile is appended, so row count()-1 is the tile just added.
    CFilterTreeNode* node = m_pFrame->Panel()->AddApplication(std::make_unique<CCustomFolderApp>(folder.toStdString()));
    AddTile(node->m_strName, node);
    setCurrentRow(count() - 1);
    AppSettings().m_customFolders << folder;
}

void CAppView::RemoveCustomFolder(CFilterTreeNode* appNode)
{
    if (!appNode || !appNode->m_pApp || !(appNode->m_pApp->m_dwFlags & APP_CUSTOM_FOLDER))
        return;
    // The settings entry is removed by the same path text AddCustomFolder stored.
    AppSettings().m_customFolders.removeAll(QString::fromStdString(appNode->m_pApp->m_cacheFolders.front()));
    for (int i = 0; i < count(); ++i)
        if (ItemNode(i) == appNode)
            delete takeItem(i);
    // Rows after the removed tile shift down, so a cached index could name a different
    // application.
    m_nLastInfoItem = -2;  // the status line describes the selection anew
    // appNode is not used after this call.
    m_pFrame->Panel()->RemoveApplication(appNode);
}

bool CAppView::OnCommand(int id)
{
    const int selected = GetSelectedItem();
    CFilterTreeNode* node = ItemNode(selected);
    // Commands it handles never reach the switch below.
    if (RunApplicationCommand(id, node))
        return true;
    switch (id) {
    case ID_OPEN_CACHE:
        if (node)
            m_pFrame->Panel()->SelectNode(node);
        return true;
    case ID_RESCAN:
    case ID_STOP:
        // The panel forwards the command to the selected application's view.
        m_pFrame->Panel()->PostToApplicationView(node, id);
        return true;
    case ID_STOP_ALL:
        StopAll();
        return true;
    case ID_CLEAR_ALL_CACHES:
        ClearCache(nullptr);
        return true;
    case ID_ADD_CUSTOM_FOLDER:
        AddCustomFolder();
        return true;
    case ID_REMOVE_CUSTOM_FOLDER:
        RemoveCustomFolder(node);
        return true;
    }
    return false;
}

bool CAppView::OnUpdateCommand(CCmdUI& cmdUI)
{
    const CFilterTreeNode* node = ItemNode(GetSelectedItem());
    if (UpdateApplicationCommand(cmdUI, node))
        return true;
    switch (cmdUI.m_nID) {
    case ID_OPEN_CACHE:
        cmdUI.Enable(node != nullptr);
        return true;
    case ID_RESCAN:
        // A rescan needs an earlier scan; stop is offered only while scanning.
        cmdUI.Enable(node && node->m_nScanState != SCANSTATE_NEVER);
        return true;
    case ID_STOP:
        cmdUI.Enable(node && node->m_nScanState == SCANSTATE_SCANNING);
        return true;
    case ID_STOP_ALL:
        cmdUI.Enable(AnyScanning());
        return true;
    case ID_CLEAR_ALL_CACHES:
        cmdUI.Enable(count() > 0);
        return true;
    case ID_ADD_CUSTOM_FOLDER:
        cmdUI.Enable(true);
        return true;
    case ID_REMOVE_CUSTOM_FOLDER:
        cmdUI.Enable(node && node->m_pApp && (node->m_pApp->m_dwFlags & APP_CUSTOM_FOLDER));
        return true;
    }
    return false;
}

void CAppView::UpdateInformation()
{
    const int selected = GetSelectedItem();
    // The status pane is rewritten only when the selection changed since the last call.
    if (selected == m_nLastInfoItem)
        return;
    const CFilterTreeNode* node = ItemNode(selected);
    const QString text = node && node->m_pApp ? QString::fromStdString(node->m_pApp->m_strDescription) : QString();
    m_pFrame->StatusBar()->SetPaneText(1, text);
    m_nLastInfoItem = selected;
}

QPixmap CAppView::TileImage(int index) const
{
    const CFilterTreeNode* node = ItemNode(index);
    return node ? node->m_iconLarge : QPixmap();
}

QString CAppView::TileLabel(int index) const
{
    const QListWidgetItem* entry = item(index);
    return entry ? entry->text() : QString();
}

std::vector<int> CAppView::ItemMenu() const
{
    // ID_CLEAR_CACHE, ID_OPEN_CACHE_FOLDER and ID_RUN_APPLICATION have no case in the switches
    // here, so only RunApplicationCommand and UpdateApplicationCommand can act on them.
    return {ID_OPEN_CACHE,        ID_RESCAN, ID_STOP, ID_STOP_ALL, 0, ID_CLEAR_CACHE, ID_CLEAR_ALL_CACHES,
            ID_OPEN_CACHE_FOLDER, 0,         ID_RUN_APPLICATION, 0, ID_ADD_CUSTOM_FOLDER, ID_REMOVE_CUSTOM_FOLDER};
}

std::vector<int> CAppView::BackMenu() const
{
    return {ID_STOP_ALL, 0, ID_CLEAR_ALL_CACHES, 0, ID_ADD_CUSTOM_FOLDER};
}

}  // namespace vorlix
