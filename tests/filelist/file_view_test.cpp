// The file list on the offscreen platform: texts, sorting, columns, command
// states, status texts, play requests, save naming, remove and delete, and
// extraction with the real tools over a scanned folder.
#include <QApplication>
#include <QActionGroup>
#include <QCheckBox>
#include <QRadioButton>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "../ui/qt_environment.h"
#include "../ui/test_apps.h"
#include "ui/common/app_resources.h"
#include "ui/common/app_settings.h"
#include "components/component_paths.h"
#include "core/model/found_file.h"
#include "core/save/save_name.h"
#include "ui/browser/failure_text.h"
#include "ui/browser/file_columns.h"
#include "ui/browser/file_grid_delegate.h"
#include "ui/browser/file_report_delegate.h"
#include "ui/browser/file_paint.h"
#include "ui/browser/file_saver.h"
#include "ui/browser/file_view.h"
#include "ui/browser/filter_panel.h"
#include "ui/browser/filter_tree.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/browser/find_frame.h"
#include "ui/browser/find_status_bar.h"
#include "ui/browser/player_host.h"
#include "ui/browser/save_all_dialog.h"
#include "ui/browser/scan_view.h"
#include "ui/controls/list_header.h"
#include "ui/framework/command_ids.h"
#include "ui/framework/messages.h"

