/*
 * Drives the CFindFrame browser window through its filter tree and panel, application list, scan
 * and file views, status bar, context menus and clear-cache dialog, and also drives CMainFrame's
 * full-screen handling. BrowserTest builds the shared resources once per suite, resets the global
 * AppSettings before each test and deletes the frame it owns afterwards. Tests open a frame over
 * folder-backed or endless fake applications, then select tree nodes or execute command IDs
 * through the frame's router. Background scans and clears are polled with QTest::qWaitFor before
 * results are read.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QRegularExpression>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "ui/common/app_resources.h"
#include "ui/common/app_settings.h"
#include "app/main_frame.h"
#include "qt_environment.h"
#include "test_apps.h"
#include "ui/browser/app_view.h"
#include "ui/browser/clear_cache_dialog.h"
#include "ui/browser/file_view.h"
#include "ui/browser/filter_panel.h"
#include "ui/browser/filter_tree.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/controls/image_static.h"
#include "ui/browser/find_bar.h"
#include "ui/browser/find_frame.h"
#include "ui/browser/find_progress.h"
#include "ui/browser/find_status_bar.h"
#include "ui/browser/scan_view.h"
#include "ui/framework/command_ids.h"

namespace vorlix {
namespace {

using test::CEndlessApp;

// This is an upper bound for each poll. qWaitFor returns as soon as its condition holds, so the
// bound only matters when a test fails.
constexpr int WAIT_MS = 10000;

class BrowserTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, before any frame exists, because every frame draws on the
    // shared resources.
    static void SetUpTestSuite()
    {
        QSettings store(test::TempFolder() + QStringLiteral("/resources.conf"), QSettings::IniFormat);
        ASSERT_TRUE(AppResources().Build(store));
    }

    void SetUp() override
    {
        // Filters, status bar state and custom folders changed by one test would otherwise carry
        // over into the next, because AppSettings is global.
        AppSettings() = CAppSettings();
        ASSERT_TRUE(m_dir.isValid());
    }

    // m_pFrame stays null in tests that never call Open, such as MainFrameTest.
    void TearDown() override { delete m_pFrame; }

    // Writes a fresh media folder on every call. Its contents give the counts the tests expect: 2
    // images, one video, audio and flash file, and 7 top-level entries.
    QString Folder(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        test::WriteMediaFolder(path);
        return path;
    }

    void Open(std::vector<std::unique_ptr<CCacheApp>> apps)
    {
        // The frame takes ownership of the applications. The wait is needed because the test
        // expects AppView to be null right after show and filled in later.
        m_pFrame = new CFindFrame(nullptr, std::move(apps));
        m_pFrame->resize(1000, 700);
        m_pFrame->show();
        ASSERT_TRUE(QTest::qWaitFor([this]() { return m_pFrame->AppView() != nullptr; }, WAIT_MS));
    }

    CFilterTreeNode* App(int index) const { return m_pFrame->Panel()->ApplicationNodes().at(index); }
    CScanView* ScanOf(int index) const { return static_cast<CScanView*>(App(index)->m_pView); }
    CFileView* FilesOf(int index, int category) const
    {
        // Category numbers start at 1 (the loops run 1..4 for image, video, audio and flash),
        // while m_categories starts at 0.
        return static_cast<CFileView*>(App(index)->m_categories[category - 1]->m_pView);
    }
    bool Enabled(int id) { return m_pFrame->Router()->Query(id).m_bEnabled; }

    // Opens an application's pane and waits for its first scan to end.
    CScanView* ScanApp(int index)
    {
        m_pFrame->Panel()->SelectNode(App(index));
        // The node's state and the view's busy flag are waited on separately, so lists are read
        // only after both show the scan is over.
        EXPECT_TRUE(QTest::qWaitFor([&]() { return App(index)->m_nScanState == SCANSTATE_ENDED; }, WAIT_MS));
        EXPECT_TRUE(QTest::qWaitFor([&]() { return !ScanOf(index)->IsScanBusy(); }, WAIT_MS));
        return ScanOf(index);
    }

    QTemporaryDir m_dir;
    CFindFrame* m_pFrame = nullptr;
};

TEST_F(BrowserTest, PanesFillTheFrameBesideThePanel)
{
    std::vector<std::unique_ptr<CCacheApp>> apps;
    apps.push_back(test::MakeFolderApp("Firefox", Folder("ff")));
    Open(std::move(apps));
    const struct {
        const char* m_pszName;
        QRect m_rect;
        QRect m_want;
    } regions[] = {
        {"panel", m_pFrame->Panel()->geometry(), QRect(0, 48, 200, 700 - 68)},
        {"view", m_pFrame->AppView()->geometry(), QRect(200, 48, 800, 700 - 68)},
    };
    for (const auto& region : regions)
        EXPECT_EQ(region.m_rect, region.m_want) << region.m_pszName;
    // One Execute leaves the status bar unchecked, so it starts shown. Once it is hidden, the view
    // grows to 652 and reaches the frame's bottom.
    ASSERT_TRUE(m_pFrame->Router()->Execute(ID_VIEW_STATUS_BAR));
    EXPECT_FALSE(m_pFrame->Router()->Query(ID_VIEW_STATUS_BAR).m_bChecked);
    EXPECT_EQ(m_pFrame->AppView()->geometry(), QRect(200, 48, 800, 700 - 48));
}

TEST_F(BrowserTest, TreeAndApplicationListFollowTheCatalog)
{
    std::vector<std::unique_ptr<CCacheApp>> apps;
    apps.push_back(test::MakeFolderApp("Firefox", Folder("ff")));
    apps.push_back(test::MakeFolderApp("Temporary Folder", Folder("tmp"), APP_NO_EXECUTABLE));
    Open(std::move(apps));

    // The tree is expected to have a single "Applications" root, one child per application, and
    // four category children under each application.
    QTreeWidget* tree = m_pFrame->Panel()->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("Applications"));
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(1)->text(0), QStringLiteral("Temporary Folder"));
    const char* const categories[] = {"Image", "Video", "Audio", "Flash"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(root->child(0)->child(i)->text(0), QLatin1String(categories[i]));
    // The application list is the first active view, with one tile per application.
    EXPECT_EQ(m_pFrame->ActiveView(), m_pFrame->AppView());
    ASSERT_EQ(m_pFrame->AppView()->count(), 2);
    EXPECT_EQ(m_pFrame->AppView()->TileLabel(0), QStringLiteral("Firefox"));
}

TEST_F(BrowserTest, ApplicationCommandsFollowTheSelection)
{
    std::vector<std::unique_ptr<CCacheApp>> apps;
    apps.push_back(test::MakeFolderApp("Firefox", Folder("ff")));
    apps.push_back(test::MakeFolderApp("Temporary Folder", Folder("tmp"), APP_NO_EXECUTABLE));
    apps.push_back(test::MakeFolderApp("Locked", Folder("locked"), APP_NO_OPEN_FOLDERS | APP_NO_CLEAR));
    Open(std::move(apps));
    CAppView* list = m_pFrame->AppView();

    const struct {
        int m_nSelected;
        int m_nID;
        bool m_bEnabled;
    } cases[] = {
        {-1, ID_OPEN_CACHE, false},       {-1, ID_RUN_APPLICATION, false}, {-1, ID_CLEAR_CACHE, false},
        {-1, ID_CLEAR_ALL_CACHES, true},  {-1, ID_STOP_ALL, false},        {-1, ID_DIVIDER, false},
        {-1, ID_PLAY, false},             {-1, ID_OPTIONS_MENU, true},     {-1, ID_WEB_SITE, false},
        {0, ID_OPEN_CACHE, true},         {0, ID_RUN_APPLICATION, true},   {0, ID_OPEN_CACHE_FOLDER, true},
        {0, ID_CLEAR_CACHE, true},        {0, ID_RESCAN, false},           {0, ID_STOP, false},
        {1, ID_RUN_APPLICATION, false},   {1, ID_CLEAR_CACHE, true},       {2, ID_OPEN_CACHE_FOLDER, false},
        {2, ID_CLEAR_CACHE, false},       {2, ID_RUN_APPLICATION, true},
    };
    for (const auto& c : cases) {
        // The selection is cleared first so each case sees only its own row selected.
        list->clearSelection();
        if (c.m_nSelected >= 0)
            list->item(c.m_nSelected)->setSelected(true);
        EXPECT_EQ(Enabled(c.m_nID), c.m_bEnabled) << "item " << c.m_nSelected << ", command " << c.m_nID;
    }
}

// A folder of the user's: added from the application list, scanned with the
// cache rules (a browser's entries inside are recognised), remembered in the
// settings, and taken out again.
TEST_F(BrowserTest, CustomFolderJoinsTheListIsScannedAndRemoved)
{
    const QString mine = Folder(QStringLiteral("mine"));
    const QString chromium = QStringLiteral(VORLIX_FIXTURES "/browsers/chromium");
    // The browser fixture files are copied into the media folder, so one scan meets both plain
    // media files and browser cache entries.
    for (const QString& name : QDir(chromium).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(chromium + QLatin1Char('/') + name, mine + QLatin1Char('/') + name));
    std::vector<std::unique_ptr<CCacheApp>> apps;
    apps.push_back(test::MakeFolderApp("Firefox", Folder(QStringLiteral("ff"))));
    Open(std::move(apps));
    QStringList failures;
    // Failures are collected here instead of being shown to the user, so the message can be
    // compared below.
    m_pFrame->m_reportFailure = [&](const QString& what, const QString& why) { failures << what + " | " + why; };
    CAppView* list = m_pFrame->AppView();
    // The chosen path has a trailing slash, but the settings are expected to store it without one,
    // with "mine" as the tile label.
    QString chosen = mine + QLatin1Char('/');
    list->m_chooseFolder = [&]() { return chosen; };

    EXPECT_TRUE(Enabled(ID_ADD_CUSTOM_FOLDER));
    ASSERT_TRUE(m_pFrame->Router()->Execute(ID_ADD_CUSTOM_FOLDER));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->TileLabel(1), QStringLiteral("mine"));
    EXPECT_EQ(AppSettings().m_customFolders, QStringList{mine});
    EXPECT_TRUE(App(1)->m_pApp->m_dwFlags & APP_NO_CLEAR) << "the user's own files are never cleared";
    // The same folder again only selects it; a file is no folder.
    ASSERT_TRUE(m_pFrame->Router()->Execute(ID_ADD_CUSTOM_FOLDER));
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 1);
    chosen = mine + QStringLiteral("/a");
    ASSERT_TRUE(m_pFrame->Router()->Execute(ID_ADD_CUSTOM_FOLDER));
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(failures, QStringList{QStringLiteral("Custom Folder | %1 is not a folder.").arg(chosen)});

    for (int row : {0, 1}) {
        list->setCurrentRow(row);
        EXPECT_EQ(Enabled(ID_REMOVE_CUSTOM_FOLDER), row == 1);
    }
    ScanApp(1);
    CFileView* images = FilesOf(1, CATEGORY_IMAGE);
    bool fromCache = false;
    for (int i = 0; i < images->count(); ++i)
        fromCache |= images->File(i)->m_strUrl.rfind("http://127.0.0.1:8391/", 0) == 0;
    EXPECT_TRUE(fromCache) << "the browser's entries in the folder are recognised";

    // Remembered: a new window lists it again.
    delete m_pFrame;
    m_pFrame = nullptr;
    std::vector<std::unique_ptr<CCacheApp>> again;
    again.push_back(test::MakeFolderApp("Firefox", Folder(QStringLiteral("ff"))));
    Open(std::move(again));
    ASSERT_EQ(m_pFrame->Panel()->ApplicationNodes().size(), 2u);
    EXPECT_EQ(App(1)->m_strName, QStringLiteral("mine"));

    // Removed while its list shows: the application list shows instead.
    m_pFrame->Panel()->SelectNode(App(1)->m_categories[0]);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return App(1)->m_nScanState == SCANSTATE_ENDED; }, WAIT_MS));
    m_pFrame->AppView()->RemoveCustomFolder(App(1));
    EXPECT_EQ(m_pFrame->ActiveView(), m_pFrame->AppView());
    EXPECT_EQ(m_pFrame->Panel()->ApplicationNodes().size(), 1u);
    EXPECT_EQ(m_pFrame->AppView()->count(), 1);
    EXPECT_EQ(m_pFrame->Panel()->Tree()->topLevelItem(0)->childCount(), 1);
    EXPECT_TRUE(AppSettings().m_customFolders.isEmpty());
    EXPECT_TRUE(QFile::exists(mine + QStringLiteral("/a"))) << "removing never touches the folder";
}

TEST_F(BrowserTest, SelectingACategoryOpensItsApplicationAndScans)
{
    std::vector<std::unique_ptr<CCacheApp>> apps;
    apps.push_back(test::MakeFolderApp("Firefox", Folder("ff")));
    apps.push_back(test::MakeFolderApp("Other", Folder("other")));
    Open(std::move(apps));

    // Index 1 is the Video category, so selecting it must both open the application and start its
    // scan.
    CFilterTreeNode* video = App(0)->m_categories[1];
    m_pFrame->Panel()->SelectNode(video);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return App(0)->m_nScanState == SCANSTATE_ENDED; }, WAIT_MS));
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !ScanOf(0)->IsScanBusy(); }, WAIT_MS));

    EXPECT_EQ(m_pFrame->ActiveView(), video->m_pView);
    for (CFilterTreeNode* category : App(0)->m_categories)
        EXPECT_NE(category->m_pView, nullptr);
    EXPECT_EQ(App(1)->m_pView, nullptr) << "an application never selected has no panes";

    // These are the per-category counts from WriteMediaFolder. Each tile label is the count
    // followed by the category name.
    const int counts[] = {2, 1, 1, 1};
    const char* const labels[] = {"2 image", "1 video", "1 audio", "1 flash"};
    for (int category = 1; category <= 4; ++category) {
        EXPECT_EQ(FilesOf(0, category)->count(), counts[category - 1]);
        EXPECT_EQ(ScanOf(0)->TileLabel(category - 1), QLatin1String(labels[category - 1]));
        for (int i = 0; i < FilesOf(0, category)->count(); ++i)
            EXPECT_EQ(FilesOf(0, category)->File(i)->m_nCategory, category);
    }
    // Once scanned, Rescan is offered for it.
    m_pFrame->Panel()->SelectNode(m_pFrame->Panel()->RootNode());
    m_pFrame->AppView()->item(0)->setSelected(true);
    EXPECT_TRUE(Enabled(ID_RESCAN));
}

TEST_F(BrowserTest, FilterPanelDecidesWhatTheNextScanFinds)
{
    std::vector<std::unique_ptr<CCacheApp>> apps;
    apps.push_back(test::MakeFolderApp("Firefox", Folder("ff")));
    Open(std::move(apps));
    CScanView* scan = ScanApp(0);
    CFilterPanel* panel = m_pFrame->Panel();

    // The next StartScan takes its filter from the panel and saves it to AppSettings. Unchecked
    // categories lose NODE_INCLUDED, and their tiles show the bare name without a count.
    panel->FindBox(CATEGORY_VIDEO)->setChecked(false);
    panel->FindBox(CATEGORY_FLASH)->setChecked(false);
    scan->StartScan();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !scan->IsScanBusy(); }, WAIT_MS));
    EXPECT_EQ(scan->Filter().m_dwCategories, FIND_IMAGE | FIND_AUDIO);
    EXPECT_EQ(AppSettings().m_dwFilters, FIND_IMAGE | FIND_AUDIO);
    const char* const labels[] = {"2 image", "Video", "1 audio", "Flash"};
    for (int category = 1; category <= 4; ++category) {
        const bool included = App(0)->m_categories[category - 1]->m_dwFlags & NODE_INCLUDED;
        EXPECT_EQ(included, category == CATEGORY_IMAGE || category == CATEGORY_AUDIO);
        EXPECT_EQ(scan->TileLabel(category - 1), QLatin1String(labels[category - 1]));
    }
    EXPECT_EQ(FilesOf(0, CATEGORY_VIDEO)->count(), 0);

    // "10 KB": every fixture file is smaller.
    panel->SizeList()->setCurrentIndex(3);
    scan->StartScan();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !scan->IsScanBusy(); }, WAIT_MS));
    EXPECT_EQ(scan->Filter().m_nMinSize, 10240);
    EXPECT_EQ(scan->TileLabel(0), QStringLiteral("0 image"));

    for (int category = 1; category <= 4; ++category)
        panel->FindBox(category)->setChecked(false);
    panel->SizeList()->setCurrentIndex(0);
    // With every box unchecked, size entry 0 and time entry 8, the filter has no categories, no
    // minimum size and m_timeFrom 0.
    panel->TimeList()->setCurrentIndex(8);
    const CScanFilter none = panel->FillScanFilter();
    EXPECT_EQ(none.m_dwCategories, 0u);
    EXPECT_EQ(none.m_nMinSize, 0);
    EXPECT_EQ(none.m_timeFrom, 0);
    EXPECT_TRUE(none.m_bModernFormats);

    // "ModernFormats" 0: only the classic formats are recognised.
    AppSettings().m_bModernFormats = 0;
    EXPECT_FALSE(panel->FillScanFilter().m_bModernFormats);
    AppSettings().m_bModernFormats = 1;
}

TEST_F(BrowserTest, StopRescanAndStopAllWhileScanning)
{
    std::vector<std::unique_ptr<CCacheApp>> apps;
    // This application keeps yielding records until its scan is ended. m_nEnds counts how many
    // scans were ended.
    apps.push_back(std::make_unique<CEndlessApp>());
    auto* endless = static_cast<CEndlessApp*>(apps.back().get());
    Open(std::move(apps));

    m_pFrame->Panel()->SelectNode(App(0));
    // ScanOf is null-checked first because the pane only appears once the selection has been
    // handled.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return ScanOf(0) && FilesOf(0, 1)->count() > 20; }, WAIT_MS));
    CScanView* scan = ScanOf(0);
    EXPECT_EQ(App(0)->m_nScanState, SCANSTATE_SCANNING);
    EXPECT_TRUE(QTest::qWaitFor([&]() { return App(0)->m_nSpinFrame > 0; }, WAIT_MS)) << "the spinner turns";
    EXPECT_TRUE(Enabled(ID_STOP));
    EXPECT_TRUE(Enabled(ID_STOP_ALL));

    // Rescan: the old scan ends, the lists empty, a new scan runs.
    const int before = FilesOf(0, 1)->count();
    // StartScan during a scan ends the old one before returning (m_nEnds is already 1), empties
    // the lists and starts a new scan.
    scan->StartScan();
    EXPECT_EQ(endless->m_nEnds, 1);
    EXPECT_LT(FilesOf(0, 1)->count(), before);
    EXPECT_TRUE(scan->IsScanBusy());
    ASSERT_TRUE(QTest::qWaitFor([&]() { return FilesOf(0, 1)->count() > 5; }, WAIT_MS));

    // Stop also ends the scan before it returns, but keeps the records found so far.
    ASSERT_TRUE(m_pFrame->Router()->Execute(ID_STOP));
    EXPECT_FALSE(scan->IsScanBusy());
    EXPECT_EQ(endless->m_nEnds, 2);
    EXPECT_EQ(App(0)->m_nScanState, SCANSTATE_ENDED);
    const int kept = FilesOf(0, 1)->count();
    EXPECT_GT(kept, 0) << "a stop keeps what was found";
    EXPECT_FALSE(Enabled(ID_STOP));
    EXPECT_FALSE(Enabled(ID_STOP_ALL));

    // Stop with nothing running returns at once.
    scan->StopScan(SCAN_STOP);
    EXPECT_EQ(endless->m_nEnds, 2);

    scan->StartScan();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return App(0)->m_nScanState == SCANSTATE_SCANNING; }, WAIT_MS));
    // With the root selected and the application not shown, Stop All must still reach the scan.
    // This time the end is waited for.
    m_pFrame->Panel()->SelectNode(m_pFrame->Panel()->RootNode());
    ASSERT_TRUE(m_pFrame->Router()->Execute(ID_STOP_ALL));
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !scan->IsScanBusy(); }, WAIT_MS));
    EXPECT_EQ(endless->m_nEnds, 3);
}

TEST_F(BrowserTest, ClosingDuringAScanStopsItAndRefusesLateRecords)
{
    std::vector<std::unique_ptr<CCacheApp>> apps;
    apps.push_back(std::make_unique<CEndlessApp>());
    auto* endless = static_cast<CEndlessApp*>(apps.back().get());
    Open(std::move(apps));
    m_pFrame->Panel()->SelectNode(App(0));
    ASSERT_TRUE(QTest::qWaitFor([&]() { return ScanOf(0) && FilesOf(0, 1)->count() > 5; }, WAIT_MS));

    CScanView* scan = ScanOf(0);
    // CloseScans ends the scan before it returns and leaves it in SCAN_CLOSE. A record added
    // afterwards gets 1 back and the list does not grow.
    m_pFrame->CloseScans();
    EXPECT_FALSE(scan->IsScanBusy());
    EXPECT_EQ(endless->m_nEnds, 1);
    EXPECT_EQ(scan->ScanState(), SCAN_CLOSE);

    auto late = std::make_unique<CFoundFile>();
    late->m_nCategory = CATEGORY_IMAGE;
    const int count = FilesOf(0, 1)->count();
    EXPECT_EQ(scan->Add(std::move(late)), 1);
    EXPECT_EQ(FilesOf(0, 1)->count(), count);
}

TEST_F(BrowserTest, SinkRefusesRecordsOfNoCategory)
{
    std::vector<std::unique_ptr<CCacheApp>> apps;
    apps.push_back(test::MakeFolderApp("Firefox", Folder("ff")));
    Open(std::move(apps));
    CScanView* scan = ScanApp(0);
    // Only categories 1..4 are accepted. CATEGORY_NONE, 5 and -1 each get -1, which is not the 1 a
    // closed scan returns.
    for (int category : {int{CATEGORY_NONE}, 5, -1}) {
        auto record = std::make_unique<CFoundFile>();
        record->m_nCategory = category;
        EXPECT_EQ(scan->Add(std::move(record)), -1) << "category " << category;
    }
}

TEST_F(BrowserTest, TreeContextMenus)
{
    std::vector<std::unique_ptr<CCacheApp>> apps;
    apps.push_back(test::MakeFolderApp("Firefox", Folder("ff")));
    apps.push_back(test::MakeFolderApp("Temporary Folder", Folder("tmp"), APP_NO_EXECUTABLE));
    Open(std::move(apps));
    CFilterPanel* panel = m_pFrame->Panel();
    QTreeWidgetItem* root = panel->Tree()->topLevelItem(0);
    QTreeWidgetItem* firefox = root->child(0);
    QTreeWidgetItem* temporary = root->child(1);

    // "text" or "-text" for a disabled entry, "*text" for the default one.
    auto entries = [panel](QTreeWidgetItem* item) {
        QMenu menu;
        panel->FillTreeMenu(menu, item);
        QStringList texts;
        for (QAction* action : menu.actions())
            if (!action->isSeparator())
                texts << (action == menu.defaultAction() ? QStringLiteral("*") : QString()) +
                             (action->isEnabled() ? QString() : QStringLiteral("-")) + action->text();
        return texts.join(QLatin1Char(','));
    };
    EXPECT_EQ(entries(root), QStringLiteral("-Stop All,Clear All Caches"));
    EXPECT_EQ(entries(nullptr), QStringLiteral("-Stop All,Clear All Caches"));
    EXPECT_EQ(entries(firefox), QStringLiteral("*Open Cache,-Rescan,-Stop,-Stop All,Clear Cache,Clear All Caches,"
                                               "Open Cache Folder,Run Application"));
    // Child 2 is the Audio category of the application without an executable, so "Open" is its
    // default entry and Run Application is disabled.
    EXPECT_EQ(entries(temporary->child(2)), QStringLiteral("*Open,-Rescan,-Stop,-Stop All,Clear Cache,"
                                                           "Clear All Caches,Open Cache Folder,-Run Application"));

    ScanApp(0);
    panel->Tree()->setCurrentItem(firefox);
    // Once scanned and current, the application's menu drops Open Cache and offers Rescan.
    EXPECT_EQ(entries(firefox), QStringLiteral("Rescan,-Stop,-Stop All,Clear Cache,Clear All Caches,"
                                               "Open Cache Folder,Run Application"))
        << "no Open Cache on the selected application";

    // Shift+F10 opens the menu of the current item.
    m_pFrame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame));
    panel->Tree()->setFocus();
    // Shift+F10 with the tree focused opens the menu for the current item, firefox, while its scan
    // is running.
    const QStringList keyed =
        test::NextMenu([&]() { QTest::keyClick(panel->Tree(), Qt::Key_F10, Qt::ShiftModifier); });
    EXPECT_EQ(keyed.join(QLatin1Char(',')), QStringLiteral("Rescan,Stop,Stop All,-,Clear Cache,Clear All Caches,"
                                                           "Open Cache Folder,-,Run Application"));
}

TEST_F(BrowserTest, RightClickOpensTheMenuWithoutActing)
{
    std::vector<std::unique_ptr<CCacheApp>> apps;
    apps.push_back(test::MakeFolderApp("Firefox", Folder("ff")));
    apps.push_back(test::MakeFolderApp("Temporary Folder", Folder("tmp")));
    Open(std::move(apps));
    CFilterTree* tree = m_pFrame->Panel()->Tree();
    QTreeWidgetItem* root = tree->topLevelItem(0);
    ASSERT_EQ(tree->currentItem(), root);

    // A right click as the window system gives it: press, the menu, release.
    auto rightClick = [](QAbstractItemView* view, const QPoint& at) {
        return test::NextMenu([&]() {
            QTest::mousePress(view->viewport(), Qt::RightButton, {}, at);
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
            QApplication::sendEvent(view->viewport(), &event);
            QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, at);
        });
    };
    // The tree keeps its current item.
    const struct {
        QTreeWidgetItem* m_pItem;
        const char* m_pszFirst;
    } clicks[] = {{root->child(0), "Open Cache"}, {root->child(1)->child(1), "Open"}};
    for (const auto& click : clicks) {
        const QPoint at = tree->visualItemRect(click.m_pItem).center();
        const QStringList menu = rightClick(tree, at);
        ASSERT_FALSE(menu.isEmpty()) << click.m_pszFirst;
        EXPECT_EQ(menu.front(), QLatin1String(click.m_pszFirst));
        EXPECT_EQ(tree->currentItem(), root) << click.m_pszFirst;
        EXPECT_EQ(m_pFrame->ActiveView(), m_pFrame->AppView()) << click.m_pszFirst;
    }
    // No pane was made by the right clicks, so no scan was started.
    for (int app = 0; app < 2; ++app)
        EXPECT_EQ(App(app)->m_pView, nullptr) << "no scan started for application " << app;

    // On the scan view, a right click on empty space leaves no tile selected.
    CScanView* scan = ScanApp(0);
    scan->item(1)->setSelected(true);
    // A point 5 px inside the bottom-right corner of the viewport is asserted to have no tile
    // under it before the click.
    const QPoint empty(scan->viewport()->width() - 5, scan->viewport()->height() - 5);
    ASSERT_FALSE(scan->indexAt(empty).isValid());
    const QStringList menu = rightClick(scan, empty);
    EXPECT_EQ(scan->GetSelectedItem(), -1);
    ASSERT_FALSE(menu.isEmpty());
    EXPECT_EQ(menu.front(), QLatin1String("Rescan")) << "the menu for no tile";
}

TEST_F(BrowserTest, StatusBarShowsProgressAndResults)
{
    const QLocale before;
    // The United States English locale gives the comma group separator the texts expect; the
    // previous default is put back at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        FIND_PROGRESS m_progress;  // opened, scanning, making, seen, found, detailed, pending
        const char* m_pszText;
    } cases[] = {
        {{}, ""},
        {{true, true, true, 12345, 67, 60, 60}, "Scanning: 12,345 files, 67 found"},
        {{true, false, true, 0, 70, 65, 5}, "Making details: 60 of 65"},
        {{true, false, true, 0, 3, 2, 3}, "Making details: 0 of 2"},  // a record removed while being made
        {{true, false, false, 0, 4, 4, 2}, "4 files found"},  // stopped: nothing is being made
        {{true, false, false, 0, 1, 1, 0}, "1 file found"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResultsText(c.m_progress), QLatin1String(c.m_pszText)) << c.m_pszText;

    std::vector<std::unique_ptr<CCacheApp>> apps;
    apps.push_back(std::make_unique<CEndlessApp>());
    apps.push_back(test::MakeFolderApp("Firefox", Folder("ff")));
    Open(std::move(apps));
    CFindStatusBar* bar = m_pFrame->StatusBar();
    EXPECT_EQ(bar->PaneText(0), QLatin1String("Ready"));
    // With nothing selected, pane 3 shows the number of applications, while pane 2 stays empty
    // until something is scanned.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return bar->PaneText(3) == QLatin1String("2 applications"); }, WAIT_MS));
    EXPECT_EQ(bar->PaneText(2), QString()) << "nothing scanned yet";

    // While the walk runs: files seen and found, counting up.
    m_pFrame->Panel()->SelectNode(App(0)->m_categories[0]);
    const QRegularExpression scanning(QStringLiteral("^Scanning: ([0-9,]+) files, ([0-9,]+) found$"));
    // Returns -1 until pane 2 matches the scanning text. It parses "12,345" with the default
    // locale set above.
    auto seen = [&]() {
        const QRegularExpressionMatch match = scanning.match(bar->PaneText(2));
        return match.hasMatch() ? QLocale().toLongLong(match.captured(1)) : -1;
    };
    ASSERT_TRUE(QTest::qWaitFor([&]() { return seen() > 0; }, WAIT_MS)) << bar->PaneText(2).toStdString();
    const qlonglong first = seen();
    EXPECT_TRUE(QTest::qWaitFor([&]() { return seen() > first; }, WAIT_MS));
    EXPECT_EQ(bar->PaneText(3), QLatin1String("Endless"));
    ScanOf(0)->StopScan(SCAN_STOP);
    EXPECT_TRUE(QTest::qWaitFor([&]() { return bar->PaneText(2).endsWith(QLatin1String(" files found")); }, WAIT_MS))
        << bar->PaneText(2).toStdString();

    // After the scan and the details: what each node holds.
    ScanApp(1);
    // The image list's details are waited for so that pane 2 has reached its final text.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !FilesOf(1, CATEGORY_IMAGE)->IsExtractBusy(); }, WAIT_MS));
    const struct {
        CFilterTreeNode* m_pNode;
        const char* m_pszResults;
        const char* m_pszApplication;
    } shown[] = {{App(1), "5 files found", "Firefox"},
                 {App(1)->m_categories[0], "2 files found", "Firefox"},
                 {App(1)->m_categories[3], "1 file found", "Firefox"}};
    for (const auto& node : shown) {
        m_pFrame->Panel()->SelectNode(node.m_pNode);
        EXPECT_TRUE(QTest::qWaitFor([&]() { return bar->PaneText(2) == QLatin1String(node.m_pszResults); }, WAIT_MS))
            << node.m_pszResults << ": " << bar->PaneText(2).toStdString();
        EXPECT_EQ(bar->PaneText(3), QLatin1String(node.m_pszApplication));
    }
    QLocale::setDefault(before);
}

TEST_F(BrowserTest, MenuButtonsLoseTheirFrameWhenTheMenuCloses)
{
    std::vector<std::unique_ptr<CCacheApp>> apps;
    apps.push_back(test::MakeFolderApp("Firefox", Folder("ff")));
    Open(std::move(apps));
    for (int id : {ID_OPTIONS_MENU, ID_HELP_MENU}) {
        auto* tool = qobject_cast<QToolButton*>(
            m_pFrame->Bar()->MenuBar()->widgetForAction(m_pFrame->Router()->Action(id)));
        ASSERT_NE(tool, nullptr) << id;
        // The pointer came over the button and pressed; the menu then closes
        // with the pointer elsewhere.
        tool->setAttribute(Qt::WA_UnderMouse, true);
        QCursor::setPos(m_pFrame->mapToGlobal(QPoint(500, 400)));
        const QStringList menu = test::NextMenu([&]() { QTest::mouseClick(tool, Qt::LeftButton); });
        EXPECT_FALSE(menu.isEmpty()) << id;
        EXPECT_FALSE(tool->underMouse()) << id;
        EXPECT_FALSE(tool->isDown()) << id;
    }
}

class ClearCacheTest : public BrowserTest {
protected:
    static QStringList Entries(const QString& folder)
    {
        // Lists hidden entries too, but not . and .., so an emptied folder gives an empty list.
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
};

TEST_F(ClearCacheTest, ClearsOnlyTheCheckedApplications)
{
    const QString first = Folder("first");
    const QString second = Folder("second");
    std::vector<std::unique_ptr<CCacheApp>> apps;
    apps.push_back(test::MakeFolderApp("First", first));
    apps.push_back(test::MakeFolderApp("Second", second));
    apps.push_back(test::MakeFolderApp("Kept", Folder("kept"), APP_NO_CLEAR));
    apps.push_back(test::MakeFolderApp("Shared", Folder("shared"), APP_SHARED_FOLDER));
    Open(std::move(apps));

    CClearCacheDialog all(m_pFrame->AppView(), nullptr);
    ASSERT_EQ(all.List()->count(), 3) << "an application that cannot be cleared is not offered";
    EXPECT_EQ(all.List()->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(all.List()->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(all.List()->item(2)->checkState(), Qt::Unchecked) << "a shared folder only when asked for";
    CClearCacheDialog shared(m_pFrame->AppView(), App(3));
    EXPECT_EQ(shared.List()->item(2)->checkState(), Qt::Checked);

    CClearCacheDialog dialog(m_pFrame->AppView(), App(1));
    ASSERT_EQ(dialog.List()->item(0)->checkState(), Qt::Unchecked);
    ASSERT_EQ(dialog.List()->item(1)->checkState(), Qt::Checked);
    ASSERT_EQ(dialog.List()->item(2)->checkState(), Qt::Unchecked);
    dialog.show();
    // OnClear disables the list, shows "Clearing" with animation frame 0, and closes the dialog as
    // Accepted when the clear is done. Only the checked folder is emptied.
    dialog.OnClear();
    EXPECT_EQ(dialog.ClearButton()->text(), QStringLiteral("Clearing"));
    EXPECT_FALSE(dialog.List()->isEnabled());
    EXPECT_EQ(dialog.Animation()->Image(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !dialog.isVisible(); }, WAIT_MS));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(QDir(second).exists()) << "the cache folder itself stays";
    EXPECT_TRUE(Entries(second).isEmpty());
    EXPECT_EQ(Entries(first).size(), 7);
}

TEST_F(ClearCacheTest, TheKeyboardStartsOnTheTickedRow)
{
    std::vector<std::unique_ptr<CCacheApp>> apps;
    apps.push_back(test::MakeFolderApp("First", Folder("first")));
    apps.push_back(test::MakeFolderApp("Second", Folder("second")));
    apps.push_back(test::MakeFolderApp("Shared", Folder("shared"), APP_SHARED_FOLDER));
    Open(std::move(apps));
    const struct {
        int m_nPreselected;  // -1: none
        int m_nRow;
    } cases[] = {{1, 1}, {2, 2}, {-1, 0}};
    for (const auto& c : cases) {
        CClearCacheDialog dialog(m_pFrame->AppView(), c.m_nPreselected >= 0 ? App(c.m_nPreselected) : nullptr);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog)) << c.m_nPreselected;
        EXPECT_EQ(dialog.List()->currentRow(), c.m_nRow) << c.m_nPreselected;
        EXPECT_EQ(dialog.focusWidget(), dialog.List()) << c.m_nPreselected;
        dialog.reject();
    }
}

TEST_F(ClearCacheTest, WhatCouldNotBeDeletedIsSaidWithTheReason)
{
    std::vector<std::unique_ptr<CCacheApp>> apps;
    apps.push_back(test::MakeFolderApp("Relative", QStringLiteral("relative/cache")));
    Open(std::move(apps));
    // The relative cache folder is made only after Open and removed after the clear. The dialog
    // must still report it as not absolute.
    QDir().mkpath(QStringLiteral("relative/cache"));
    CClearCacheDialog dialog(m_pFrame->AppView(), nullptr);
    QString said;
    dialog.m_reportFailures = [&](const QString& text) { said = text; };
    dialog.show();
    dialog.OnClear();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !dialog.isVisible(); }, WAIT_MS));
    QDir(QStringLiteral("relative")).removeRecursively();
    EXPECT_EQ(said, QStringLiteral("Could not delete 1 entries:\nrelative/cache (not an absolute path)"));
}

TEST_F(ClearCacheTest, CancelWaitsForTheWorker)
{
    std::vector<std::unique_ptr<CCacheApp>> apps;
    apps.push_back(std::make_unique<CEndlessApp>());
    auto* endless = static_cast<CEndlessApp*>(apps.back().get());
    Open(std::move(apps));

    // While the worker runs, reject keeps the dialog open with a disabled "Clearing" button. It
    // closes as Rejected once the endless worker has stopped.
    CClearCacheDialog dialog(m_pFrame->AppView(), nullptr);
    dialog.show();
    dialog.OnClear();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return endless->m_bClearing.load(); }, WAIT_MS));
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays until the worker has stopped";
    EXPECT_EQ(dialog.ClearButton()->text(), QStringLiteral("Clearing"));
    EXPECT_FALSE(dialog.ClearButton()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !dialog.isVisible(); }, WAIT_MS));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// A Cancel keeps what was cleared so far; what stayed before it is still said.
TEST_F(ClearCacheTest, CancelStillSaysWhatStayed)
{
    std::vector<std::unique_ptr<CCacheApp>> apps;
    apps.push_back(std::make_unique<CEndlessApp>());
    auto* endless = static_cast<CEndlessApp*>(apps.back().get());
    // This path is reported back as not deleted with "Permission denied", so the dialog must
    // report it even after a Cancel.
    endless->m_strStuck = "/endless/stuck";
    Open(std::move(apps));

    CClearCacheDialog dialog(m_pFrame->AppView(), nullptr);
    QString said;
    dialog.m_reportFailures = [&](const QString& text) { said = text; };
    dialog.show();
    dialog.OnClear();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return endless->m_bClearing.load(); }, WAIT_MS));
    dialog.reject();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !dialog.isVisible(); }, WAIT_MS));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(said, QStringLiteral("Could not delete 1 entries:\n/endless/stuck (Permission denied)"));
}

// After a Clear the open lists, the tiles and the tree's counts show only
// what is still there; a list of an application not cleared keeps its files.
TEST_F(ClearCacheTest, ListsForgetWhatWasCleared)
{
    std::vector<std::unique_ptr<CCacheApp>> apps;
    apps.push_back(test::MakeFolderApp("First", Folder("first")));
    apps.push_back(test::MakeFolderApp("Second", Folder("second")));
    Open(std::move(apps));
    ScanApp(1);
    CScanView* scan = ScanApp(0);
    ASSERT_EQ(FilesOf(0, CATEGORY_IMAGE)->count(), 2);
    EXPECT_EQ(scan->TileLabel(CATEGORY_IMAGE - 1), QStringLiteral("2 image"));

    // ClearCache runs the modal dialog and only returns when it closes. This timer fires every 10
    // ms until the dialog is active, then stops itself and presses Clear.
    QTimer clicker;  // clicks Clear once the modal dialog is up
    QObject::connect(&clicker, &QTimer::timeout, [&]() {
        if (auto* dialog = qobject_cast<CClearCacheDialog*>(QApplication::activeModalWidget())) {
            clicker.stop();
            dialog->OnClear();
        }
    });
    clicker.start(10);
    m_pFrame->AppView()->ClearCache(App(0));
    for (int category : {CATEGORY_IMAGE, CATEGORY_VIDEO, CATEGORY_AUDIO, CATEGORY_FLASH}) {
        EXPECT_EQ(FilesOf(0, category)->count(), 0) << category;
        // The second application was not cleared, so its lists keep 2 images and one file in each
        // other category.
        EXPECT_EQ(FilesOf(1, category)->count(), category == CATEGORY_IMAGE ? 2 : 1) << category;
    }
    EXPECT_EQ(scan->TileLabel(CATEGORY_IMAGE - 1), QStringLiteral("0 image"));
}

TEST_F(ClearCacheTest, CancelWithoutWorkerClosesAtOnce)
{
    std::vector<std::unique_ptr<CCacheApp>> apps;
    apps.push_back(test::MakeFolderApp("First", Folder("first")));
    Open(std::move(apps));
    CClearCacheDialog dialog(m_pFrame->AppView(), nullptr);
    dialog.show();
    // With no clear started, reject closes the dialog at once and all 7 entries stay on disk.
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Entries(m_dir.filePath("first")).size(), 7);
}

class MainFrameTest : public BrowserTest {};

TEST_F(MainFrameTest, FullScreenKeysAndMaximizedSetting)
{
    CMainFrame frame(nullptr);
    std::vector<std::unique_ptr<CCacheApp>> apps;
    apps.push_back(test::MakeFolderApp("Firefox", Folder("ff")));
    // 0 is expected as the success value of ShowBrowser.
    ASSERT_EQ(frame.ShowBrowser(std::move(apps)), 0);
    frame.showMaximized();
    QCoreApplication::processEvents();

    ASSERT_TRUE(frame.OnCommand(ID_FULL_SCREEN));
    EXPECT_TRUE(frame.IsFullScreen());
    // The first Escape leaves full screen; the second must not enter it again.
    QTest::keyClick(frame.FindFrame(), Qt::Key_Escape);
    EXPECT_FALSE(frame.IsFullScreen());
    QTest::keyClick(frame.FindFrame(), Qt::Key_Escape);
    EXPECT_FALSE(frame.IsFullScreen()) << "Escape only leaves full screen";

    // A middle click at this point switches full screen on, and a second click switches it off.
    QTest::mouseClick(frame.windowHandle(), Qt::MiddleButton, {}, QPoint(500, 680));
    EXPECT_TRUE(QTest::qWaitFor([&]() { return frame.IsFullScreen(); }, WAIT_MS));
    QTest::mouseClick(frame.windowHandle(), Qt::MiddleButton, {}, QPoint(500, 680));
    EXPECT_TRUE(QTest::qWaitFor([&]() { return !frame.IsFullScreen(); }, WAIT_MS));

    // The flag is cleared just before close, so the 1 afterwards must come from closing while the
    // window is maximized.
    AppSettings().m_bMaximized = 0;
    frame.close();
    EXPECT_EQ(AppSettings().m_bMaximized, 1);
}

}  // namespace
}  // namespace vorlix
