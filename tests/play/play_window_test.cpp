// The play window on the offscreen platform: navigation through a file list
// in the three modes, the wheel, the keys and the double-click back with the
// hint band's countdown.
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "../ui/qt_environment.h"
#include "../ui/test_apps.h"
#include "core/model/found_file.h"
#include "ui/browser/file_view.h"
#include "ui/browser/filter_panel.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/browser/find_frame.h"
#include "ui/browser/scan_view.h"
#include "ui/common/app_resources.h"
#include "ui/common/app_settings.h"
#include "ui/framework/command_ids.h"
#include "ui/play/play_frame.h"
#include "ui/play/play_view.h"

namespace vorlix {
namespace {

constexpr int WAIT_MS = 20000;

// Shows nothing; remembers what it was asked to show.
class CRecordingView : public CPlayView {
public:
    using CPlayView::CPlayView;
    // Only records the index it was asked to open. Returning 1 is what the tests below expect the
    // frame's OpenItem, PlayAll and PlaySelected to pass back.
    int OpenFile() override
    {
        m_opened.push_back(Index());
        return 1;
    }
    // Go Back is expected to close the view exactly once per key or double-click, which this count
    // lets the tests check.
    int Close() override
    {
        ++m_nCloses;
        return 1;
    }
    std::vector<int> m_opened;
    int m_nCloses = 0;
};

// Stands in for the main frame: counts the page switches Go Back asks for.
class CPageSwitch : public ICommandTarget {
public:
    // Counts only ID_SWITCH_PAGE and reports every other command as unhandled.
    bool OnCommand(int id) override
    {
        m_nSwitches += id == ID_SWITCH_PAGE;
        return id == ID_SWITCH_PAGE;
    }
    // Only ID_SWITCH_PAGE is enabled, so Go Back finds a target for the page switch it asks for.
    bool OnUpdateCommand(CCmdUI& cmdUI) override
    {
        cmdUI.Enable(cmdUI.m_nID == ID_SWITCH_PAGE);
        return cmdUI.m_nID == ID_SWITCH_PAGE;
    }
    int m_nSwitches = 0;
};

class PlayWindowTest : public ::testing::Test {
protected:
    // Resources are built once for the whole suite, in the shared temporary folder.
    static void SetUpTestSuite()
    {
        QSettings store(test::TempFolder() + QStringLiteral("/resources.conf"), QSettings::IniFormat);
        ASSERT_TRUE(AppResources().Build(store));
    }

    // The find frame scans an empty temporary folder, so the video list holds only the five rows
    // added below, with paths /nowhere/0 to /nowhere/4. No real file is ever opened. The play
    // frame makes a CRecordingView for every category, and its page switches reach m_pages.
    void SetUp() override
    {
        AppSettings() = CAppSettings();
        ASSERT_TRUE(m_dir.isValid());
        std::vector<std::unique_ptr<CCacheApp>> apps;
        apps.push_back(test::MakeFolderApp("Test", m_dir.path()));
        m_pFind = new CFindFrame(nullptr, std::move(apps));
        m_pFind->show();
        ASSERT_TRUE(QTest::qWaitFor([this]() { return m_pFind->AppView() != nullptr; }, WAIT_MS));
        CFilterTreeNode* app = m_pFind->Panel()->ApplicationNodes().at(0);
        m_pFind->Panel()->SelectNode(app->m_categories[CATEGORY_VIDEO - 1]);
        // Rows are added only after the scan and extraction end.
        ASSERT_TRUE(QTest::qWaitFor([&]() { return app->m_nScanState == SCANSTATE_ENDED; }, WAIT_MS));
        m_pList = static_cast<CFileView*>(app->m_categories[CATEGORY_VIDEO - 1]->m_pView);
        ASSERT_TRUE(QTest::qWaitFor([&]() { return !m_pList->IsExtractBusy(); }, WAIT_MS));
        for (int i = 0; i < 5; ++i) {
            auto file = std::make_unique<CFoundFile>();
            file->m_strPath = "/nowhere/" + std::to_string(i);
            file->m_nCategory = CATEGORY_VIDEO;
            m_pList->AddFile(std::move(file));
        }
        // The factory ignores the category it is given.
        m_pFrame = new CPlayFrame(nullptr, [](int, CPlayFrame* frame) { return new CRecordingView(frame); });
        m_pFrame->SetOuterTargets({&m_pages});
        m_pFrame->resize(800, 600);
        m_pFrame->show();
        // Shortcuts only work in the active window.
        m_pFrame->activateWindow();
        // Waiting for activation matters because the key test relies on shortcuts.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame));
    }

    void TearDown() override
    {
        delete m_pFrame;
        delete m_pFind;
    }