namespace vorlix {
namespace {

using test::NextMenu;

// Time limit in milliseconds for every wait in these tests.
constexpr int WAIT_MS = 20000;
const QString kFixtures = QStringLiteral(VORLIX_FIXTURES);

// One row of test data; durationUs is in microseconds, since 65500000 shows as "1:05" below.
struct RECORD {
    const char* path;
    const char* title;
    const char* format;
    int64_t size;
    int width, height;
    int64_t durationUs;
    int64_t time;
};

// Copies every field into a new record of the given category.
std::unique_ptr<CFoundFile> MakeRecord(const RECORD& r, int32_t category)
{
    auto file = std::make_unique<CFoundFile>();
    file->m_strPath = r.path;
    file->m_strTitle = r.title;
    file->m_strFormat = r.format;
    file->m_nSize = r.size;
    file->m_nWidth = r.width;
    file->m_nHeight = r.height;
    file->m_mediaInfo.m_nDuration = r.durationUs;
    file->m_timeModified = r.time;
    file->m_nCategory = category;
    return file;
}

// Records each request as text; ShowPlayer returns whatever m_nShowResult holds, so a test can
// make it fail.
class CFakePlayer : public IPlayerHost {
public:
    int ShowPlayer() override { return m_nShowResult; }
    void OpenItem(CFileView*, int index) override { m_calls.push_back("open " + std::to_string(index)); }
    void PlaySelected(CFileView*) override { m_calls.push_back("selected"); }
    void PlayAll(CFileView*) override { m_calls.push_back("all"); }
    int m_nShowResult = 0;
    std::vector<std::string> m_calls;
};

class FileViewTest : public ::testing::Test {
protected:
    // Builds the resources from an INI store in the temporary folder and points the tools at
    // VORLIX_BIN_DIR. It also sets the English (United States) locale, so number texts such as
    // "3,076 KB" have fixed separators.
    static void SetUpTestSuite()
    {
        QSettings store(test::TempFolder() + QStringLiteral("/resources.conf"), QSettings::IniFormat);
        ASSERT_TRUE(AppResources().Build(store));
        SetComponentFolder(VORLIX_BIN_DIR);
        // The Trash of these tests lives in their own data folder.
        qputenv("XDG_DATA_HOME", (test::TempFolder() + QStringLiteral("/data")).toLocal8Bit());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void SetUp() override
    {
        // Each test starts from default settings, because commands such as List View or the column
        // toggles change them.
        AppSettings() = CAppSettings();
        ASSERT_TRUE(m_dir.isValid());
        // The scanned folder "cache" exists even when a test adds no file.
        QDir().mkpath(m_dir.filePath(QStringLiteral("cache")));
    }

    void TearDown() override
    {
        // The player host is cleared before the frame is deleted, because tests register a
        // CFakePlayer that lives on their own stack.
        SetPlayerHost(nullptr);
        delete m_pFrame;
    }

    // A frame over the folder "cache", scanned once; returns the list of
    // `category`, by default once its extraction has ended.
    CFileView* Open(int32_t category, bool untilExtracted = true)
    {
        // Each call builds a new frame over one folder application and overwrites m_pFrame, so
        // tests that open more than once delete the previous frame first.
        std::vector<std::unique_ptr<CCacheApp>> apps;
        apps.push_back(test::MakeFolderApp("Test", m_dir.filePath(QStringLiteral("cache"))));
        m_pFrame = new CFindFrame(nullptr, std::move(apps));
        // Failures the frame reports land in m_failures as "what | why".
        m_pFrame->m_reportFailure = [this](const QString& what, const QString& why) {
            m_failures << what + QStringLiteral(" | ") + why;
        };
        m_pFrame->resize(1000, 700);
        m_pFrame->show();
        EXPECT_TRUE(QTest::qWaitFor([this]() { return m_pFrame->AppView() != nullptr; }, WAIT_MS));
        CFilterTreeNode* app = m_pFrame->Panel()->ApplicationNodes().at(0);
        // Category values start at 1, so category - 1 is the node's index.
        m_pFrame->Panel()->SelectNode(app->m_categories[category - 1]);
        EXPECT_TRUE(QTest::qWaitFor([&]() { return app->m_nScanState == SCANSTATE_ENDED; }, WAIT_MS));
        auto* files = static_cast<CFileView*>(app->m_categories[category - 1]->m_pView);
        // With untilExtracted false, the list is returned while its extraction may still run.
        if (untilExtracted) {
            EXPECT_TRUE(QTest::qWaitFor([&]() { return !Scan()->IsScanBusy() && !files->IsExtractBusy(); }, WAIT_MS));
        }
        // Selecting the node must make its list the active view.
        EXPECT_EQ(m_pFrame->ActiveView(), files);
        return files;
    }

    CScanView* Scan() const
    {
        // The application node's own view is the scan view with the category tiles.
        return static_cast<CScanView*>(m_pFrame->Panel()->ApplicationNodes().at(0)->m_pView);
    }

    CCmdUI Query(int id) { return m_pFrame->Router()->Query(id); }
    bool Run(int id) { return m_pFrame->Router()->Execute(id); }

    // `file` closes when it goes out of scope at return, so the bytes are on disk before the path
    // is used.
    QString CacheFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("cache/") + name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Copies of a fixture into the cache folder as name0.ext, name1.ext, ...
    void CopyFixture(const QString& fixture, const QString& name, const QString& ext, int copies)
    {
        // Each copy is named name + index + "." + ext; for example, 120 copies of "p" give
        // "p0.jpg" to "p119.jpg".
        for (int i = 0; i < copies; ++i)
            ASSERT_TRUE(QFile::copy(kFixtures + QStringLiteral("/filelist/") + fixture,
                                    m_dir.filePath(QStringLiteral("cache/%1%2.%3").arg(name).arg(i).arg(ext))));
    }

    // Counts the records that have a thumbnail.
    static int ThumbnailCount(const CFileView* files)
    {
        int made = 0;
        for (int i = 0; i < files->count(); ++i)
            made += files->File(i)->HasThumbnail() ? 1 : 0;
        return made;
    }

    // Paths in the list's current row order, for checking sorts.
    std::vector<std::string> Paths(const CFileView* files)
    {
        std::vector<std::string> paths;
        for (int i = 0; i < files->count(); ++i)
            paths.push_back(files->File(i)->m_strPath);
        return paths;
    }

    QTemporaryDir m_dir;
    CFindFrame* m_pFrame = nullptr;
    QStringList m_failures;  // what the frame reported, "what | why"
};

TEST_F(FileViewTest, ColumnAndStatusTexts)
{
    struct Case {
        RECORD record;
        int32_t category;
        const char* resolution;
        const char* duration;
        const char* size;
        const char* information;
    } cases[] = {
        {{"/c/a", "a", "jpg", 500, 100, 80, 0, 0}, CATEGORY_IMAGE, "100 x 80", "", "0 KB",
         "jpg,  100 x 80,  0.49 KB,  DATE"},
        {{"/c/b", "b", "flv", 3 * 1048576 + 5000, 1920, 1080, 65500000, 0}, CATEGORY_VIDEO, "1920 x 1080", "1:05",
         "3,076 KB", "flv,  1920 x 1080,  1:05,  3.00 MB,  DATE"},
        {{"/c/c", "c", "mp3", 2048, 0, 0, 4000000, 0}, CATEGORY_AUDIO, "", "0:04", "2 KB",
         "mp3,  0:04,  2.00 KB,  DATE"},
        {{"/c/d", "", "swf", 0, 0, 0, 0, 0}, CATEGORY_FLASH, "", "", "0 KB", "swf,  ,  DATE"},
        // Past 4 GB the whole 64-bit size is divided.
        {{"/c/e", "e", "mp4", 5LL << 30, 0, 0, 0, 0}, CATEGORY_VIDEO, "", "", "5,242,880 KB",
         "mp4,  ,  ,  5120.00 MB,  DATE"},
    };
    // The Size column divides by 1024 and drops the fraction, while the information text keeps two
    // decimals. So 500 bytes give "0 KB" and "0.49 KB", and 3 * 1048576 + 5000 = 3150728 bytes
    // give "3,076 KB" and "3.00 MB". 65500000 microseconds gives "1:05". An empty field still
    // keeps its place between the commas, as the Flash row shows.
    for (const Case& c : cases) {
        auto file = MakeRecord(c.record, c.category);
        // The date text comes from DateText itself and replaces "DATE", so the expectation does
        // not depend on how dates are written.
        const QString date = DateText(*file);
        EXPECT_EQ(ResolutionText(*file), QLatin1String(c.resolution)) << c.record.path;
        EXPECT_EQ(DurationText(*file), QLatin1String(c.duration)) << c.record.path;
        EXPECT_EQ(SizeText(*file), QLatin1String(c.size)) << c.record.path;
        EXPECT_EQ(InformationText(*file), QString::fromLatin1(c.information).replace(QLatin1String("DATE"), date))
            << c.record.path;
    }
}

// A body kept in part shows what the cache has of what the response named.
TEST_F(FileViewTest, SizeOfABodyKeptInPart)
{
    struct Case {
        int64_t prefix;
        int64_t pastGap;  // bytes stored after a gap
        int64_t fullSize;
        const char* size;
    } cases[] = {
        {int64_t(2.1 * 1048576), 0, int64_t(3.2 * 1048576), "2.1 MB of 3.2 MB"},
        {5986, 0, 11973, "5.8 KB of 11.7 KB"},
        {65536, 3193, 6425721, "67.1 KB of 6.1 MB"},
        {1048576, 2048, -1, "1.0 MB (partial)"},
        {3LL << 30, 0, 5LL << 30, "3.0 GB of 5.0 GB"},
        {4096, 0, 4096, "4 KB"},  // whole: as any other file
    };
    // The text sets the stored bytes, prefix plus pastGap, against the full size. For example,
    // 65536 + 3193 = 68729 bytes is 67.1 KB, and 6425721 bytes is 6.1 MB. A full size of -1 gives
    // "(partial)" instead, and a body kept whole falls back to the plain Size text.
    for (const Case& c : cases) {
        auto file = MakeRecord({"/c/entry_s", "v", "mp4", c.prefix, 0, 0, 0, 0}, CATEGORY_VIDEO);
        file->m_container = ContainerKind::ChromiumSimple;
        // The prefix sits at offset 24 of the entry file.
        file->m_body.ranges = {{24, c.prefix}};
        if (c.pastGap > 0)
            file->m_pastGap = {{c.prefix + 100, 24 + c.prefix, c.pastGap}};
        file->m_nStoredTotal = c.prefix + c.pastGap;
        file->m_nFullSize = c.fullSize;
        EXPECT_EQ(SizeText(*file), QLatin1String(c.size)) << c.size;
    }
}

TEST_F(FileViewTest, QualityBadgeOnlyForExactHeights)
{
    const struct {
        int height;
        const char* text;
    } cases[] = {{720, "HD"}, {1080, "HD1080"}, {800, ""}, {0, ""}};
    // Only heights of exactly 720 and 1080 get a badge; 800 and an unknown 0 get none.
    for (const auto& c : cases) {
        auto file = MakeRecord({"/v", "v", "mp4", 1, 1280, c.height, 0, 0}, CATEGORY_VIDEO);
        EXPECT_EQ(QualityText(*file), QLatin1String(c.text)) << c.height;
    }
}

TEST_F(FileViewTest, SortingByFileNamesAndDirections)
{
    CFileView* files = Open(CATEGORY_VIDEO);
    // Titles run the other way from the cache's file names.
    files->AddFile(MakeRecord({"/c/B", "a title", "flv", 300, 0, 720, 3, 30}, CATEGORY_VIDEO));
    files->AddFile(MakeRecord({"/c/a", "c title", "MP4", 100, 0, 1080, 1, 10}, CATEGORY_VIDEO));
    files->AddFile(MakeRecord({"/c/C", "b title", "webm", 200, 0, 480, 2, 20}, CATEGORY_VIDEO));

    // Names compare without case, so "/c/a" sorts before "/c/B" and "/c/C".
    files->SortByColumn(COLUMN_FILE_NAME);
    EXPECT_EQ(Paths(files), (std::vector<std::string>{"/c/a", "/c/B", "/c/C"}));
    // A first sort is ascending (1); the same column again reverses to -1.
    EXPECT_EQ(files->SortDirection(), 1);
    files->SortByColumn(COLUMN_FILE_NAME);
    EXPECT_EQ(Paths(files), (std::vector<std::string>{"/c/C", "/c/B", "/c/a"})) << "same heading again reverses";
    files->SortByColumn(COLUMN_SIZE);
    EXPECT_EQ(files->SortDirection(), -1) << "another heading keeps the direction";
    // Another column keeps the descending direction: sizes 300, 200 and 100 give B, C, a.
    EXPECT_EQ(Paths(files), (std::vector<std::string>{"/c/B", "/c/C", "/c/a"}));

    const struct {
        int column;
        std::vector<std::string> ascending;
    } orders[] = {
        {COLUMN_FORMAT, {"/c/B", "/c/a", "/c/C"}},
        {COLUMN_RESOLUTION, {"/c/C", "/c/B", "/c/a"}},
        {COLUMN_DURATION, {"/c/a", "/c/C", "/c/B"}},
        {COLUMN_DATE, {"/c/a", "/c/C", "/c/B"}},
    };
    // Each expected list is the ascending order reversed. Formats compare without case, so "MP4"
    // falls between "flv" and "webm". The widths are all 0, and heights 480, 720 and 1080 give C,
    // B, a.
    for (const auto& order : orders) {
        files->SortByColumn(order.column);  // keeps descending
        std::vector<std::string> descending(order.ascending.rbegin(), order.ascending.rend());
        EXPECT_EQ(Paths(files), descending) << order.column;
    }
}

TEST_F(FileViewTest, ColumnTogglesFollowTheSetting)
{
    CFileView* files = Open(CATEGORY_IMAGE);
    // 0x7F turns bits 0 to 6 on and the URL bit 0x80 off. Each column's bit is 1 shifted by its
    // index: Format, index 2, is 0x04, and URL, index 7, is 0x80.
    AppSettings().m_dwColumns = 0x7F;
    EXPECT_TRUE(Run(ID_LIST_VIEW));
    // View style 1 is the list with its header; 0 is the grid.
    EXPECT_EQ(AppSettings().m_nViewStyle, 1);
    EXPECT_TRUE(files->Header()->isVisible());

    // Thumbnail and File Name cannot be toggled from the menu.
    EXPECT_FALSE(Query(ID_COLUMN_THUMBNAIL).m_bEnabled);
    EXPECT_FALSE(Query(ID_COLUMN_THUMBNAIL + 1).m_bEnabled);
    const struct {
        int column;
        int bit;
    } toggles[] = {{COLUMN_FORMAT, 0x04}, {COLUMN_DURATION, 0x10}, {COLUMN_SIZE, 0x20}, {COLUMN_URL, 0x80}};
    // Each toggle flips its bit, hides or shows the header section and flips the menu check.
    for (const auto& t : toggles) {
        const bool before = AppSettings().m_dwColumns & t.bit;
        EXPECT_EQ(Query(ID_COLUMN_THUMBNAIL + t.column).m_bChecked, before) << t.column;
        EXPECT_TRUE(Run(ID_COLUMN_THUMBNAIL + t.column));
        EXPECT_EQ(bool(AppSettings().m_dwColumns & t.bit), !before) << t.column;
        EXPECT_EQ(files->Header()->isSectionHidden(t.column), before) << t.column;
        EXPECT_EQ(Query(ID_COLUMN_THUMBNAIL + t.column).m_bChecked, !before) << t.column;
    }
    // Toggling File Name directly still leaves its bit 0x02 set.
    files->ToggleColumn(COLUMN_FILE_NAME);
    EXPECT_TRUE(AppSettings().m_dwColumns & 0x02) << "the name column always shows";
}

TEST_F(FileViewTest, CommandStatesFollowItemsSelectionAndCategory)
{
    const struct {
        int32_t category;
        bool duration, quality, resolution;
    } categories[] = {
        {CATEGORY_IMAGE, false, false, true},
        {CATEGORY_VIDEO, true, true, false},
        {CATEGORY_AUDIO, true, false, false},
        {CATEGORY_FLASH, false, false, false},
    };
    const int itemCommands[] = {ID_PLAY, ID_SAVE, ID_OPEN_FOLDER, ID_REMOVE_ITEM, ID_DELETE_FILE, ID_PROPERTIES};
    const int allCommands[] = {ID_PLAY_ALL,         ID_SAVE_ALL,   ID_EXPORT_LIST,
                               ID_REMOVE_ALL_ITEMS, ID_DELETE_ALL_FILES, ID_SELECT_ALL};
    // Item commands need a selection, and list-wide commands need at least one item. Show
    // Duration, Show Quality and Show Resolution depend only on the category.
    for (const auto& c : categories) {
        CFileView* files = Open(c.category);
        for (int id : itemCommands)
            EXPECT_FALSE(Query(id).m_bEnabled) << id;
        for (int id : allCommands)
            EXPECT_FALSE(Query(id).m_bEnabled) << id;
        files->AddFile(MakeRecord({"/c/x", "x", "f", 1, 0, 0, 0, 0}, c.category));
        for (int id : allCommands)
            EXPECT_TRUE(Query(id).m_bEnabled) << id;
        for (int id : itemCommands)
            EXPECT_FALSE(Query(id).m_bEnabled) << id;
        files->item(0)->setSelected(true);
        for (int id : itemCommands)
            EXPECT_TRUE(Query(id).m_bEnabled) << id;
        EXPECT_EQ(Query(ID_SHOW_DURATION).m_bEnabled, c.duration) << c.category;
        EXPECT_EQ(Query(ID_SHOW_QUALITY).m_bEnabled, c.quality) << c.category;
        EXPECT_EQ(Query(ID_SHOW_RESOLUTION).m_bEnabled, c.resolution) << c.category;
        // A fresh frame shows the grid.
        EXPECT_TRUE(Query(ID_GRID_VIEW).m_bChecked);
        EXPECT_FALSE(Query(ID_LIST_VIEW).m_bChecked);
        // Deleted each round, because the next Open overwrites m_pFrame.
        delete m_pFrame;
        m_pFrame = nullptr;
    }
}

TEST_F(FileViewTest, ThumbnailSizeCommands)
{
    Open(CATEGORY_IMAGE);
    const struct {
        int id;
        SIZE32 large, small;
    } cases[] = {{ID_LARGE_THUMBNAILS, {320, 240}, {240, 180}},
                 {ID_SMALL_THUMBNAILS, {160, 120}, {80, 60}},
                 {ID_MEDIUM_THUMBNAILS, {240, 180}, {160, 120}}};
    // Each size command sets the large and the small thumbnail sizes together, the small one a
    // step below. Large is 320x240 with 240x180, medium 240x180 with 160x120, and small 160x120
    // with 80x60.
    for (const auto& c : cases) {
        EXPECT_TRUE(Run(c.id));
        EXPECT_EQ(AppSettings().m_sizeThumbnailL.cx, c.large.cx);
        EXPECT_EQ(AppSettings().m_sizeThumbnailL.cy, c.large.cy);
        EXPECT_EQ(AppSettings().m_sizeThumbnailS.cx, c.small.cx);
        EXPECT_EQ(AppSettings().m_sizeThumbnailS.cy, c.small.cy);
    }
}

TEST_F(FileViewTest, ViewStyleReachesListsShownLater)
{
    CFileView* images = Open(CATEGORY_IMAGE);
    EXPECT_TRUE(Run(ID_LIST_VIEW));
    EXPECT_TRUE(images->Header()->isVisible());
    CFilterTreeNode* app = m_pFrame->Panel()->ApplicationNodes().at(0);
    // The video list is first shown after List View was chosen; it must still come up in list mode
    // with its header.
    m_pFrame->Panel()->SelectNode(app->m_categories[CATEGORY_VIDEO - 1]);
    auto* videos = static_cast<CFileView*>(app->m_categories[CATEGORY_VIDEO - 1]->m_pView);
    EXPECT_EQ(m_pFrame->ActiveView(), videos);
    EXPECT_TRUE(videos->Header()->isVisible());
    EXPECT_EQ(videos->viewMode(), QListView::ListMode);
}

TEST_F(FileViewTest, HoverButtonsAndLinksAreHit)
{
    CFileView* files = Open(CATEGORY_VIDEO);
    files->AddFile(MakeRecord({"/c/a", "a", "flv", 1, 0, 0, 0, 0}, CATEGORY_VIDEO));
    // Style 0 is the grid with buttons placed by CFileGridDelegate; style 1 is the list with links
    // in the File Name cell.
    for (int style : {0, 1}) {
        files->ApplyViewStyle(style);
        QApplication::processEvents();
        // processEvents lets the new style lay the item out before its rect is read.
        const QRect bounds = files->visualRect(files->model()->index(0, 0));
        QRect play, save;
        if (style == 0) {
            play = CFileGridDelegate::PlayButtonRect(bounds);
            save = CFileGridDelegate::SaveButtonRect(bounds);
        } else {
            // The links sit in the File Name cell, found from the header's section position and
            // width within the row.
            const QRect cell(bounds.left() + files->Header()->sectionPosition(COLUMN_FILE_NAME), bounds.top(),
                             files->Header()->sectionSize(COLUMN_FILE_NAME), bounds.height());
            play = CFileReportDelegate::PlayLinkRect(cell);
            save = CFileReportDelegate::SaveLinkRect(cell);
        }
        // -2 is not an answer HitButton gives here, so the checks show that the item is written: 0
        // on a hit, -1 on a miss.
        int item = -2;
        EXPECT_EQ(files->HitButton(play.center(), &item), HOVER_PLAY) << style;
        EXPECT_EQ(item, 0);
        EXPECT_EQ(files->HitButton(save.center(), &item), HOVER_SAVE) << style;
        EXPECT_EQ(files->HitButton(bounds.topLeft() + QPoint(2, 2), &item), HOVER_NONE) << style;
        // 200 pixels below the only row hits no item.
        EXPECT_EQ(files->HitButton(QPoint(bounds.left() + 5, bounds.bottom() + 200), &item), HOVER_NONE) << style;
        EXPECT_EQ(item, -1) << style;
    }
}

TEST_F(FileViewTest, ContextMenusOfHeaderItemsAndBackground)
{
    CFileView* files = Open(CATEGORY_VIDEO);
    files->AddFile(MakeRecord({"/c/a", "a", "flv", 1, 0, 0, 0, 0}, CATEGORY_VIDEO));
    EXPECT_TRUE(Run(ID_LIST_VIEW));
    QApplication::processEvents();
    // The header's menu lists every column heading in column order.
    const QStringList columns = NextMenu([&]() { emit files->Header()->customContextMenuRequested(QPoint(5, 5)); });
    EXPECT_EQ(columns, QStringList({"Thumbnail", "File Name", "Format", "Resolution", "Duration", "Size", "Date",
                                    "URL"}));
    // Sends a mouse context-menu event to the viewport at `pos` and returns the texts of the menu
    // that opens.
    auto menuAt = [&](const QPoint& pos) {
        return NextMenu([&]() {
            QContextMenuEvent event(QContextMenuEvent::Mouse, pos, files->viewport()->mapToGlobal(pos));
            QApplication::sendEvent(files->viewport(), &event);
        });
    };
    files->item(0)->setSelected(true);
    // (10, 10) lies on the selected first row, so the item menu opens, starting with Play.
    const QStringList item = menuAt(QPoint(10, 10));
    ASSERT_FALSE(item.isEmpty());
    EXPECT_EQ(item.front(), QLatin1String("Play"));
    EXPECT_TRUE(item.contains(QLatin1String("Delete File from Cache")));
    files->clearSelection();
    // (10, 300) lies below the only row, so with no selection the list's own menu opens.
    const QStringList background = menuAt(QPoint(10, 300));
    EXPECT_TRUE(background.contains(QLatin1String("Save All...")));
    EXPECT_TRUE(background.contains(QLatin1String("List View")));
}

TEST_F(FileViewTest, StatusPaneDescribesTheSelection)
{
    CFileView* files = Open(CATEGORY_IMAGE);
    files->AddFile(MakeRecord({"/c/a", "a", "png", 500, 10, 20, 0, 0}, CATEGORY_IMAGE));
    files->AddFile(MakeRecord({"/c/b", "b", "gif", 5000, 0, 0, 0, 0}, CATEGORY_IMAGE));
    CFindStatusBar* bar = m_pFrame->StatusBar();
    files->item(0)->setSelected(true);
    // UpdateInformation runs after each selection change. Pane 1 describes one item, counts
    // several and is empty for none.
    files->UpdateInformation();
    EXPECT_TRUE(bar->PaneText(1).startsWith(QLatin1String("png,  10 x 20,  0.49 KB,  "))) << bar->PaneText(1).toStdString();
    files->item(1)->setSelected(true);
    files->UpdateInformation();
    EXPECT_EQ(bar->PaneText(1), QLatin1String("2 items selected"));
    files->clearSelection();
    files->UpdateInformation();
    EXPECT_EQ(bar->PaneText(1), QString());
}

TEST_F(FileViewTest, UsualTextsShowWholeInColumnsAndStatusBar)
{
    CFileView* files = Open(CATEGORY_VIDEO);
    // 1280 x 1024 is the size at which the usual texts must fit whole.
    m_pFrame->resize(1280, 1024);
    EXPECT_TRUE(Run(ID_LIST_VIEW));
    const RECORD usual[] = {
        {"/c/a", "a", "mp4", 3 * 1048576, 1280, 720, 65500000, 1767225599},
        {"/c/b", "b", "webm", 900LL * 1048576, 1920, 1080, 7200000000LL, 1798761540},
        {"/c/c", "c", "flv", 5000000, 640, 360, 30000000, 1700000000},
    };
    for (const RECORD& r : usual)
        files->AddFile(MakeRecord(r, CATEGORY_VIDEO));
    // A video kept at its start and its end: "67.1 KB of 612.1 MB".
    auto partial = MakeRecord({"/c/d_s", "d", "mp4", 65536, 1280, 720, 0, 1767225599}, CATEGORY_VIDEO);
    partial->m_container = ContainerKind::ChromiumSimple;
    partial->m_body.ranges = {{24, 65536}};
    partial->m_pastGap = {{641800000, 24 + 65536, 3193}};
    partial->m_nStoredTotal = 65536 + 3193;
    partial->m_nFullSize = 641800000 + 3193;
    files->AddFile(std::move(partial));
    QApplication::processEvents();
    // Each column must hold its heading plus 12 pixels of padding and 12 for the sort arrow, and
    // every cell text plus 12.
    const QFontMetrics metrics = files->fontMetrics();
    // Indexed by column; the Thumbnail and File Name headings are not measured.
    const QStringList headings = {"", "", "Format", "Resolution", "Duration", "Size", "Date"};
    for (int column = COLUMN_FORMAT; column <= COLUMN_DATE; ++column) {
        const int width = files->Header()->sectionSize(column);
        EXPECT_GE(width, metrics.horizontalAdvance(headings[column]) + 12 + 12) << "heading and sort arrow, " << column;
        for (int row = 0; row < files->count(); ++row) {
            const QString text = ColumnText(*files->File(row), column);
            EXPECT_GE(width, metrics.horizontalAdvance(text) + 12) << text.toStdString();
        }
    }
    // The information pane at 1280 pixels holds a selected video's whole description.
    CFindStatusBar* bar = m_pFrame->StatusBar();
    for (int row = 0; row < files->count(); ++row) {
        files->clearSelection();
        files->item(row)->setSelected(true);
        files->UpdateInformation();
        // Pane 1's text area must be as wide as each row's description, the partial video's
        // included.
        EXPECT_GE(bar->TextRect(1).width(), bar->fontMetrics().horizontalAdvance(bar->PaneText(1)))
            << bar->PaneText(1).toStdString();
    }
    EXPECT_GE(bar->TextRect(0).width(), 300) << "the message pane keeps room for the prompts";
}

TEST_F(FileViewTest, KeyboardMenusRadioViewsAndArrowsAfterRemove)
{
    CFileView* files = Open(CATEGORY_VIDEO);
    for (const char* name : {"/c/a", "/c/b", "/c/c", "/c/d"})
        files->AddFile(MakeRecord({name, name + 3, "flv", 1, 0, 0, 0, 0}, CATEGORY_VIDEO));
    m_pFrame->activateWindow();
    // The window must be active for the key clicks below to reach the list.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame));

    // Grid and list are one choice.
    QAction* grid = m_pFrame->Router()->Action(ID_GRID_VIEW);
    QAction* list = m_pFrame->Router()->Action(ID_LIST_VIEW);
    ASSERT_NE(grid->actionGroup(), nullptr);
    EXPECT_EQ(grid->actionGroup(), list->actionGroup());
    EXPECT_TRUE(grid->actionGroup()->isExclusive());
    list->trigger();
    EXPECT_TRUE(list->isChecked());
    EXPECT_FALSE(grid->isChecked());
    list->trigger();
    EXPECT_TRUE(list->isChecked()) << "choosing the shown view again keeps it";

    // Shift+F10 opens the menu of the current item, or of the list.
    files->setFocus();
    // Row 1 becomes current, so Shift+F10 opens the item menu; after clearSelection the same key
    // opens the list's menu.
    files->setCurrentRow(1);
    QStringList menu = NextMenu([&]() { QTest::keyClick(files, Qt::Key_F10, Qt::ShiftModifier); });
    ASSERT_FALSE(menu.isEmpty());
    EXPECT_EQ(menu.front(), QLatin1String("Play"));
    files->clearSelection();
    menu = NextMenu([&]() { QTest::keyClick(files, Qt::Key_F10, Qt::ShiftModifier); });
    ASSERT_FALSE(menu.isEmpty());
    EXPECT_EQ(menu.front(), QLatin1String("Play All"));

    // Remove through the menu's command: the arrows go on from where the item was.
    files->setCurrentRow(1);
    // Focus goes to the tree first, so the check below shows that removing gives the focus back to
    // the list.
    m_pFrame->Panel()->Tree()->setFocus();
    EXPECT_TRUE(Run(ID_REMOVE_ITEM));
    ASSERT_EQ(files->count(), 3);
    EXPECT_TRUE(files->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // the list view is showing
    // The rows left are a, c and d, and the current row stays at 1, so Down reaches row 2, "/c/d".
    EXPECT_EQ(files->GetSelectedItem(), 2);
    EXPECT_EQ(files->File(2)->m_strPath, "/c/d");
}

TEST_F(FileViewTest, PlayRequestsGoThroughShowPlayer)
{
    CFileView* files = Open(CATEGORY_VIDEO);
    files->AddFile(MakeRecord({"/c/a", "a", "flv", 1, 0, 0, 0, 0}, CATEGORY_VIDEO));
    files->AddFile(MakeRecord({"/c/b", "b", "flv", 1, 0, 0, 0, 0}, CATEGORY_VIDEO));
    files->item(1)->setSelected(true);

    // No play window: nothing happens.
    EXPECT_TRUE(Run(ID_PLAY));

    CFakePlayer player;
    SetPlayerHost(&player);
    // With ShowPlayer failing, Play is still handled, but no request reaches the player.
    player.m_nShowResult = -1;
    EXPECT_TRUE(Run(ID_PLAY));
    EXPECT_TRUE(player.m_calls.empty()) << "ShowPlayer failed: nothing more";

    player.m_nShowResult = 0;
    EXPECT_TRUE(Run(ID_PLAY));
    EXPECT_TRUE(Run(ID_PLAY_ALL));
    // A hover button message with ID_PLAY opens row 1; any other id is ignored.
    PostMessage(files, WM_HOVER_BUTTON, ID_PLAY, 1);
    PostMessage(files, WM_HOVER_BUTTON, 12345, 1);  // ignored
    // Waits 50 ms so the posted messages are delivered before the double-click.
    QTest::qWait(50);
    emit files->itemDoubleClicked(files->item(0));
    // The double-click is emitted directly, so opening row 0 comes last.
    EXPECT_EQ(player.m_calls, (std::vector<std::string>{"selected", "all", "open 1", "open 0"}));
}

TEST_F(FileViewTest, RemoveKeepsFilesDeleteRemovesOnlyWhatWentAway)
{
    CFileView* files = Open(CATEGORY_IMAGE);
    const QString kept = CacheFile(QStringLiteral("kept"), "x");
    const QString trashed = CacheFile(QStringLiteral("trashed"), "x");
    const QString removed = CacheFile(QStringLiteral("removed"), "x");
    const QString block = CacheFile(QStringLiteral("data_1"), "x");
    // The rows are kept, trashed, removed, and data_1, which is marked as a shared block file.
    for (const QString& path : {kept, trashed, removed, block}) {
        auto file = MakeRecord({"", "", "png", 1, 0, 0, 0, 0}, CATEGORY_IMAGE);
        file->m_strPath = path.toStdString();
        // The scan folder is set because deleting judges each path against it, as the refusal text
        // below names.
        file->m_strScanFolder = QFileInfo(path).path().toStdString();
        if (path == block)
            file->m_container = ContainerKind::ChromiumBlock;
        files->AddFile(std::move(file));
    }
    // Remove: the item goes, the file stays.
    files->item(2)->setSelected(true);
    // Row 2 is "removed".
    EXPECT_TRUE(Run(ID_REMOVE_ITEM));
    EXPECT_EQ(files->count(), 3);
    EXPECT_TRUE(QFile::exists(removed));

    // To the Trash: the file leaves the cache and its item the list.
    files->DeleteFiles({1}, false);
    // After the remove, row 1 is "trashed"; it goes to the Trash under the data folder set for the
    // suite.
    EXPECT_FALSE(QFile::exists(trashed));
    EXPECT_TRUE(QDir(test::TempFolder() + QStringLiteral("/data/Trash/files")).exists(QStringLiteral("trashed")));
    EXPECT_EQ(Paths(files), (std::vector<std::string>{kept.toStdString(), block.toStdString()}));

    // A shared block file is never deleted, and the window says so.
    QString said;
    files->m_reportFailures = [&](const QString&, const QString& text) { said = text; };
    // Row 1 is now the block file. It is refused, so it stays on disk and in the list.
    files->DeleteFiles({1}, false);
    EXPECT_TRUE(QFile::exists(block));
    EXPECT_EQ(files->count(), 2);
    EXPECT_EQ(said, QStringLiteral("Could not delete 1 file(s):\n") + block +
                        QStringLiteral(" (not a file of its own inside the scanned cache folder)"));

    // For good only after our own question.
    int asked = 0;
    // The confirmation gets the number of files; returning false keeps them.
    files->m_confirmPermanentDelete = [&](int count) {
        ++asked;
        EXPECT_EQ(count, 1);
        return false;
    };
    files->DeleteFiles({0}, true);
    EXPECT_TRUE(QFile::exists(kept));
    files->m_confirmPermanentDelete = [&](int) {
        ++asked;
        return true;
    };
    // Ctrl+Shift+Delete is the same command, for good.
    files->clearSelection();
    files->item(0)->setSelected(true);
    // Ctrl+Shift+Delete asks the same question. This time the answer is yes, so "kept" is gone and
    // is not in the Trash either.
    QTest::keyClick(files, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(QFile::exists(kept));
    EXPECT_FALSE(QDir(test::TempFolder() + QStringLiteral("/data/Trash/files")).exists(QStringLiteral("kept")));
    EXPECT_EQ(files->count(), 1);
}

TEST_F(FileViewTest, DragOffersCleanFiles)
{
    CFileView* files = Open(CATEGORY_VIDEO);
    const QString plain = CacheFile(QStringLiteral("plain.flv"), "FLV plain");
    // The entry file holds 6 header bytes, then the body "FLV body" at offset 6 for 8 bytes, then
    // a trailer.
    const QString entry = CacheFile(QStringLiteral("9F00AA"), "HEADERFLV bodyTRAILER");
    auto a = MakeRecord({"", "plain", "flv", 9, 0, 0, 0, 0}, CATEGORY_VIDEO);
    a->m_strPath = plain.toStdString();
    auto b = MakeRecord({"", "clip", "flv", 8, 0, 0, 0, 0}, CATEGORY_VIDEO);
    b->m_strPath = entry.toStdString();
    // Only the container record is copied out; the plain file is offered at its own path.
    b->m_container = ContainerKind::FirefoxCache2;
    b->m_body.ranges = {{6, 8}};
    files->AddFile(std::move(a));
    files->AddFile(std::move(b));

    const QList<QUrl> urls = files->DragUrls({0, 1});
    ASSERT_EQ(urls.size(), 2);
    EXPECT_EQ(urls[0].toLocalFile(), plain);
    // The copy is named from title and format, "clip.flv", and holds only the body range.
    const QString copy = urls[1].toLocalFile();
    EXPECT_EQ(QFileInfo(copy).fileName(), QLatin1String("clip.flv"));
    QFile body(copy);
    ASSERT_TRUE(body.open(QIODevice::ReadOnly));
    EXPECT_EQ(body.readAll(), QByteArray("FLV body"));
    EXPECT_EQ(QFileInfo(QFileInfo(copy).path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0)
        << "no one else reads the copies";
    // No rows give no URLs.
    EXPECT_TRUE(files->DragUrls({}).isEmpty());

    delete m_pFrame;  // the copies go with the list
    m_pFrame = nullptr;
    EXPECT_FALSE(QFile::exists(copy));
}

TEST(FileSaverTest, ProposedNames)
{
    CFoundFile clip;
    clip.m_strPath = "/cache/ABCDEF";
    clip.m_strTitle = "clip";
    clip.m_strFormat = "flv";
    // The name is the title, a dot and the format.
    EXPECT_EQ(SaveFileName(clip), "clip.flv");
    // A Flash record never gets a title: still no hidden ".swf".
    CFoundFile flash;
    flash.m_strPath = "/cache/0123";
    flash.m_strFormat = "swf";
    // With no title the name is made another way, but it still ends in ".swf" and does not start
    // with a dot.
    const std::string name = SaveFileName(flash);
    EXPECT_FALSE(name.empty());
    EXPECT_NE(name.front(), '.');
    EXPECT_TRUE(name.size() > 4 && name.compare(name.size() - 4, 4, ".swf") == 0) << name;
}

TEST(FileSaverTest, BatchNamesNeverOverwriteEachOtherNorAskedFiles)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("body"));
    QFile body(source);
    ASSERT_TRUE(body.open(QIODevice::WriteOnly));
    // "HEADER-" is 7 bytes, so the range {7, 11} picks "clean bytes".
    body.write("HEADER-clean bytes-TRAILER");
    body.close();
    auto record = [&](const char* title) {
        auto file = std::make_unique<CFoundFile>();
        file->m_strPath = source.toStdString();
        file->m_strTitle = title;
        file->m_strFormat = "flv";
        file->m_container = ContainerKind::FirefoxCache2;
        file->m_body.ranges = {{7, 11}};
        return file;
    };
    // Two records share the title "clip", and "other" meets a file already in the target.
    auto a = record("clip"), b = record("clip"), c = record("other");
    const std::vector<const CFoundFile*> batch = {a.get(), b.get(), c.get()};

    for (bool replace : {false, true}) {
        QTemporaryDir target;
        QFile existing(target.filePath(QStringLiteral("other.flv")));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("mine");
        existing.close();
        // Only "other.flv" already exists in the target.
        EXPECT_EQ(CountExistingNames(batch, target.path().toStdString()), 1);
        std::vector<std::string> saved;
        // Both rounds save all three, and the second "clip" becomes "clip (2).flv". Without
        // replace, "other" becomes "other (2).flv" and the existing file keeps "mine"; with
        // replace, it is overwritten.
        EXPECT_EQ(SaveFilesIntoFolder(batch, target.path().toStdString(), replace, &saved), 3);
        QStringList names = QDir(target.path()).entryList(QDir::Files, QDir::Name);
        QStringList expected = {"clip (2).flv", "clip.flv", "other.flv"};
        if (!replace)
            expected << "other (2).flv";
        expected.sort();
        EXPECT_EQ(names, expected) << replace;
        QFile mine(target.filePath(QStringLiteral("other.flv")));
        ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
        EXPECT_EQ(mine.readAll(), replace ? QByteArray("clean bytes") : QByteArray("mine")) << replace;
        QFile clip(target.filePath(QStringLiteral("clip (2).flv")));
        ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
        EXPECT_EQ(clip.readAll(), QByteArray("clean bytes")) << "the body, not the cache's wrapping";
    }
    // Each file that cannot be saved is named with its target and the reason.
    const std::string missing = dir.filePath(QStringLiteral("missing")).toStdString();
    std::vector<std::string> failures;
    // The target folder does not exist, so nothing is saved. The one failure reads "source to
    // target: cannot write in folder: reason".
    EXPECT_EQ(SaveFilesIntoFolder({a.get()}, missing, false, nullptr, &failures), 0);
    EXPECT_EQ(failures, std::vector<std::string>{source.toStdString() + " to " + missing +
                                                 "/clip.flv: cannot write in " + missing +
                                                 ": No such file or directory"});
}

// Save All's worker: a stop ends the batch after the file being written;
// what was saved stays whole and nothing temporary is left.
TEST(FileSaverTest, AStopEndsTheBatchAfterTheFileBeingWritten)
{
    QTemporaryDir dir;
    std::vector<std::unique_ptr<CFoundFile>> records;
    std::vector<const CFoundFile*> batch;
    for (const char* name : {"one", "two", "three"}) {
        QFile body(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(body.open(QIODevice::WriteOnly));
        body.write(QByteArray(100000, 'x'));
        auto record = std::make_unique<CFoundFile>();
        record->m_strPath = body.fileName().toStdString();
        record->m_strFormat = "bin";
        record->m_body.ranges = {{0, 100000}};
        records.push_back(SaveCopy(*record));  // what the worker saves
        batch.push_back(records.back().get());
    }
    QTemporaryDir target;
    StopFlag stop{STOP_NONE};
    std::vector<size_t> heard;
    // The callback hears the count after each finished file and raises the stop at the first. So
    // the call returns 1, and "two" and "three" are never written.
    EXPECT_EQ(SaveFilesIntoFolder(batch, target.path().toStdString(), false, nullptr, nullptr, &stop,
                                  [&](size_t done) {
                                      heard.push_back(done);
                                      stop.store(STOP_REQUESTED);
                                  }),
              1);
    EXPECT_EQ(heard, std::vector<size_t>{1});
    // Hidden entries are listed too, so a temporary file left behind would fail the count.
    const QFileInfoList left = QDir(target.path()).entryInfoList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].fileName(), QStringLiteral("one.bin"));
    EXPECT_EQ(left[0].size(), 100000);
}

// A long list of failures shows its first lines and how many more there
// are: the box fits the screen and the count adds up.
TEST(FailureTextTest, FirstLinesAndHowManyMore)
{
    const struct {
        size_t count;
        const char* last;  // the text's last line
    } cases[] = {
        {1, "f1"},
        {LISTED_FAILURES, "f20"},
        {LISTED_FAILURES + 1, "... and 1 more"},
        {LISTED_FAILURES + 4980, "... and 4980 more"},
    };
    // Above LISTED_FAILURES, the text keeps the header, LISTED_FAILURES lines and one "... and k
    // more" line. The case of exactly LISTED_FAILURES ends on "f20", so these checks hold while
    // that limit is 20. For example, 21 failures give 1 + 20 + 1 = 22 lines, the last "... and 1
    // more".
    for (const auto& c : cases) {
        std::vector<std::string> failures;
        for (size_t i = 1; i <= c.count; ++i)
            failures.push_back("f" + std::to_string(i));
        const QStringList lines =
            QString::fromStdString(FailureText("Could not save " + std::to_string(c.count) + " file(s):", failures))
                .split(QLatin1Char('\n'));
        EXPECT_EQ(lines.front(), QStringLiteral("Could not save %1 file(s):").arg(c.count));
        EXPECT_EQ(lines.back(), QLatin1String(c.last)) << c.count;
        EXPECT_EQ(static_cast<size_t>(lines.size()), std::min(c.count, LISTED_FAILURES) + 1 + (c.count > LISTED_FAILURES))
            << c.count;
    }
}

TEST_F(FileViewTest, ScanFillsInDetailsAndThumbnailsWithTheTools)
{
    // Two pictures and two flv files; black_start.flv starts with black frames, and audio_only.flv
    // holds sound only.
    for (const char* name : {"wide.jpg", "big.jpg", "black_start.flv", "audio_only.flv"})
        ASSERT_TRUE(QFile::copy(kFixtures + QStringLiteral("/filelist/") + QLatin1String(name),
                                m_dir.filePath(QStringLiteral("cache/") + QLatin1String(name))));
    CFileView* images = Open(CATEGORY_IMAGE);
    CFilterTreeNode* app = m_pFrame->Panel()->ApplicationNodes().at(0);
    auto* videos = static_cast<CFileView*>(app->m_categories[CATEGORY_VIDEO - 1]->m_pView);
    // Open waited only for the image list, so the video list's extraction is awaited here.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !videos->IsExtractBusy(); }, WAIT_MS));

    ASSERT_EQ(images->count(), 2);
    // Sorting by file name fixes the rows: "big.jpg" comes before "wide.jpg".
    images->SortByColumn(COLUMN_FILE_NAME);
    const struct {
        const CFileView* list;
        int row;
        const char* title;
        int width, height;
        int thumbWidth;
        int32_t category;
    } cases[] = {
        {images, 0, "big.jpg", 800, 600, 160, CATEGORY_IMAGE},
        {images, 1, "wide.jpg", 800, 200, 160, CATEGORY_IMAGE},
    };
    for (const auto& c : cases) {
        const CFoundFile* file = c.list->File(c.row);
        EXPECT_EQ(file->m_strTitle, c.title);
        EXPECT_EQ(file->m_nWidth, c.width) << c.title;
        EXPECT_EQ(file->m_nHeight, c.height) << c.title;
        // The compact thumbnail is 160 wide for both, as in the plain extraction tests.
        EXPECT_EQ(file->m_compactThumbnail.Width(), c.thumbWidth) << c.title;
    }
    ASSERT_EQ(videos->count(), 2);
    // "audio_only.flv" sorts before "black_start.flv"; it stays in the video list although its
    // category becomes audio.
    videos->SortByColumn(COLUMN_FILE_NAME);
    const CFoundFile* sound = videos->File(0);
    EXPECT_EQ(sound->FileName(), "audio_only.flv");
    EXPECT_EQ(sound->m_nCategory, CATEGORY_AUDIO) << "the probe found sound only";
    EXPECT_FALSE(sound->HasThumbnail());
    const CFoundFile* video = videos->File(1);
    EXPECT_EQ(video->m_nWidth, 64);
    EXPECT_TRUE(video->HasThumbnail()) << "from the frame at 2100 ms";
    EXPECT_EQ(video->m_wState, STATE_INFO_DONE | STATE_THUMB_DONE);
    // Both views paint what there is.
    for (int style : {0, 1}) {
        // Each style must paint its viewport into a non-null pixmap.
        videos->ApplyViewStyle(style);
        EXPECT_FALSE(videos->viewport()->grab().isNull());
    }
}

// Extraction names records by key, not by place: removing and sorting
// while thumbnails are made neither wipes a finished thumbnail nor leaves a
// record behind.
TEST_F(FileViewTest, RemoveAndSortWhileThumbnailsAreMadeLoseNothing)
{
    // 120 copies keep extraction busy long enough to act while it runs.
    CopyFixture(QStringLiteral("big.jpg"), QStringLiteral("p"), QStringLiteral("jpg"), 120);
    CFileView* files = Open(CATEGORY_IMAGE, false);
    // With three thumbnails made, the first row is done while the last still waits, as the
    // selection comments below rely on.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return ThumbnailCount(files) >= 3; }, WAIT_MS));
    ASSERT_TRUE(files->IsExtractBusy()) << "the list must still be busy for this test to mean anything";
    files->clearSelection();
    files->item(0)->setSelected(true);                   // made already
    files->item(files->count() - 1)->setSelected(true);  // still waiting
    // One finished and one waiting record go, so 120 - 2 = 118 remain.
    EXPECT_TRUE(Run(ID_REMOVE_ITEM));
    files->SortByColumn(COLUMN_FILE_NAME);
    files->SortByColumn(COLUMN_FILE_NAME);  // descending: the waiting ones move ahead
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !Scan()->IsScanBusy() && !files->IsExtractBusy(); }, WAIT_MS));
    // Every record left ends with a thumbnail and done details, whether or not it was finished
    // when the list changed.
    ASSERT_EQ(files->count(), 118);
    EXPECT_EQ(ThumbnailCount(files), 118);
    for (int i = 0; i < files->count(); ++i)
        EXPECT_TRUE(files->File(i)->m_wState & STATE_INFO_DONE) << files->File(i)->m_strPath;
    // No record is left waiting.
    EXPECT_EQ(files->WaitingCount(), 0);
}

