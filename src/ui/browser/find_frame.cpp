/*
 * Builds the browser window from a top bar, a status bar and a filter panel, and creates one pane
 * per tree node lazily, when ShowNode first selects it. Commands travel along a route the router
 * asks for on demand: the active pane, then the frame, then any outer targets. A 100 ms timer
 * refreshes the active pane's information and the status bar's Results and Application panes from
 * GatherProgress. The layout is fixed: the bar on top, the status bar at the bottom, the panel on
 * the left at a set width, and every pane at the same rectangle beside it, with only the active
 * one shown.
 */
#include "ui/browser/find_frame.h"

#include <QAbstractScrollArea>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QShortcut>
#include <QStatusTipEvent>
#include <algorithm>

#include "core/model/found_file.h"
#include "core/sources/cache_app.h"
#include "ui/browser/app_view.h"
#include "ui/browser/file_columns.h"
#include "ui/browser/file_view.h"
#include "ui/browser/filter_panel.h"
#include "ui/browser/filter_tree.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/browser/find_bar.h"
#include "ui/browser/find_progress.h"
#include "ui/browser/find_status_bar.h"
#include "ui/browser/scan_view.h"
#include "ui/common/app_settings.h"
#include "ui/framework/command_ids.h"

namespace vorlix {

namespace {
constexpr int BAR_HEIGHT = 48;
constexpr int STATUS_HEIGHT = 20;
constexpr int PANEL_WIDTH = 200;
constexpr int INFO_UPDATE_MS = 100;

// Within what the settings accept.
SIZE32 ThumbnailBox(int width, int height)
{
    // Width is held to 40 through 400 and height to 30 through 300, so for example 500 x 20
    // becomes 400 x 30.
    return {std::clamp(width, 40, 400), std::clamp(height, 30, 300)};
}
}  // namespace

CFindFrame::CFindFrame(QWidget* parent, std::vector<std::unique_ptr<CCacheApp>> apps) : QWidget(parent)
{
    m_pBar = new CFindBar(this, &m_router);
    m_pStatusBar = new CFindStatusBar(this);
    m_pPanel = new CFilterPanel(this, std::move(apps));
    // Accelerators of the browser window.
    for (int id : {ID_SELECT_ALL, ID_PLAY, ID_SAVE, ID_REMOVE_ITEM, ID_DELETE_FILE, ID_RESCAN}) {
        // Adding the router's action to the frame with this context makes its shortcut fire only
        // while focus is inside this window or its children.
        QAction* action = m_router.Action(id);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
    // The fixed panes are as wide as their usual texts.
    m_pStatusBar->FitPane(1, {InformationText(*WidestUsualRecord())});
    m_pStatusBar->FitPane(2, UsualResultsTexts());
    QStringList names;
    for (const CFilterTreeNode* node : m_pPanel->ApplicationNodes())
        names << node->m_strName;
    m_pStatusBar->FitPane(3, names);
    // Shift+F10 asks the focused pane or the tree for its menu, as the Menu key does.
    auto* menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    menuKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(menuKey, &QShortcut::activated, this, [this]() {
        QWidget* focus = QApplication::focusWidget();
        // Focus outside this frame is ignored, so the shortcut never opens a menu for another
        // window's widget.
        if (!focus || !isAncestorOf(focus))
            return;
        // Scroll areas take context menu events on their viewport, so the request goes there
        // rather than to the area's frame.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(focus))
            focus = area->viewport();
        // A keyboard-reason event at (1,1), with the matching global point, lets the receiver
        // place its menu near its own corner.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(1, 1), focus->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(focus, &request);
    });
    // The two views are one choice.
    auto* viewStyle = new QActionGroup(this);
    // Grouping the two actions makes checking one view style uncheck the other.
    viewStyle->addAction(m_router.Action(ID_GRID_VIEW));
    viewStyle->addAction(m_router.Action(ID_LIST_VIEW));
    // Each tick refreshes the active pane's information and then the Results and Application
    // panes. UpdateProgress returns early while no pane is active.
    connect(&m_infoTimer, &QTimer::timeout, this, [this]() {
        if (m_pActiveView)
            m_pActiveView->UpdateInformation();
        UpdateProgress();
    });
    m_infoTimer.start(INFO_UPDATE_MS);
    // The route is rebuilt on each request, so it follows the current active pane and outer
    // targets. m_pActiveView comes first and is null until the first successful ShowNode.
    m_router.SetRoute([this]() {
        std::vector<ICommandTarget*> route{m_pActiveView, this};
        route.insert(route.end(), m_outerTargets.begin(), m_outerTargets.end());
        return route;
    });
    // The application list shows once the window is up.
    QMetaObject::invokeMethod(this, [this]() {
        m_pPanel->SelectNode(m_pPanel->RootNode());
    }, Qt::QueuedConnection);
}

CFindFrame::~CFindFrame()
{
    CloseScans();
}

void CFindFrame::CloseScans()
{
    // Only applications that already have a pane have a scan to stop. An application's pane is a
    // CScanView, as CreateView makes it.
    for (CFilterTreeNode* app : m_pPanel->ApplicationNodes())
        if (app->m_pView)
            static_cast<CScanView*>(app->m_pView)->StopScan(SCAN_CLOSE);
}

CFindView* CFindFrame::CreateView(CFilterTreeNode* node)
{
    // The root gets the application overview, kept in m_pAppView for the all-application commands.
    // An application gets its scan pane, and any other node gets a file list.
    CFindView* view = nullptr;
    switch (node->m_nKind) {
    case NODE_ROOT:
        view = m_pAppView = new CAppView(this, node);
        break;
    case NODE_APPLICATION:
        view = new CScanView(this, node);
        break;
    default:
        view = new CFileView(this, node);
        break;
    }
    // Panes start hidden; ShowNode decides which one shows.
    view->hide();
    // Names count up from 0xE900 in creation order, so the third pane made is named view59650.
    view->setObjectName(QStringLiteral("view%1").arg(0xE900 + m_nViewCount));
    // The link is made before OnInitialUpdate, so that setup already sees the node pointing to its
    // pane.
    node->m_pView = view;
    view->OnInitialUpdate();
    ++m_nViewCount;
    return view;
}

int CFindFrame::ShowNode(CFilterTreeNode* node)
{
    if (m_pActiveView)
        m_pActiveView->hide();
    if (!node->m_pView) {
        // A category's application is its parent; any other node stands for itself.
        CFilterTreeNode* app = node->m_nKind == NODE_CATEGORY ? node->m_pParent : node;
        if (node->m_nKind == NODE_ROOT) {
            CreateView(node);
        } else {
            // An application's panes come together, and its scan starts.
            if (!app->m_pView)
                CreateView(app);
            for (CFilterTreeNode* category : app->m_categories)
                if (category && !category->m_pView)
                    CreateView(category);
            // The rescan arrives as a WM_COMMAND message, which CFindView::OnMessage passes to
            // RunCommand on the scan pane.
            PostMessage(app->m_pView, WM_COMMAND, ID_RESCAN);
        }
        // -1 when no pane came to exist for the node, for example a category missing from its
        // parent's list. The old pane has already been hidden by then.
        if (!node->m_pView)
            return -1;
        // New panes get their geometry only from RecalcLayout.
        RecalcLayout();
    }
    m_pActiveView = node->m_pView;
    m_pActiveView->show();
    m_pActiveView->OnActivateView();
    // UpdateAll runs after the switch, so command states follow the new first target on the route.
    m_router.UpdateAll();
    return 0;
}

void CFindFrame::RecalcLayout()
{
    const int width = this->width();
    const int height = this->height();
    // The status bar is always placed at the bottom, but the body leaves room for it only while it
    // is visible.
    const int statusHeight = m_pStatusBar->isHidden() ? 0 : STATUS_HEIGHT;
    m_pBar->setGeometry(0, 0, width, BAR_HEIGHT);
    m_pStatusBar->setGeometry(0, height - STATUS_HEIGHT, width, STATUS_HEIGHT);
    const QRect body(0, BAR_HEIGHT, width, std::max(0, height - BAR_HEIGHT - statusHeight));
    m_pPanel->setGeometry(body.left(), body.top(), PANEL_WIDTH, body.height());
    // Every pane child gets the same rectangle right of the panel. Hidden panes keep it, so
    // showing one needs no new layout.
    for (QObject* child : children())
        if (auto* view = qobject_cast<CFindView*>(child))
            view->setGeometry(PANEL_WIDTH, body.top(), std::max(0, width - PANEL_WIDTH), body.height());
}

void CFindFrame::UpdateProgress()
{
    const CFilterTreeNode* node = m_pActiveView ? m_pActiveView->Node() : nullptr;
    if (!node)
        return;
    const std::vector<CFilterTreeNode*> apps = m_pPanel->ApplicationNodes();
    // Pane 2 gets the results text and pane 3 the application text, both for the node of the
    // active pane.
    m_pStatusBar->SetPaneText(2, ResultsText(GatherProgress(*node, apps)));
    m_pStatusBar->SetPaneText(3, ApplicationText(*node, static_cast<int>(apps.size())));
}

void CFindFrame::resizeEvent(QResizeEvent*)
{
    RecalcLayout();
}

bool CFindFrame::event(QEvent* event)
{
    // Pane 0 shows the status prompt of whatever is under the mouse, else "Ready".
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        // An empty tip restores the idle text.
        m_pStatusBar->SetPaneText(0, tip.isEmpty() ? QLatin1String(kIdleMessage) : tip);
        return true;
    }
    return QWidget::event(event);
}

std::vector<CFileView*> CFindFrame::FileViews() const
{
    std::vector<CFileView*> views;
    // Panes are collected application by application, then category by category. Only categories
    // whose pane exists are included.
    for (CFilterTreeNode* app : m_pPanel->ApplicationNodes())
        for (CFilterTreeNode* category : app->m_categories)
            if (category && category->m_pView)
                views.push_back(static_cast<CFileView*>(category->m_pView));
    return views;
}

void CFindFrame::RemoveVanishedFiles()
{
    // Lists drop their vanished files first, so the scan panes' redraw that follows sees only what
    // is left.
    for (CFileView* files : FileViews())
        files->RemoveVanishedFiles();  // the tree's counts follow
    for (CFilterTreeNode* app : m_pPanel->ApplicationNodes())
        if (app->m_pView)
            static_cast<CScanView*>(app->m_pView)->RedrawCategory(0);
}

void CFindFrame::SetLargeThumbnailSize(int width, int height)
{
    SIZE32& size = AppSettings().m_sizeThumbnailL;
    const SIZE32 wanted = ThumbnailBox(width, height);
    // When the clamped size equals the stored one, nothing is applied or remade.
    if (size.cx == wanted.cx && size.cy == wanted.cy)
        return;
    size = wanted;
    for (CFileView* files : FileViews()) {
        // Each list applies the new boxes first, then makes its thumbnails again at the new size.
        files->ApplyThumbnailSizes();
        files->RemakeThumbnails();
    }
}

void CFindFrame::SetSmallThumbnailSize(int width, int height)
{
    // The small size is stored without an equality check, and it remakes no thumbnails; the lists
    // only apply the new box.
    AppSettings().m_sizeThumbnailS = ThumbnailBox(width, height);
    for (CFileView* files : FileViews())
        files->ApplyThumbnailSizes();
}

void CFindFrame::SetLargeThumbnailSize(int width)
{
    // The height is integer three quarters of the width before clamping, so 160 gives 120 and 101
    // gives 75.
    SetLargeThumbnailSize(width, width * 3 / 4);
}

void CFindFrame::SetSmallThumbnailSize(int width)
{
    SetSmallThumbnailSize(width, width * 3 / 4);
}

void CFindFrame::ReportFailure(const QString& title, const QString& text)
{
    // A set m_reportFailure replaces the warning box entirely.
    if (m_reportFailure)
        m_reportFailure(title, text);
    else
        ReportFailures(this, title, text);
}

void CFindFrame::OpenCacheFolders(CCacheApp& app)
{
    std::string why;
    // A nonzero return means failure, with the reason written into why.
    if (app.OpenCacheFolders(&why) != 0)
        ReportFailure(QStringLiteral("Open Cache Folder"),
                      QStringLiteral("Could not open the cache folders of %1:\n%2")
                          .arg(QString::fromStdString(app.m_strName), QString::fromStdString(why)));
}

void CFindFrame::RunApplication(CCacheApp& app)
{
    std::string why;
    if (app.RunApplication(&why) != 0)
        ReportFailure(QStringLiteral("Run Application"),
                      QStringLiteral("Could not run %1:\n%2").arg(QString::fromStdString(app.m_strName),
                                                                 QString::fromStdString(why)));
}

bool CFindFrame::OnCommand(int id)
{
    switch (id) {
    case ID_STOP_ALL:
    case ID_CLEAR_ALL_CACHES:
        // Stop All and Clear All Caches belong to the application overview, and they report false
        // until the root's pane exists.
        return m_pAppView && m_pAppView->OnCommand(id);
    case ID_VIEW_STATUS_BAR:
        // RecalcLayout gives a hidden status bar's height back to the body.
        m_pStatusBar->setVisible(!m_pStatusBar->isVisible());
        RecalcLayout();
        return true;
    case ID_OPTIONS_MENU:
    // The Options and Help menu commands are claimed here as handled, with no work done.
    case ID_HELP_MENU:
        return true;
    }
    return false;
}

bool CFindFrame::OnUpdateCommand(CCmdUI& cmdUI)
{
    switch (cmdUI.m_nID) {
    case ID_STOP_ALL:
    case ID_CLEAR_ALL_CACHES:
        return m_pAppView && m_pAppView->OnUpdateCommand(cmdUI);
    case ID_VIEW_STATUS_BAR:
        cmdUI.Enable(true);
        // The check mark follows whether the status bar is shown.
        cmdUI.SetCheck(!m_pStatusBar->isHidden());
        return true;
    case ID_OPTIONS_MENU:
    case ID_HELP_MENU:
        cmdUI.Enable(true);
        return true;
    }
    return false;
}

}  // namespace vorlix
