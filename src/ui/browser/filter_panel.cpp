/*
 * Builds and runs the browser's left panel: a tree with a root, one node per cache application and
 * four category nodes under each, plus the Find check boxes and the size and time lists. Each tree
 * item stores a raw pointer to its CFilterTreeNode, which m_nodes owns, and NodeOf and ItemOf map
 * between the two, while m_apps owns the applications. Selecting an item makes the frame show that
 * node, and the context menu sends commands to the frame, the application list view or the
 * application's own view. FillScanFilter turns the controls into a CScanFilter, and a 200 ms timer
 * advances the spinner of each application that is scanning.
 */
#include "ui/browser/filter_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTreeWidget>
#include <ctime>

#include "ui/common/app_settings.h"
#include "core/sources/cache_app.h"
#include "core/sources/cache_apps.h"
#include "ui/browser/app_icons.h"
#include "ui/browser/app_view.h"
#include "ui/browser/file_view.h"
#include "ui/browser/filter_choices.h"
#include "ui/browser/filter_tree.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/browser/find_frame.h"
#include "ui/browser/scan_view.h"
#include "ui/framework/command_ids.h"
#include "ui/framework/command_table.h"

namespace vorlix {

namespace {

// Spinner frames run from 0 to 12; at one step per 200 ms tick, a full turn takes 2.6 s.
constexpr int SPINNER_FRAMES = 13;
constexpr int TIMER_SPINNER_MS = 200;
const QColor kPanelColor(248, 248, 248);
// Indexed by category minus one, which matches m_nCategory 1 to 4 and the order of the Find boxes
// and the filter bits.
const char* const kCategoryNames[4] = {"Image", "Video", "Audio", "Flash"};
const char* const kFindTexts[4] = {"Find image", "Find video", "Find audio", "Find flash"};

}  // namespace

CFilterPanel::CFilterPanel(CFindFrame* frame, std::vector<std::unique_ptr<CCacheApp>> apps)
    : QWidget(frame), m_pFrame(frame), m_apps(std::move(apps))
{
    // The stored indices are read here, and the destructor writes them back.
    const CAppSettings& settings = AppSettings();
    m_nTimeIndex = settings.m_nPeriod;
    m_nSizeIndex = settings.m_nMinSize;

    m_pTree = new CFilterTree(this);
    // Box i shows and stores bit i of the saved filters: Image is bit 0, Video bit 1, Audio bit 2
    // and Flash bit 3, so a stored 5 checks Image and Audio.
    for (int i = 0; i < 4; ++i) {
        m_findBoxes[i] = new QCheckBox(QString::fromLatin1(kFindTexts[i]), this);
        m_findBoxes[i]->setChecked(settings.m_dwFilters & (1 << i));
        m_findBoxes[i]->adjustSize();
    }
    m_pSizeLabel = new QLabel(QStringLiteral("Scan files larger than:"), this);
    m_pTimeLabel = new QLabel(QStringLiteral("Scan cache in time range:"), this);
    m_pSizeLabel->adjustSize();
    m_pTimeLabel->adjustSize();
    m_pSizeList = new QComboBox(this);
    m_pTimeList = new QComboBox(this);
    // The list rows are in the same order as the choice tables, so a row index is the value that
    // MinSizeOfChoice and TimeFromOfChoice take.
    for (const char* text : kSizeChoices)
        m_pSizeList->addItem(QString::fromLatin1(text));
    for (const char* text : kTimeChoices)
        m_pTimeList->addItem(QString::fromLatin1(text));
    m_pSizeList->setCurrentIndex(m_nSizeIndex);
    m_pTimeList->setCurrentIndex(m_nTimeIndex);
    m_pSizeList->setToolTip(QStringLiteral("Larger = scan faster\nSmaller = scan slower"));

    BuildTree();
    // When the current item changes, by mouse, by keyboard or through SelectNode, the frame is
    // asked to show that item's node; items without a node pointer are ignored.
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (CFilterTreeNode* node = NodeOf(current))
            m_pFrame->ShowNode(node);
    });
    m_pTree->SetContextMenuHandler([this](const QPoint& pos, bool fromKeyboard) {
        OnTreeContextMenu(pos, fromKeyboard);
    });
    // The timer runs for the panel's whole life, but its ticks only repaint applications that are
    // scanning.
    connect(&m_timer, &QTimer::timeout, this, &CFilterPanel::OnTimer);
    m_timer.start(TIMER_SPINNER_MS);
}