// What shows is made first: scrolled to the end of a long list, the
// thumbnails on screen come before the first rows'. The threads take the
// records in the order handed out, so when row 0 has its thumbnail every row
// on screen has one, but for those still in the other threads' hands.
TEST_F(FileViewTest, ThumbnailsOnScreenComeFirst)
{
    // Open waits on the empty folder, and the records are added afterwards.
    CFileView* files = Open(CATEGORY_IMAGE);
    const std::string picture = (kFixtures + QStringLiteral("/filelist/big.jpg")).toStdString();
    // 300 records of the same picture make the list longer than the view.
    for (int i = 0; i < 300; ++i)
        files->AddFile(MakeRecord({picture.c_str(), "p", "jpg", 1000, 0, 0, 0, 0}, CATEGORY_IMAGE));
    files->scrollToBottom();
    QApplication::processEvents();
    // The row at the top-left of the view after scrolling; it must not be row 0.
    const QModelIndex top = files->indexAt(QPoint(2, 2));
    ASSERT_TRUE(top.isValid());
    ASSERT_GT(top.row(), 0) << "the first row must be off screen for this test to mean anything";
    std::vector<int> onScreen;
    // Keeps each row, from the top one on, whose rect meets the viewport.
    for (int row = top.row(); row < files->count(); ++row)
        if (files->visualRect(files->model()->index(row, 0)).intersects(files->viewport()->rect()))
            onScreen.push_back(row);
    // Started by hand over the added records, after the on-screen rows are known.
    ASSERT_EQ(files->StartExtraction(), 0);
    int screenMadeWhenFirstRowWas = -1;
    ASSERT_TRUE(QTest::qWaitFor(
        [&]() {
            if (!files->File(0)->HasThumbnail())
                return false;
            // Counted at the moment row 0 first has a thumbnail.
            screenMadeWhenFirstRowWas = 0;
            for (int row : onScreen)
                screenMadeWhenFirstRowWas += files->File(row)->HasThumbnail() ? 1 : 0;
            return true;
        },
        WAIT_MS));
    // Each other thread may still hold one record, so up to ExtractThreadCount(CATEGORY_IMAGE) - 1
    // on-screen rows may lack a thumbnail.
    EXPECT_GE(screenMadeWhenFirstRowWas, static_cast<int>(onScreen.size()) - (ExtractThreadCount(CATEGORY_IMAGE) - 1));
    // Stopped, so no thread keeps working past the test.
    files->StopExtraction(STOP_REQUESTED);
}

