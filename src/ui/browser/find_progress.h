// What the status bar's Results and Application panes say about the node
// shown: how far its scan has come, how many details are still being made,
// or what was found.
#pragma once

#include <QStringList>
#include <cstdint>
#include <vector>

namespace vorlix {

struct CFilterTreeNode;

// Counts over a node's applications and lists, read on the UI thread.
struct FIND_PROGRESS {
    bool m_bOpened = false;   // some application of the node was scanned
    bool m_bScanning = false; // a walk is running
    bool m_bMaking = false;   // a list's threads are making details
    int64_t m_nSeen = 0;      // files the running walks looked at
    int64_t m_nFound = 0;     // items in the node's lists
    int64_t m_nDetailed = 0;  // items of lists that make details
    int64_t m_nPending = 0;   // of those, still waiting or being made
};

// The root covers every application, an application its four lists, a
// category its own list (and its application's walk).
FIND_PROGRESS GatherProgress(const CFilterTreeNode& node, const std::vector<CFilterTreeNode*>& apps);
QString ResultsText(const FIND_PROGRESS& progress);
// The widest texts the Results pane usually shows.
QStringList UsualResultsTexts();
QString ApplicationText(const CFilterTreeNode& node, int appCount);

}  // namespace vorlix