CFilterPanel::~CFilterPanel()
{
    // m_nTimeIndex and m_nSizeIndex change only in FillScanFilter, so the values saved are the
    // choices of the last scan, or the loaded ones if no scan ran.
    AppSettings().m_nPeriod = m_nTimeIndex;
    AppSettings().m_nMinSize = m_nSizeIndex;
}

void CFilterPanel::BuildTree()
{
    // The root node keeps the default NODE_ROOT kind. m_pRoot must be set before
    // AddApplicationNodes runs, because it looks up the root's item to hang applications under.
    m_nodes.push_back(std::make_unique<CFilterTreeNode>());
    m_pRoot = m_nodes.back().get();
    m_pRoot->m_strName = QStringLiteral("Applications");
    auto* rootItem = new QTreeWidgetItem(m_pTree, QStringList(m_pRoot->m_strName));
    rootItem->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(m_pRoot)));
    for (const auto& app : m_apps)
        AddApplicationNodes(app.get());
    // Custom folders from the settings come after the catalog applications; each one goes through
    // AddApplication, so m_apps owns it.
    for (const QString& folder : AppSettings().m_customFolders)
        AddApplication(std::make_unique<CCustomFolderApp>(folder.toStdString()));
    rootItem->setExpanded(true);
}

CFilterTreeNode* CFilterPanel::AddApplicationNodes(CCacheApp* app)
{
    // Each node goes into m_nodes, which owns it, and its item gets the node's address under
    // Qt::UserRole so that NodeOf can recover it.
    auto makeNode = [this](int32_t kind, const QString& name, QTreeWidgetItem* parent) {
        m_nodes.push_back(std::make_unique<CFilterTreeNode>());
        CFilterTreeNode* node = m_nodes.back().get();
        node->m_nKind = kind;
        node->m_strName = name;
        auto* item = new QTreeWidgetItem(parent, QStringList(name));
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(node)));
        return std::pair{node, item};
    };
    // ItemOf searches the whole tree, so each application added costs one walk over all the items.
    auto [appNode, appItem] = makeNode(NODE_APPLICATION, QString::fromStdString(app->m_strName), ItemOf(m_pRoot));
    appNode->m_pApp = app;
    appNode->m_iconSmall = AppIcon(*app, 16);
    appNode->m_iconLarge = AppIcon(*app, 64);
    // Category i gets m_nCategory i + 1 and is stored in m_categories[i]; its m_pParent lets the
    // context menu and RemoveApplication reach the application.
    for (int i = 0; i < 4; ++i) {
        CFilterTreeNode* category = makeNode(NODE_CATEGORY, QString::fromLatin1(kCategoryNames[i]), appItem).first;
        category->m_pParent = appNode;
        category->m_nCategory = i + 1;
        appNode->m_categories[i] = category;
    }
    appItem->setExpanded(true);
    return appNode;
}

CFilterTreeNode* CFilterPanel::AddApplication(std::unique_ptr<CCacheApp> app)
{
    // Ownership moves into m_apps before the nodes are built, so appNode->m_pApp points into
    // storage that lives until RemoveApplication.
    m_apps.push_back(std::move(app));
    return AddApplicationNodes(m_apps.back().get());
}

