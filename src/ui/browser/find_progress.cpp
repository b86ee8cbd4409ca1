/*
 * Sums progress over the applications and lists of the node shown, then turns the sums into the
 * Results and Application pane texts. GatherProgress chooses which applications and lists count,
 * by node kind. AddApplication marks the node opened and adds walk counts for scanning
 * applications, and AddList adds list sizes and, where the category has extract threads, detail
 * counts. ResultsText picks one message by priority: scanning, then making details, then the found
 * count.
 */
#include "ui/browser/find_progress.h"

#include <QLocale>
#include <algorithm>

#include "core/extract/extract_workers.h"
#include "ui/browser/file_view.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/browser/scan_view.h"

namespace vorlix {

namespace {

void AddList(const CFilterTreeNode* category, FIND_PROGRESS& progress)
{
    // A missing category slot, or a list not made yet, adds nothing.
    const auto* files = category ? static_cast<const CFileView*>(category->m_pView) : nullptr;
    if (!files)
        return;
    progress.m_nFound += files->count();
    // Only categories with extract threads count toward details, so a list without them never
    // leads to "Making details".
    if (ExtractThreadCount(files->Category()) > 0) {
        progress.m_nDetailed += files->count();
        progress.m_nPending += files->WaitingCount();
        progress.m_bMaking = progress.m_bMaking || files->IsExtractBusy();
    }
}

void AddApplication(const CFilterTreeNode& app, const CFilterTreeNode* onlyCategory, FIND_PROGRESS& progress)
{
    const auto* scan = static_cast<const CScanView*>(app.m_pView);
    if (!scan)
        return;
    progress.m_bOpened = true;
    // Seen files count only while the walk runs; a finished scan adds its items through the lists
    // alone.
    if (app.m_nScanState == SCANSTATE_SCANNING) {
        progress.m_bScanning = true;
        progress.m_nSeen += scan->FilesSeen();
    }
    for (const CFilterTreeNode* category : app.m_categories)
        if (!onlyCategory || category == onlyCategory)
            AddList(category, progress);
}

QString Count(int64_t value)
{
    // Numbers are grouped by the current locale.
    return QLocale().toString(static_cast<qlonglong>(value));
}

}  // namespace

FIND_PROGRESS GatherProgress(const CFilterTreeNode& node, const std::vector<CFilterTreeNode*>& apps)
{
    FIND_PROGRESS progress;
    switch (node.m_nKind) {
    case NODE_ROOT:
        for (const CFilterTreeNode* app : apps)
            AddApplication(*app, nullptr, progress);
        break;
    case NODE_APPLICATION:
        AddApplication(node, nullptr, progress);
        break;
    default:
        // A category counts its parent's walk but only its own list.
        if (node.m_pParent)
            AddApplication(*node.m_pParent, &node, progress);
        break;
    }
    return progress;
}

QString ResultsText(const FIND_PROGRESS& progress)
{
    // Scanning wins over making details, which wins over the found count.
    if (progress.m_bScanning)
        return QStringLiteral("Scanning: %1 files, %2 found").arg(Count(progress.m_nSeen), Count(progress.m_nFound));
    if (progress.m_bMaking && progress.m_nPending > 0) {
        // For example, 120 detailed with 30 pending shows "90 of 120"; the clamp keeps done from
        // going below zero.
        const int64_t done = std::max<int64_t>(0, progress.m_nDetailed - progress.m_nPending);
        return QStringLiteral("Making details: %1 of %2").arg(Count(done), Count(progress.m_nDetailed));
    }
    // An unopened node, such as one before any scan pane exists, leaves the pane empty.
    if (!progress.m_bOpened)
        return QString();
    return progress.m_nFound == 1 ? QStringLiteral("1 file found")
                                  : QStringLiteral("%1 files found").arg(Count(progress.m_nFound));
}

QStringList UsualResultsTexts()
{
    // Large sample counts give the widest texts that pane 2 is sized for. A pending count of 1 is
    // the least that takes the making branch.
    FIND_PROGRESS scanning;
    scanning.m_bOpened = scanning.m_bScanning = true;
    scanning.m_nSeen = 999999;
    scanning.m_nFound = 99999;
    FIND_PROGRESS making;
    making.m_bOpened = making.m_bMaking = true;
    making.m_nDetailed = 99999;
    making.m_nPending = 1;
    return {ResultsText(scanning), ResultsText(making)};
}

QString ApplicationText(const CFilterTreeNode& node, int appCount)
{
    switch (node.m_nKind) {
    case NODE_ROOT:
        // The root's text counts the applications passed in; other nodes show their application's
        // name.
        return appCount == 1 ? QStringLiteral("1 application")
                             : QStringLiteral("%1 applications").arg(Count(appCount));
    case NODE_APPLICATION:
        return node.m_strName;
    default:
        return node.m_pParent ? node.m_pParent->m_strName : QString();
    }
}

}  // namespace vorlix