    // An empty list leaves nothing selected.
    void Select(std::initializer_list<int> rows)
    {
        m_pList->clearSelection();
        for (int row : rows)
            m_pList->item(row)->setSelected(true);
    }

    CRecordingView* View() const { return static_cast<CRecordingView*>(m_pFrame->ActiveView()); }
    // Reads the enabled state from the router's update query, as a menu or button would see it.
    bool Enabled(int id) { return m_pFrame->Router()->Query(id).m_bEnabled; }
    // Next or Previous until it is disabled; the indexes shown on the way.
    std::vector<int> Walk(int id)
    {
        std::vector<int> shown;
        // The cap of 10 stops the walk if a command never became disabled.
        while (Enabled(id) && shown.size() < 10) {
            m_pFrame->Router()->Execute(id);
            shown.push_back(View()->Index());
        }
        return shown;
    }

    QTemporaryDir m_dir;
    CFindFrame* m_pFind = nullptr;
    CFileView* m_pList = nullptr;
    CPlayFrame* m_pFrame = nullptr;
    CPageSwitch m_pages;
};

TEST_F(PlayWindowTest, ViewsPerCategoryMadeOnceAndKept)
{
    // 0 and 5 lie outside the categories and return -1. The view for a category is made on first
    // use and reused afterwards; the previous view is hidden when another is shown.
    EXPECT_EQ(m_pFrame->ShowViewFor(0), -1);
    EXPECT_EQ(m_pFrame->ShowViewFor(5), -1);
    ASSERT_EQ(m_pFrame->ShowViewFor(CATEGORY_VIDEO), 0);
    CPlayView* media = m_pFrame->ActiveView();
    ASSERT_EQ(m_pFrame->ShowViewFor(CATEGORY_AUDIO), 0);
    EXPECT_EQ(m_pFrame->ActiveView(), media);  // one view for video and audio
    ASSERT_EQ(m_pFrame->ShowViewFor(CATEGORY_IMAGE), 0);
    EXPECT_NE(m_pFrame->ActiveView(), media);
    EXPECT_FALSE(media->isVisible());
    ASSERT_EQ(m_pFrame->ShowViewFor(CATEGORY_VIDEO), 0);
    EXPECT_EQ(m_pFrame->ActiveView(), media);
    EXPECT_TRUE(media->isVisible());

    // A factory that makes no view still lets ShowViewFor return 0, but leaves no active view, and
    // OpenItem then returns 0.
    CPlayFrame empty(nullptr, [](int, CPlayFrame*) { return nullptr; });
    EXPECT_EQ(empty.ShowViewFor(CATEGORY_VIDEO), 0);
    EXPECT_EQ(empty.ActiveView(), nullptr);
    EXPECT_EQ(empty.OpenItem(m_pList, 0), 0);
}

TEST_F(PlayWindowTest, NavigationInTheThreeModes)
{
    struct Case {
        const char* name;
        std::function<int()> open;
        int mode, first;
        std::vector<int> next, previous, autoNext;
    };
    // For each way of opening, the table gives the first index and the indexes visited by repeated
    // Next, by repeated Previous and by auto-next. Trace for "selected 1 3 4": start at 1, Next
    // gives 3 and then 4, and Previous is disabled at once.
    const Case cases[] = {
        // One item opened: Next and Previous still walk the neighbours, the end goes back.
        {"open 2", [this]() { return m_pFrame->OpenItem(m_pList, 2); }, NAV_SINGLE, 2, {3, 4}, {1, 0}, {}},
        {"all", [this]() { return m_pFrame->PlayAll(m_pList); }, NAV_ALL, 0, {1, 2, 3, 4}, {}, {1, 2, 3, 4}},
        {"selected 1 3 4", [this]() { Select({1, 3, 4}); return m_pFrame->PlaySelected(m_pList); }, NAV_SELECTED, 1,
         {3, 4}, {}, {3, 4}},
        // Exactly one selected is the same as opening it.
        {"selected 3", [this]() { Select({3}); return m_pFrame->PlaySelected(m_pList); }, NAV_SINGLE, 3, {4}, {2, 1, 0},
         {}},
        // Nothing selected starts at item 0 walking the (empty) selection.
        {"selected none", [this]() { Select({}); return m_pFrame->PlaySelected(m_pList); }, NAV_SELECTED, 0, {}, {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.open(), 1);
        ASSERT_NE(View(), nullptr);
        EXPECT_EQ(View()->Mode(), c.mode);
        EXPECT_EQ(View()->Index(), c.first);
        EXPECT_EQ(View()->File(), m_pList->File(c.first));
        std::vector<int> autoNext;
        // Follows GetAutoNextIndex until it returns -1, moving the view with ShowItem each time;
        // the cap of 10 guards against a cycle.
        for (int index = View()->GetAutoNextIndex(); index != -1 && autoNext.size() < 10;
             index = View()->GetAutoNextIndex()) {
            View()->ShowItem(index);
            autoNext.push_back(index);
        }
        EXPECT_EQ(autoNext, c.autoNext);
        // Reopening resets the index that auto-next moved, so each walk starts from the case's
        // first item.
        c.open();
        EXPECT_EQ(Walk(ID_NEXT), c.next);
        c.open();
        EXPECT_EQ(Walk(ID_PREVIOUS), c.previous);
    }
}

TEST_F(PlayWindowTest, ShowItemOutsideTheListChangesNothing)
{
    ASSERT_EQ(m_pFrame->OpenItem(m_pList, 1), 1);
    // Indexes below 0 or at or past the row count return 0, leave the index at 1 and never reach
    // OpenFile again.
    for (int index : {-1, 5, 100}) {
        EXPECT_EQ(View()->ShowItem(index), 0);
        EXPECT_EQ(View()->Index(), 1);
    }
    EXPECT_EQ(View()->m_opened, std::vector<int>{1});
}

TEST_F(PlayWindowTest, WheelStepsThroughTheList)
{
    ASSERT_EQ(m_pFrame->OpenItem(m_pList, 2), 1);
    struct Case {
        int delta;
        Qt::KeyboardModifiers modifiers;
        int index;
    } cases[] = {{60, Qt::NoModifier, 2},  {-60, Qt::NoModifier, 2},     {240, Qt::NoModifier, 1},
                 {-120, Qt::NoModifier, 2}, {-120, Qt::ControlModifier, 2}, {120, Qt::ShiftModifier, 2}};
    for (const Case& c : cases) {
        const QPointF at(100, 100);
        QWheelEvent wheel(at, View()->mapToGlobal(at), QPoint(), QPoint(0, c.delta), Qt::NoButton, c.modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(View(), &wheel);
        QCoreApplication::processEvents();
        EXPECT_EQ(View()->Index(), c.index) << c.delta;
    }
}

TEST_F(PlayWindowTest, KeysGoBackAndWalk)
{
    ASSERT_EQ(m_pFrame->PlayAll(m_pList), 1);
    // PageDown and Ctrl+F step forward, PageUp and Ctrl+B step back.
    QTest::keyClick(View(), Qt::Key_PageDown);
    EXPECT_EQ(View()->Index(), 1);
    QTest::keyClick(View(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(View()->Index(), 2);
    QTest::keyClick(View(), Qt::Key_PageUp);
    EXPECT_EQ(View()->Index(), 1);
    QTest::keyClick(View(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(View()->Index(), 0);
    // Backspace, Return, Escape and a plain B each go back: the view closes once and one page
    // switch is asked for.
    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Return, Qt::Key_Escape, Qt::Key_B}) {
        const int closes = View()->m_nCloses, switches = m_pages.m_nSwitches;
        QTest::keyClick(View(), key);
        EXPECT_EQ(View()->m_nCloses, closes + 1) << key;
        EXPECT_EQ(m_pages.m_nSwitches, switches + 1) << key;
    }
}

TEST_F(PlayWindowTest, DoubleClickGoesBackAndCountsDownTheHint)
{
    // A tips count of 2 makes the hint band show; each double-click that goes back lowers it by
    // one.
    AppSettings().m_nShowTips = 2;
    m_pFrame->resize(800, 600);
    ASSERT_EQ(m_pFrame->OpenItem(m_pList, 0), 1);
    // While the band shows, the view starts below it and is shorter by the band's height.
    EXPECT_EQ(View()->geometry(), QRect(0, CPlayFrame::HINT_BAND_HEIGHT, 800, 600 - CPlayFrame::HINT_BAND_HEIGHT));

    // The control bar's 32 pixels at the bottom do not count.
    QTest::mouseDClick(m_pFrame, Qt::LeftButton, Qt::NoModifier, QPoint(400, 590));
    // y = 590 lies within the bottom 32 pixels of the 600-pixel frame, so neither a page switch
    // nor a tip count change is expected.
    EXPECT_EQ(m_pages.m_nSwitches, 0);
    EXPECT_EQ(AppSettings().m_nShowTips, 2);

    // A double-click on the picture goes back and lowers the tips count from 2 to 1; a second one
    // takes it to 0.
    QTest::mouseDClick(View(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
    EXPECT_EQ(m_pages.m_nSwitches, 1);
    EXPECT_EQ(AppSettings().m_nShowTips, 1);
    QTest::mouseDClick(View(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
    EXPECT_EQ(m_pages.m_nSwitches, 2);
    EXPECT_EQ(AppSettings().m_nShowTips, 0);
    // The band is gone for good: the view fills the page.
    EXPECT_EQ(View()->geometry(), QRect(0, 0, 800, 600));
}

}  // namespace
}  // namespace vorlix