TEST_F(FileViewTest, ANewThumbnailSizeMakesTheThumbnailsAnew)
{
    CopyFixture(QStringLiteral("big.jpg"), QStringLiteral("big"), QStringLiteral("jpg"), 1);
    CopyFixture(QStringLiteral("wide.jpg"), QStringLiteral("wide"), QStringLiteral("jpg"), 1);
    CFileView* files = Open(CATEGORY_IMAGE);
    // Row 0 is "big0.jpg" (800x600) and row 1 "wide0.jpg" (800x200).
    files->SortByColumn(COLUMN_FILE_NAME);
    const struct {
        std::function<void()> change;
        int bigWidth, bigHeight, wideHeight;
    } cases[] = {
        {[this]() { m_pFrame->SetLargeThumbnailSize(320); }, 320, 240, 80},
        {[this]() { Run(ID_SMALL_THUMBNAILS); }, 160, 120, 40},  // the Options menu takes the same path
        {[this]() { m_pFrame->SetLargeThumbnailSize(240); }, 240, 180, 60},
    };
    for (const auto& c : cases) {
        // The compact thumbnail follows the large size. 320 gives 320x240, and the wide picture is
        // 80 high. ID_SMALL_THUMBNAILS sets the large size to 160x120, giving 40. 240 gives
        // 240x180 and 60.
        c.change();
        ASSERT_TRUE(QTest::qWaitFor([&]() { return !files->IsExtractBusy(); }, WAIT_MS));
        EXPECT_EQ(files->File(0)->m_compactThumbnail.Width(), c.bigWidth);
        EXPECT_EQ(files->File(0)->m_compactThumbnail.Height(), c.bigHeight);
        EXPECT_EQ(files->File(1)->m_compactThumbnail.Height(), c.wideHeight);
        EXPECT_EQ(files->File(0)->m_nWidth, 800) << "the details stay the picture's";
    }
    // The small size takes the width given with a 4:3 height, so 120 gives 90.
    m_pFrame->SetSmallThumbnailSize(120);
    EXPECT_EQ(AppSettings().m_sizeThumbnailS.cx, 120);
    EXPECT_EQ(AppSettings().m_sizeThumbnailS.cy, 90);
}