void CFilterPanel::RemoveApplication(CFilterTreeNode* appNode)
{
    // Off its panes first, onto the application list.
    const CFilterTreeNode* current = NodeOf(m_pTree->currentItem());
    // The selection moves to the root first, so the frame switches away before the views it would
    // show are deleted.
    if (current == appNode || (current && current->m_pParent == appNode))
        SelectNode(m_pRoot);
    if (appNode->m_pView)
        static_cast<CScanView*>(appNode->m_pView)->StopScan(SCAN_CLOSE);
    // The category views are deleted before the application's own view, which was stopped with
    // SCAN_CLOSE just above.
    for (CFilterTreeNode* category : appNode->m_categories)
        delete category->m_pView;  // ends the list's extraction
    delete appNode->m_pView;
    // Deleting a tree item also deletes its child items. This must happen before the nodes are
    // erased, while ItemOf can still find the item by its node pointer.
    delete ItemOf(appNode);  // with the categories' items
    const CCacheApp* app = appNode->m_pApp;
    // Erases the application node and its four category nodes, found through m_pParent; only after
    // this is the application itself dropped from m_apps.
    std::erase_if(m_nodes, [appNode](const std::unique_ptr<CFilterTreeNode>& node) {
        return node.get() == appNode || node->m_pParent == appNode;
    });
    std::erase_if(m_apps, [app](const std::unique_ptr<CCacheApp>& entry) { return entry.get() == app; });
}

std::vector<CFilterTreeNode*> CFilterPanel::ApplicationNodes() const
{
    std::vector<CFilterTreeNode*> apps;
    // The order follows m_nodes, which is the order in which applications were added.
    for (const auto& node : m_nodes)
        if (node->m_nKind == NODE_APPLICATION)
            apps.push_back(node.get());
    return apps;
}

