// The browser window: top bar, filter panel, status bar and the stack of
// panes, one per tree node, created when the node is first selected.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/framework/command_router.h"

namespace vorlix {

class CAppView;
class CCacheApp;
class CFilterPanel;
class CFindBar;
class CFindStatusBar;
class CFileView;
class CFindView;
struct CFilterTreeNode;

class CFindFrame : public QWidget, public ICommandTarget {
    Q_OBJECT
public:
    // Takes the present applications of the catalog.
    CFindFrame(QWidget* parent, std::vector<std::unique_ptr<CCacheApp>> apps);
    ~CFindFrame() override;

    // Shows the pane of a node, creating it first when needed. 0, or -1.
    int ShowNode(CFilterTreeNode* node);
    // Stops every scan (the window is closing); asks nothing.
    void CloseScans();

    // Thumbnail boxes of the grid and of the report list, kept within what
    // the settings accept. Every open list follows; a new grid size makes the
    // thumbnails anew at that size. With a width alone the box is 4:3.
    void SetLargeThumbnailSize(int width, int height);
    void SetSmallThumbnailSize(int width, int height);
    void SetLargeThumbnailSize(int width);
    void SetSmallThumbnailSize(int width);
    // The file lists created so far, of every application.
    std::vector<CFileView*> FileViews() const;
    // After a Clear: every list drops the files that are gone, and the tiles
    // and the tree count again.
    void RemoveVanishedFiles();

    // Tells the user what failed and why: a warning box titled by the
    // command, or m_reportFailure when set (tests).
    void ReportFailure(const QString& title, const QString& text);
    std::function<void(const QString& title, const QString& text)> m_reportFailure;
    // The application commands, with a message when they fail.
    void OpenCacheFolders(CCacheApp& app);
    void RunApplication(CCacheApp& app);

    // Commands nobody on the frame's route handles go to these, in order.
    void SetOuterTargets(std::vector<ICommandTarget*> targets) { m_outerTargets = std::move(targets); }

    CCommandRouter* Router() { return &m_router; }
    CFilterPanel* Panel() const { return m_pPanel; }
    CFindStatusBar* StatusBar() const { return m_pStatusBar; }
    CFindBar* Bar() const { return m_pBar; }
    CAppView* AppView() const { return m_pAppView; }
    CFindView* ActiveView() const { return m_pActiveView; }

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& cmdUI) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    CFindView* CreateView(CFilterTreeNode* node);
    void RecalcLayout();
    // The Results and Application panes, for the node shown.
    void UpdateProgress();

    CCommandRouter m_router;
    CFindBar* m_pBar;
    CFindStatusBar* m_pStatusBar;
    CFilterPanel* m_pPanel;
    CAppView* m_pAppView = nullptr;
    int m_nViewCount = 0;
    CFindView* m_pActiveView = nullptr;
    std::vector<ICommandTarget*> m_outerTargets;
    QTimer m_infoTimer;
};

}  // namespace vorlix