// A Save that fails says what and why; Save and Save All start in the last
// folder used, else the category's folder of the user.
TEST_F(FileViewTest, FailedSavesSayWhatAndWhy)
{
    CFileView* files = Open(CATEGORY_IMAGE);
    const QString here = CacheFile(QStringLiteral("here.png"), "bytes");
    const QString gone = CacheFile(QStringLiteral("gone.png"), "bytes");
    for (const QString& path : {here, gone}) {
        auto file = MakeRecord({"", "", "png", 5, 0, 0, 0, 0}, CATEGORY_IMAGE);
        file->m_strPath = path.toStdString();
        // Titles are the names without extension, so Save proposes "gone.png" from title and
        // format.
        file->m_strTitle = QFileInfo(path).completeBaseName().toStdString();
        files->AddFile(std::move(file));
    }
    files->SortByColumn(COLUMN_FILE_NAME);  // gone, here
    ASSERT_TRUE(QFile::remove(gone));  // e.g. a Clear meanwhile

    QTemporaryDir target;
    QStringList proposed;
    // Records the path offered and answers with copy.png in a temporary folder.
    files->m_chooseSaveTarget = [&](const QString& path) {
        proposed << path;
        return target.filePath(QStringLiteral("copy.png"));
    };
    files->clearSelection();
    files->item(0)->setSelected(true);
    EXPECT_TRUE(Run(ID_SAVE));
    EXPECT_FALSE(QFile::exists(target.filePath(QStringLiteral("copy.png"))));
    ASSERT_EQ(m_failures.size(), 1);
    // The message names source and target, says it cannot read, and contains the system text for
    // ENOENT.
    EXPECT_TRUE(m_failures[0].startsWith(QStringLiteral("Save | Could not save %1 to %2:\ncannot read")
                                             .arg(gone, target.filePath(QStringLiteral("copy.png")))))
        << m_failures[0].toStdString();
    EXPECT_TRUE(m_failures[0].contains(QString::fromLocal8Bit(std::strerror(ENOENT)))) << m_failures[0].toStdString();
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The first Save starts in the Pictures folder when it exists, else in the home folder.
    EXPECT_EQ(QFileInfo(proposed[0]).path(), QFileInfo(pictures).isDir() ? pictures : QDir::homePath());
    EXPECT_EQ(QFileInfo(proposed[0]).fileName(), QStringLiteral("gone.png"));

    // The next one starts where the last went; Save All lists what failed.
    QString startedIn;
    files->m_chooseSaveFolder = [&](const QString& start) {
        startedIn = start;
        return target.path();
    };
    m_failures.clear();
    EXPECT_TRUE(Run(ID_SAVE_ALL));
    // Save All starts in the folder the last Save used, the target's.
    EXPECT_EQ(startedIn, target.path());
    EXPECT_TRUE(QFile::exists(target.filePath(QStringLiteral("here.png"))));
    // Only "gone" fails: "here.png" is saved, and the failure line names gone's path and target.
    ASSERT_EQ(m_failures.size(), 1);
    EXPECT_TRUE(m_failures[0].startsWith(QStringLiteral("Save All | Could not save 1 file(s):"))) << m_failures[0].toStdString();
    EXPECT_TRUE(m_failures[0].contains(gone + QStringLiteral(" to "))) << m_failures[0].toStdString();
}