CFilterTreeNode* CFilterPanel::NodeOf(QTreeWidgetItem* item) const
{
    // The result is valid only while the node the item points at is still in m_nodes.
    return item ? static_cast<CFilterTreeNode*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

QTreeWidgetItem* CFilterPanel::ItemOf(const CFilterTreeNode* node) const
{
    // A linear walk over every item. It returns nullptr when the node has no item, which
    // SelectNode and RefreshNode treat as nothing to do.
    for (QTreeWidgetItemIterator it(m_pTree); *it; ++it)
        if (NodeOf(*it) == node)
            return *it;
    return nullptr;
}

CScanFilter CFilterPanel::FillScanFilter()
{
    m_nTimeIndex = m_pTimeList->currentIndex();
    m_nSizeIndex = m_pSizeList->currentIndex();
    CScanFilter filter;
    filter.m_dwCategories = 0xFFFF;
    filter.m_nMinSize = 0;
    // The current time in seconds is the base for the relative choices; for example, index 2 at
    // now = 100000 gives 100000 - 14400 = 85600.
    TimeFromOfChoice(m_nTimeIndex, static_cast<int64_t>(std::time(nullptr)), filter.m_timeFrom);
    filter.m_nMinSize = MinSizeOfChoice(m_nSizeIndex);
    filter.m_dwCategories = 0;
    // Uses the same bit layout the constructor reads: Video and Flash checked gives 2 | 8 = 10.
    for (int i = 0; i < 4; ++i)
        if (m_findBoxes[i]->isChecked())
            filter.m_dwCategories |= 1u << i;
    AppSettings().m_dwFilters = static_cast<int32_t>(filter.m_dwCategories);
    filter.m_bModernFormats = AppSettings().m_bModernFormats != 0;
    return filter;
}

void CFilterPanel::SelectNode(CFilterTreeNode* node)
{
    if (QTreeWidgetItem* item = ItemOf(node))
        m_pTree->setCurrentItem(item);
}

void CFilterPanel::SetScanState(CFilterTreeNode* appNode, int32_t state)
{
    // Entering the scanning state restarts the spinner at its first frame; other states leave the
    // frame as it was.
    appNode->m_nScanState = state;
    if (state == SCANSTATE_SCANNING)
        appNode->m_nSpinFrame = 0;
    RefreshNode(appNode);
}

void CFilterPanel::RefreshNode(CFilterTreeNode* node)
{
    // Repaints only the item's rectangle in the viewport, not the whole tree.
    if (QTreeWidgetItem* item = ItemOf(node))
        m_pTree->viewport()->update(m_pTree->visualItemRect(item));
}

void CFilterPanel::PostToApplicationView(CFilterTreeNode* node, int command)
{
    // Only application nodes with a view receive the command; a null node, a category or an
    // application without a view is ignored.
    if (node && node->m_nKind == NODE_APPLICATION && node->m_pView)
        PostMessage(node->m_pView, WM_COMMAND, static_cast<WPARAM>(command));
}

void CFilterPanel::OnTimer()
{
    for (CFilterTreeNode* app : ApplicationNodes()) {
        if (app->m_pView && app->m_nScanState == SCANSTATE_SCANNING) {
            // Wraps at the frame count, so frame 12 is followed by frame 0.
            app->m_nSpinFrame = (app->m_nSpinFrame + 1) % SPINNER_FRAMES;
            RefreshNode(app);
        }
    }
}

void CFilterPanel::OnTreeContextMenu(const QPoint& pos, bool fromKeyboard)
{
    QTreeWidgetItem* item = m_pTree->itemAt(pos);
    QPoint where = pos;
    // A keyboard request ignores pos and uses the current item instead.
    if (fromKeyboard) {
        // Beside the selected item's text, or just inside the tree.
        item = m_pTree->currentItem();
        const QRect rect = item ? m_pTree->visualItemRect(item) : QRect();
        where = QPoint(rect.left() + CFilterTree::TextOffset(item), rect.center().y());
        // Falls back to the viewport's top-left corner when there is no current item or that item
        // is scrolled out of sight.
        if (!item || !m_pTree->viewport()->rect().contains(where))
            where = QPoint(1, 1);
    }
    QMenu menu(this);
    FillTreeMenu(menu, item);
    // exec blocks until the menu closes; the actions' lambdas run from their triggered signals.
    menu.exec(m_pTree->viewport()->mapToGlobal(where));
}

void CFilterPanel::FillTreeMenu(QMenu& menu, QTreeWidgetItem* item)
{
    CFilterTreeNode* node = NodeOf(item);
    // A category's commands act on its application; for the root or for empty space, node is used
    // unchanged.
    CFilterTreeNode* app = node && node->m_nKind == NODE_CATEGORY ? node->m_pParent : node;
    CAppView* appView = m_pFrame->AppView();
    const bool anyScanning = appView && appView->AnyScanning();

    auto add = [&](int id, bool enabled, auto run) {
        QAction* action = menu.addAction(QString::fromUtf8(FindCommandText(id)->m_pszText));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, run);
        return action;
    };
    auto postToAppList = [this](int id) {
        return [this, id]() {
            if (CAppView* view = m_pFrame->AppView())
                PostMessage(view, WM_COMMAND, static_cast<WPARAM>(id));
        };
    };
    // Empty space and the root offer only the commands that cover all applications.
    if (!node || node->m_nKind == NODE_ROOT) {
        add(ID_STOP_ALL, anyScanning, postToAppList(ID_STOP_ALL));
        menu.addSeparator();
        add(ID_CLEAR_ALL_CACHES, true, postToAppList(ID_CLEAR_ALL_CACHES));
    } else {
        // The flags disable clearing, opening folders and running the application; with no
        // application, all three stay enabled.
        const uint32_t flags = app->m_pApp ? app->m_pApp->m_dwFlags : 0;
        // Open appears, as the bold default, only for an item other than the current one. It just
        // makes that item current, and the currentItemChanged handler then shows it.
        if (item != m_pTree->currentItem()) {
            const int open = node->m_nKind == NODE_APPLICATION ? ID_OPEN_CACHE : ID_OPEN;
            menu.setDefaultAction(add(open, true, [this, item]() { m_pTree->setCurrentItem(item); }));
        }
        auto toScanView = [this, app](int id) { return [this, app, id]() { PostToApplicationView(app, id); }; };
        // Rescan needs at least one earlier scan, and Stop is enabled only while this application
        // is scanning.
        add(ID_RESCAN, app->m_nScanState != SCANSTATE_NEVER, toScanView(ID_RESCAN));
        add(ID_STOP, app->m_nScanState == SCANSTATE_SCANNING, toScanView(ID_STOP));
        add(ID_STOP_ALL, anyScanning, postToAppList(ID_STOP_ALL));
        menu.addSeparator();
        add(ID_CLEAR_CACHE, !(flags & APP_NO_CLEAR), [this, app]() {
            if (CAppView* view = m_pFrame->AppView())
                view->ClearCache(app);
        });
        add(ID_CLEAR_ALL_CACHES, true, postToAppList(ID_CLEAR_ALL_CACHES));
        add(ID_OPEN_CACHE_FOLDER, !(flags & APP_NO_OPEN_FOLDERS), [this, app]() { m_pFrame->OpenCacheFolders(*app->m_pApp); });
        menu.addSeparator();
        add(ID_RUN_APPLICATION, !(flags & APP_NO_EXECUTABLE), [this, app]() { m_pFrame->RunApplication(*app->m_pApp); });
    }
}