TEST_F(FileViewTest, ExportListWritesTheChosenRowsWhole)
{
    CFileView* files = Open(CATEGORY_IMAGE);
    // A title with a comma and quotes, and one that reads as HTML, test the escaping of each
    // format.
    for (const RECORD& r : {RECORD{"/c/1", "a,\"b\"", "png", 5, 0, 0, 0, 0}, RECORD{"/c/2", "<script>", "png", 5, 0, 0, 0, 0},
                            RECORD{"/c/3", "c", "png", 5, 0, 0, 0, 0}})
        files->AddFile(MakeRecord(r, CATEGORY_IMAGE));
    // Sorted by path, the second row is "/c/2", the "<script>" title.
    files->SortByColumn(COLUMN_FILE_NAME);
    QTemporaryDir target;
    struct Case {
        EXPORT_CHOICE choice;
        bool selectOne;  // the second row
        QString name;
        std::vector<const char*> present, absent;
    };
    // HTML with one row selected writes only that row, escaped. CSV quotes a field with a comma,
    // doubles the quotes inside it and starts each row after "\r\n". JSON lines escape quotes with
    // backslashes.
    const Case cases[] = {
        {{ListFormat::Html, false, true}, true, QStringLiteral("one.html"), {"<td>&lt;script&gt;</td>"}, {"<script>", "a,"}},
        {{ListFormat::Csv, false, false}, true, QStringLiteral("all.csv"),
         {"\r\n\"a,\"\"b\"\"\",png,", "\r\n<script>,png,", "\r\nc,png,"}, {}},
        {{ListFormat::JsonLines, false, false}, false, QStringLiteral("all.jsonl"), {"\"name\":\"a,\\\"b\\\"\""}, {}},
    };
    EXPORT_CHOICE offered;
    int offeredSelected = -1;
    for (const Case& c : cases) {
        files->clearSelection();
        if (c.selectOne)
            files->item(1)->setSelected(true);
        offeredSelected = -1;
        // Records the choice offered, which is the previous export's choice, and the selected
        // count, then answers with the case's choice.
        files->m_chooseExport = [&](EXPORT_CHOICE& choice, int selectedCount) {
            offered = choice;
            offeredSelected = selectedCount;
            choice = c.choice;
            return true;
        };
        QString proposed;
        files->m_chooseSaveTarget = [&](const QString& path) {
            proposed = path;
            return target.filePath(c.name);
        };
        EXPECT_TRUE(Run(ID_EXPORT_LIST));
        // The dialog is told how many rows are selected: 1 or 0.
        EXPECT_EQ(offeredSelected, c.selectOne ? 1 : 0);
        // The proposed file name carries the suffix of the chosen format.
        EXPECT_EQ(QFileInfo(proposed).suffix(), QFileInfo(c.name).suffix());
        QFile written(target.filePath(c.name));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << c.name.toStdString();
        const std::string text = written.readAll().toStdString();
        for (const char* part : c.present)
            EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
        for (const char* part : c.absent)
            EXPECT_EQ(text.find(part), std::string::npos) << part << "\n" << text;
    }
    // The last choice is offered again.
    EXPECT_EQ(offered.format, ListFormat::Csv);
    EXPECT_TRUE(m_failures.isEmpty());

    // A folder that cannot be written: said, and nothing left.
    files->m_chooseExport = [](EXPORT_CHOICE& choice, int) {
        choice = {ListFormat::Csv, false, false};
        return true;
    };
    // A path under a folder that does not exist, so the write fails with ENOENT.
    files->m_chooseSaveTarget = [&](const QString&) { return target.filePath(QStringLiteral("gone/list.csv")); };
    EXPECT_TRUE(Run(ID_EXPORT_LIST));
    ASSERT_EQ(m_failures.size(), 1);
    EXPECT_EQ(m_failures[0], QStringLiteral("Export List | Could not write %1:\n%2")
                                 .arg(target.filePath(QStringLiteral("gone/list.csv")),
                                      QString::fromLocal8Bit(std::strerror(ENOENT))));
    // Cancelled: no file is asked for.
    files->m_chooseExport = [](EXPORT_CHOICE&, int) { return false; };
    // Fails the test if a file is asked for after Cancel.
    files->m_chooseSaveTarget = [](const QString&) -> QString {
        ADD_FAILURE() << "asked for a file after a cancel";
        return {};
    };
    EXPECT_TRUE(Run(ID_EXPORT_LIST));
}