void CFilterPanel::resizeEvent(QResizeEvent*)
{
    // The layout runs from the bottom up: the time list sits 8 px above the bottom edge with its
    // label 2 px above it, the size list 8 px above that with its label 2 px above it, then come
    // the two rows of boxes, and the tree takes whatever is left at the top.
    const int width = this->width();
    const int height = this->height();
    if (width <= 0 || height <= 0)
        return;
    // The lists span the panel's width less a 12 px margin on each side.
    const int listWidth = width - 24;
    const int timeBottom = height - 8;
    // For example, a height of 600 and a list hint of 22 put the time list at y 570.
    m_pTimeList->setGeometry(12, timeBottom - m_pTimeList->sizeHint().height(), listWidth,
                             m_pTimeList->sizeHint().height());
    m_pTimeLabel->move(12, m_pTimeList->y() - 2 - m_pTimeLabel->height());
    m_pSizeList->setGeometry(12, m_pTimeLabel->y() - 8 - m_pSizeList->sizeHint().height(), listWidth,
                             m_pSizeList->sizeHint().height());
    m_pSizeLabel->move(12, m_pSizeList->y() - 2 - m_pSizeLabel->height());
    // Lower row: video and flash; upper row: image and audio.
    const int lowerBottom = m_pSizeLabel->y() - 12;
    m_findBoxes[1]->move(12, lowerBottom - m_findBoxes[1]->height());
    // The right-hand boxes start at the middle of the panel.
    m_findBoxes[3]->move(width / 2, lowerBottom - m_findBoxes[3]->height());
    const int upperBottom = m_findBoxes[1]->y() - 4;
    m_findBoxes[0]->move(12, upperBottom - m_findBoxes[0]->height());
    m_findBoxes[2]->move(width / 2, upperBottom - m_findBoxes[2]->height());
    // Clamped at 0, so a very short panel gives the tree no height rather than a negative one.
    m_pTree->setGeometry(0, 0, width, std::max(0, m_findBoxes[0]->y() - 12));
}

void CFilterPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kPanelColor);
    // Draws a two-pixel divider right under the tree: a grey line, then a white one.
    const int y = m_pTree->geometry().bottom() + 1;
    painter.fillRect(0, y, width(), 1, QColor(224, 224, 224));
    painter.fillRect(0, y + 1, width(), 1, Qt::white);
}

}  // namespace vorlix