TEST(ExportListDialog, ThumbnailsOnlyForHtmlAndSelectedOnlyWithASelection)
{
    for (int selected : {0, 2}) {
        // Starts from a CSV choice with both flags set. Thumbnails are refused for CSV, and
        // selected-only holds only when rows are selected.
        CExportListDlg dialog({ListFormat::Csv, true, true}, selected, 5, nullptr);
        EXPECT_EQ(dialog.SelectedButton()->isEnabled(), selected > 0);
        EXPECT_EQ(dialog.Choice().selectedOnly, selected > 0);
        EXPECT_FALSE(dialog.ThumbnailsBox()->isEnabled());
        EXPECT_FALSE(dialog.Choice().thumbnails);
        // Choosing HTML enables the thumbnails box, and the choice then asks for thumbnails.
        dialog.FormatButton(ListFormat::Html)->setChecked(true);
        EXPECT_TRUE(dialog.ThumbnailsBox()->isEnabled());
        EXPECT_EQ(dialog.Choice().format, ListFormat::Html);
        EXPECT_TRUE(dialog.Choice().thumbnails);
    }
}

// "Keep Site Folders": Save All writes host/path/name after each URL, and
// never replaces: not even what it wrote itself before.
TEST_F(FileViewTest, SaveAllKeepsSiteFoldersWhenAsked)
{
    CFileView* files = Open(CATEGORY_IMAGE);
    // The first two URLs differ only in the host's case; the third has ".." segments and a query.
    const char* const urls[] = {"https://a.test/img/x.png", "https://A.TEST/img/x.png", "https://b.test/../../x.png?v=2"};
    for (int i = 0; i < 3; ++i) {
        auto file = MakeRecord({"", "", "png", 6, 0, 0, 0, 0}, CATEGORY_IMAGE);
        file->m_strPath = CacheFile(QStringLiteral("e%1").arg(i), QByteArray("body ") + QByteArray::number(i)).toStdString();
        file->m_strUrl = urls[i];
        files->AddFile(std::move(file));
    }
    // Off by default.
    EXPECT_FALSE(Query(ID_KEEP_SITE_FOLDERS).m_bChecked);
    EXPECT_TRUE(Run(ID_KEEP_SITE_FOLDERS));
    EXPECT_TRUE(Query(ID_KEEP_SITE_FOLDERS).m_bChecked);
    EXPECT_TRUE(AppSettings().m_bKeepSiteFolders);
    QTemporaryDir target;
    files->m_chooseSaveFolder = [&](const QString&) { return target.path(); };
    files->m_askReplace = [](int) {
        ADD_FAILURE() << "site folders never replace, so nothing is asked";
        return int(QMessageBox::Yes);
    };
    // Two rounds, so the second meets the first round's files. The host is lowercased, so both
    // a.test URLs write x.png and "x (2).png", then "x (3).png" and "x (4).png". The third URL's
    // ".." segments do not climb out, and "?" becomes "_", giving b.test/x_v=2.png and then "x_v=2
    // (2).png".
    for (int round = 0; round < 2; ++round)
        EXPECT_TRUE(Run(ID_SAVE_ALL));
    for (const char* path : {"a.test/img/x.png", "a.test/img/x (2).png", "a.test/img/x (3).png", "a.test/img/x (4).png",
                             "b.test/x_v=2.png", "b.test/x_v=2 (2).png"})
        EXPECT_TRUE(QFile::exists(target.filePath(QString::fromLatin1(path)))) << path;
    QFile first(target.filePath(QStringLiteral("b.test/x_v=2.png")));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // The first b.test file holds the third record's body, "body 2".
    EXPECT_EQ(first.readAll(), QByteArray("body 2"));
    EXPECT_TRUE(m_failures.isEmpty()) << m_failures.join(QLatin1Char('\n')).toStdString();
}

TEST_F(FileViewTest, ApplicationCommandsSayWhyTheyFailed)
{
    Open(CATEGORY_IMAGE);
    // Both application commands fail for this folder application, each reporting its reason after
    // the application's name.
    CCacheApp* app = m_pFrame->Panel()->ApplicationNodes().at(0)->m_pApp;
    m_pFrame->RunApplication(*app);
    ASSERT_EQ(m_failures.size(), 1);
    EXPECT_TRUE(m_failures[0].startsWith(QStringLiteral("Run Application | Could not run Test:\nits program")))
        << m_failures[0].toStdString();
    app->m_cacheFolders = {m_dir.filePath(QStringLiteral("missing")).toStdString()};
    m_pFrame->OpenCacheFolders(*app);
    ASSERT_EQ(m_failures.size(), 2);
    EXPECT_EQ(m_failures[1],
              QStringLiteral("Open Cache Folder | Could not open the cache folders of Test:\nnone of its cache folders exists"));
}

// Once the walk has ended, the scan tile's Stop still stops the thumbnails
// that are being made.
TEST_F(FileViewTest, StopOnTheScanViewStopsExtractionAfterTheWalk)
{
    // 120 copies so extraction is still running after the walk has ended.
    CopyFixture(QStringLiteral("big.jpg"), QStringLiteral("p"), QStringLiteral("jpg"), 120);
    CFileView* files = Open(CATEGORY_IMAGE, false);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !Scan()->IsScanBusy(); }, WAIT_MS));
    ASSERT_TRUE(files->IsExtractBusy()) << "the list must still be busy for this test to mean anything";
    CCmdUI stop;
    stop.m_nID = ID_STOP;
    // The scan view handles ID_STOP's state and enables it while the list extracts.
    ASSERT_TRUE(Scan()->OnUpdateCommand(stop));
    EXPECT_TRUE(stop.m_bEnabled);
    EXPECT_TRUE(Scan()->OnCommand(ID_STOP));
    // The stop ends extraction at once: IsExtractBusy is false right after OnCommand.
    EXPECT_FALSE(files->IsExtractBusy());
    EXPECT_GT(files->WaitingCount(), 0) << "the rest waits: the list is partial";
    // The tile label adds "(stopped)" to the count of found images.
    EXPECT_EQ(Scan()->TileLabel(CATEGORY_IMAGE - 1), QStringLiteral("120 image (stopped)"));
    ASSERT_TRUE(Scan()->OnUpdateCommand(stop));
    // With nothing left running, Stop is disabled.
    EXPECT_FALSE(stop.m_bEnabled);
}

// Save All copies on a worker behind a progress dialog; Cancel stops it and
// leaves only whole copies, and the list keeps every record.
TEST_F(FileViewTest, SaveAllCancelLeavesOnlyWholeCopies)
{
    constexpr int FILES = 40;
    // 2 << 20 is 2097152 bytes per file, across 40 files.
    constexpr int SIZE = 2 << 20;
    for (int i = 0; i < FILES; ++i)
        CacheFile(QStringLiteral("movie%1").arg(i), QByteArray("FWS\x09", 4) + QByteArray(SIZE - 4, 'z'));
    // All forty files are found in the Flash list.
    CFileView* files = Open(CATEGORY_FLASH);
    ASSERT_EQ(files->count(), FILES);
    QTemporaryDir target;
    files->m_chooseSaveFolder = [&](const QString&) { return target.path(); };
    int maximum = -1, result = -1;
    QTimer canceller;  // presses Cancel once the dialog is up
    // Fires every 1 ms until a CSaveAllDialog is the modal widget, then reads its bar's maximum
    // and clicks Cancel once.
    QObject::connect(&canceller, &QTimer::timeout, [&]() {
        auto* dialog = qobject_cast<CSaveAllDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        canceller.stop();
        maximum = dialog->Bar()->maximum();
        QObject::connect(dialog, &QDialog::finished, [&](int code) { result = code; });
        dialog->CancelButton()->click();
    });
    canceller.start(1);
    // Run returns after the dialog closes; the timer acts while the dialog runs.
    EXPECT_TRUE(Run(ID_SAVE_ALL));
    EXPECT_EQ(maximum, FILES);
    EXPECT_EQ(result, QDialog::Rejected);
    for (const QFileInfo& copy : QDir(target.path()).entryInfoList(QDir::Files | QDir::Hidden))
        EXPECT_EQ(copy.size(), SIZE) << copy.fileName().toStdString() << ": no partial or temporary file";
    EXPECT_TRUE(m_failures.isEmpty()) << "a Cancel is not a failure";
    EXPECT_EQ(files->count(), FILES);
}

// A scan tile's Play All, Save All and Delete All Files act on its list.
TEST_F(FileViewTest, ScanTileCommandsActOnTheirList)
{
    // Two files that the image list finds.
    for (const char* name : {"a", "b"})
        CacheFile(QLatin1String(name), QByteArray("GIF89a", 6) + QByteArray(2000, '\0'));
    CFileView* images = Open(CATEGORY_IMAGE);
    ASSERT_EQ(images->count(), 2);
    // Selecting the application node makes the scan view active, and its current tile row picks
    // the list the commands act on.
    m_pFrame->Panel()->SelectNode(m_pFrame->Panel()->ApplicationNodes().at(0));
    ASSERT_EQ(m_pFrame->ActiveView(), Scan());
    const int commands[] = {ID_PLAY_ALL, ID_SAVE_ALL, ID_REMOVE_ALL_ITEMS, ID_DELETE_ALL_FILES};
    // The row is category - 1. The video tile's list is empty, so the commands are disabled; the
    // image tile enables them.
    Scan()->setCurrentRow(CATEGORY_VIDEO - 1);  // an empty list
    for (int id : commands)
        EXPECT_FALSE(Query(id).m_bEnabled) << id;
    Scan()->setCurrentRow(CATEGORY_IMAGE - 1);
    for (int id : commands)
        EXPECT_TRUE(Query(id).m_bEnabled) << id;

    CFakePlayer player;
    SetPlayerHost(&player);
    EXPECT_TRUE(Run(ID_PLAY_ALL));
    EXPECT_EQ(player.m_calls, std::vector<std::string>{"all"});

    QTemporaryDir target;
    // The image list chooses the folder, so its own hook answers.
    images->m_chooseSaveFolder = [&](const QString&) { return target.path(); };
    EXPECT_TRUE(Run(ID_SAVE_ALL));
    // Names come from the file name and the found format.
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files, QDir::Name), QStringList({"a.gif", "b.gif"}));

    // Without the "for good" choice the files go to the Trash; the list and the tile count drop to
    // 0.
    EXPECT_TRUE(Run(ID_DELETE_ALL_FILES));  // to the Trash
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("cache/a"))));
    EXPECT_EQ(images->count(), 0);
    EXPECT_EQ(Scan()->TileLabel(CATEGORY_IMAGE - 1), QStringLiteral("0 image"));
    EXPECT_TRUE(m_failures.isEmpty()) << m_failures.join(QLatin1Char('\n')).toStdString();
}

// The File Name cell and Save's name come from the file, never from decoding
// it: a file no tool can read still shows its name.
TEST_F(FileViewTest, TitlesNeverWaitForDecoding)
{
    const struct {
        const char* name;
        QByteArray bytes;
        int32_t category;
    } cases[] = {
        {"pic.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(3000, '\x7f'), CATEGORY_IMAGE},
        {"clip.flv", QByteArray("FLV\x01\x05", 5) + QByteArray(3000, '\x7f'), CATEGORY_VIDEO},
        {"movie.swf", QByteArray("FWS\x09", 4) + QByteArray(3000, '\0'), CATEGORY_FLASH},
    };
    // Each file's first bytes put it in its category's list, and the rest is filler.
    for (const auto& c : cases)
        CacheFile(QLatin1String(c.name), c.bytes);
    for (const auto& c : cases) {
        CFileView* files = Open(c.category);
        ASSERT_EQ(files->count(), 1) << c.name;
        const CFoundFile& file = *files->File(0);
        // The File Name cell shows the file's own name.
        EXPECT_EQ(ColumnText(file, COLUMN_FILE_NAME), QLatin1String(c.name));
        EXPECT_EQ(SaveFileName(file), c.name);
        // Flash is not read by a tool, so the width and title checks apply only to the other two.
        if (c.category != CATEGORY_FLASH) {  // read by a tool, which failed
            EXPECT_EQ(file.m_nWidth, 0) << c.name;
            EXPECT_EQ(file.m_strTitle, c.name) << "the record keeps its name after the failed read";
        }
        // Deleted each round, because the next Open overwrites m_pFrame.
        delete m_pFrame;
        m_pFrame = nullptr;
    }
}

}  // namespace
}  // namespace vorlix
