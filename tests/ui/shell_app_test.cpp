// The shell as the program runs it: start-up, the Help and Options commands,
// and update checks against a feed served on 127.0.0.1.
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <ctime>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

#include "app/about_dialog.h"
#include "app/finder_app.h"
#include "app/main_frame.h"
#include "app/settings_dialog.h"
#include "app/update_check.h"
#include "app/update_progress_dialog.h"
#include "app/update_result_dialog.h"
#include "qt_environment.h"
#include "test_server.h"
#include "ui/browser/find_frame.h"
#include "ui/browser/find_status_bar.h"
#include "ui/common/app_settings.h"
#include "ui/controls/hyper_link.h"
#include "ui/framework/command_ids.h"

namespace vorlix {
namespace {

// Upper bound on each polling wait in these tests.
constexpr int WAIT_MS = 10000;
// Seconds in a day; the tests subtract multiples of it from time(nullptr) to place the last check
// some days back.
constexpr time_t DAY = 86400;

// Version 3.1.10 is newer than the running 3.1.2. The feed text holds a backslash and an n, not a
// line break, so the expected description "Faster scans.\nNew formats." shows that the program
// turns that pair into a new line.
const char kNewerFeed[] =
    "<?xml version=\"1.0\"?>\n<Updates><Application Version=\"3.1.10\">"
    "<URL>https://www.vorlix.example/vorlix/download</URL>"
    "<Description>Faster scans.\\nNew formats.</Description></Application></Updates>\n";
// Same version as the running program, so a check against it finds nothing new.
const char kSameFeed[] =
    "<Updates><Application Version=\"3.1.2\"><URL>https://www.vorlix.example/</URL></Application></Updates>";

// Records the addresses the program asks the desktop to open.
class CUrlRecorder : public QObject {
    Q_OBJECT
public slots:
    // setUrlHandler names this slot by the string "Open", so it must stay a slot that takes a
    // QUrl.
    void Open(const QUrl& url) { m_urls.push_back(url); }

public:
    std::vector<QUrl> m_urls;
};

// Returns the first visible top-level widget of type T, or nullptr.
template <class T>
T* VisibleWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<T*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

template <class T>
T* WaitForWindow()
{
    T* window = nullptr;
    // Keeps the window found by the successful poll, so no second scan is needed after the wait.
    return QTest::qWaitFor([&]() { return (window = VisibleWindow<T>()) != nullptr; }, WAIT_MS) ? window : nullptr;
}

class ShellAppTest : public ::testing::Test {
protected:
    // Runs once for the suite. Proxy variables are removed so that requests to the local test
    // server are not sent through a proxy.
    static void SetUpTestSuite()
    {
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(name);
        s_pFeeds = new test::CScratchFolder();
        std::ofstream(s_pFeeds->File("newer.xml")) << kNewerFeed;
        std::ofstream(s_pFeeds->File("same.xml")) << kSameFeed;
        // A single server for all tests publishes newer.xml and same.xml from the scratch folder.
        s_pServer = new test::CTestServer({"--feeds", s_pFeeds->Path()});
        // No browser of this machine shows up in the window.
        qputenv("HOME", QDir(test::TempFolder()).filePath(QStringLiteral("home")).toLocal8Bit());
        // Links for these schemes reach s_recorder instead of the desktop, so tests can count and
        // inspect them.
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &s_recorder, "Open");
    }
    static void TearDownTestSuite()
    {
        delete s_pServer;
        delete s_pFeeds;
    }

    void SetUp() override
    {
        // A port of 0 means the server did not start, and every test needs it.
        ASSERT_GT(s_pServer->Port(), 0);
        s_recorder.m_urls.clear();
        QSettings store(QStringLiteral("Ketrova"), QStringLiteral("Vorlix"));
        // Clears every stored setting, so each test starts from defaults plus whatever it stores
        // itself.
        store.clear();
    }
    void TearDown() override
    {
        // Shuts the program down before destroying it, then closes any leftover windows so the
        // next test's VisibleWindow cannot find them.
        if (m_pFinder)
            m_pFinder->ExitInstance();
        m_pFinder.reset();
        for (QWidget* widget : QApplication::topLevelWidgets())
            widget->close();
    }

    static void Store(const char* name, qint64 value)
    {
        QSettings store(QStringLiteral("Ketrova"), QStringLiteral("Vorlix"));
        store.setValue(QStringLiteral("Settings/") + QLatin1String(name), value);
    }
    // Returns -1 when the key is absent, which tells "never written" apart from any stored time,
    // including 0.
    static qint64 Stored(const char* name)
    {
        QSettings store(QStringLiteral("Ketrova"), QStringLiteral("Vorlix"));
        return store.value(QStringLiteral("Settings/") + QLatin1String(name), -1).toLongLong();
    }
    static QString Feed(const char* path) { return QString::fromStdString(s_pServer->URL(path)); }

    // Starts the program the way main() does, with the update feed on the test server.
    void Start(const char* feedPath)
    {
        m_pFinder = std::make_unique<CFinderApp>();
        ASSERT_TRUE(m_pFinder->InitInstance());
        // The start-up check is a posted message: it has not run yet.
        m_pFinder->MainFrame()->SetUpdateAddresses(Feed(feedPath), QStringLiteral("https://product.example/vorlix/"));
    }

    static test::CTestServer* s_pServer;
    static test::CScratchFolder* s_pFeeds;
    static CUrlRecorder s_recorder;
    std::unique_ptr<CFinderApp> m_pFinder;
};

test::CTestServer* ShellAppTest::s_pServer = nullptr;
test::CScratchFolder* ShellAppTest::s_pFeeds = nullptr;
// Static, so the handlers installed in SetUpTestSuite point at an object that outlives every test.
CUrlRecorder ShellAppTest::s_recorder;

TEST_F(ShellAppTest, StartUpShowsTheBrowserCentredAndReady)
{
    Store("AutoCheckUpdate", 0);
    Start("/feed?name=newer.xml");
    CMainFrame* frame = m_pFinder->MainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window's centre must lie within 8 pixels (Manhattan distance) of the available screen's
    // centre.
    EXPECT_LE((frame->geometry().center() - screen.center()).manhattanLength(), 8);
    EXPECT_EQ(frame->FindFrame()->StatusBar()->PaneText(0), QStringLiteral("Ready"));
    // The `<< id` names the command that is disabled when this check fails.
    for (int id : {ID_APP_ABOUT, ID_SETTINGS, ID_CHECK_UPDATES, ID_EMAIL_US, ID_WEB_SITE})
        EXPECT_TRUE(frame->FindFrame()->Router()->Query(id).m_bEnabled) << id;
}

TEST_F(ShellAppTest, AutomaticCheckAtStartWhenDueShowsTheNewVersion)
{
    const qint64 before = std::time(nullptr);
    // Eight days back is due, while the next test shows six days back is not, so the interval lies
    // between the two.
    Store("LastUpdateCheck", before - 8 * DAY);
    Start("/feed?name=newer.xml");
    CUpdateResultDialog* result = WaitForWindow<CUpdateResultDialog>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->windowTitle(), QStringLiteral("Vorlix"));
    EXPECT_EQ(result->Headline()->text(), QStringLiteral("A newer version of Vorlix is available:"));
    EXPECT_EQ(result->VersionLink()->text(), QStringLiteral("3.1.10"));
    EXPECT_EQ(result->VersionLink()->URL(), QStringLiteral("https://product.example/vorlix/"));
    EXPECT_EQ(result->LearnMore()->URL(), QStringLiteral("https://product.example/vorlix/"));
    EXPECT_EQ(result->YourVersion()->text(), QStringLiteral("Your version is 3.1.2."));
    EXPECT_EQ(result->Description()->toPlainText(), QStringLiteral("Faster scans.\nNew formats."));
    EXPECT_TRUE(result->Description()->isReadOnly());
    EXPECT_TRUE(result->AutoCheck()->isChecked());
    // The stored time is at least `before`, so it was rewritten when this check started and does
    // not keep the old value.
    EXPECT_GE(Stored("LastUpdateCheck"), before) << "the start of the check is kept";

    // Unticking the box and then pressing Download must carry the unticked state into the live
    // settings.
    result->AutoCheck()->setChecked(false);
    QTest::mouseClick(result->DownloadButton(), Qt::LeftButton);
    ASSERT_EQ(s_recorder.m_urls.size(), 1u);
    EXPECT_EQ(s_recorder.m_urls[0], QUrl(QStringLiteral("https://www.vorlix.example/vorlix/download")));
    EXPECT_EQ(AppSettings().m_bAutoCheckUpdate, 0) << "Download takes the box";
}

TEST_F(ShellAppTest, AutomaticCheckWaitsForItsDayAndStaysSilent)
{
    // Six days back: not due yet, so the stored time must stay unchanged.
    const qint64 last = std::time(nullptr) - 6 * DAY;
    // Not due: nothing is fetched and the last check stays as it was.
    Store("LastUpdateCheck", last);
    Start("/feed?name=newer.xml");
    QTest::qWait(500);
    EXPECT_EQ(Stored("LastUpdateCheck"), last);
    EXPECT_EQ(VisibleWindow<CUpdateResultDialog>(), nullptr);
    m_pFinder->ExitInstance();

    // Due, but the feed is the running version or cannot be had: silence.
    for (const char* feed : {"/feed?name=same.xml", "/status?code=500"}) {
        // A stored time of 0 is far in the past, so the check is due at start.
        Store("LastUpdateCheck", 0);
        Start(feed);
        // A positive stored time shows that the check has begun.
        ASSERT_TRUE(QTest::qWaitFor([]() { return Stored("LastUpdateCheck") > 0; }, WAIT_MS)) << feed;
        // The check is over once it has gone; then nothing may have been shown.
        CMainFrame* frame = m_pFinder->MainFrame();
        // An unfinished check still has a CUpdateCheck child under the main frame, so none being
        // left marks the end.
        ASSERT_TRUE(QTest::qWaitFor([frame]() { return frame->findChildren<CUpdateCheck*>().isEmpty(); }, WAIT_MS));
        // Leaves 100 ms for any message or result window to appear before asserting that none did.
        QTest::qWait(100);
        EXPECT_EQ(VisibleWindow<QMessageBox>(), nullptr) << feed;
        EXPECT_EQ(VisibleWindow<CUpdateResultDialog>(), nullptr) << feed;
        // Shuts this run down before the loop starts the next one; Start then replaces m_pFinder.
        m_pFinder->ExitInstance();
    }
}

TEST_F(ShellAppTest, AutomaticCheckOffMeansNoCheckAtStart)
{
    Store("AutoCheckUpdate", 0);
    Start("/feed?name=newer.xml");
    QTest::qWait(500);
    // -1 means the key was never written, so no check began even though the feed has a newer
    // version.
    EXPECT_EQ(Stored("LastUpdateCheck"), -1);
}

TEST_F(ShellAppTest, CheckByHandSaysWhatHappened)
{
    Store("AutoCheckUpdate", 0);
    Start("/feed?name=newer.xml");
    // The same-version feed and both failures (a 404 and /loop) are told apart by the message
    // alone.
    const struct {
        const char* m_pszFeed;
        const char* m_pszMessage;
    } kCases[] = {
        {"/feed?name=same.xml", "You are already using the newest version.\nPlease check again in future."},
        {"/status?code=404", "Failed to get update information!\nPlease try again later."},
        {"/loop", "Failed to get update information!\nPlease try again later."},
    };
    for (const auto& c : kCases) {
        m_pFinder->MainFrame()->SetUpdateAddresses(Feed(c.m_pszFeed), QStringLiteral("https://product.example/"));
        // ID_CHECK_UPDATES must be handled by the application object.
        ASSERT_TRUE(m_pFinder->OnCommand(ID_CHECK_UPDATES));
        QMessageBox* box = WaitForWindow<QMessageBox>();
        ASSERT_NE(box, nullptr) << c.m_pszFeed;
        EXPECT_EQ(box->text(), QLatin1String(c.m_pszMessage));
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Vorlix"));
        EXPECT_EQ(VisibleWindow<CUpdateProgressDialog>(), nullptr) << "the progress dialog has closed";
        box->close();
        // Waits until the box has gone before the next case, so WaitForWindow cannot pick up the
        // old one.
        ASSERT_TRUE(QTest::qWaitFor([]() { return VisibleWindow<QMessageBox>() == nullptr; }, WAIT_MS));
    }
}

TEST_F(ShellAppTest, ProgressDialogMovesAndItsBoxIsKept)
{
    // Nothing is stored after SetUp's clear, so the test sets the live value to 1 to start with
    // the box ticked.
    Start("/stall?size=100");
    AppSettings().m_bAutoCheckUpdate = 1;
    m_pFinder->OnCommand(ID_CHECK_UPDATES);
    CUpdateProgressDialog* progress = WaitForWindow<CUpdateProgressDialog>();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->windowTitle(), QStringLiteral("Vorlix"));
    EXPECT_EQ(progress->Text()->text(), QStringLiteral("Checking for updates..."));
    EXPECT_TRUE(progress->AutoCheck()->isChecked());
    // The bar reaches 10 while the server stalls, so progress is driven by more than received
    // data.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return progress->Bar()->value() >= 10; }, WAIT_MS));
    progress->AutoCheck()->setChecked(false);

    // Cancel: the dialog waits for the fetch to give up, then nothing is said.
    const auto start = std::chrono::steady_clock::now();
    QTest::mouseClick(progress->CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(progress->isVisible());
    // After Cancel the dialog stays open with Cancel disabled until the fetch gives up.
    EXPECT_FALSE(progress->CancelButton()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([]() { return VisibleWindow<CUpdateProgressDialog>() == nullptr; }, WAIT_MS));
    // A cancel must be over within 6.5 seconds, even though the server is still sending.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(6500));
    QTest::qWait(300);
    EXPECT_EQ(VisibleWindow<QMessageBox>(), nullptr);
    // Unticking the box counts even when the check is cancelled.
    EXPECT_EQ(AppSettings().m_bAutoCheckUpdate, 0);
}

TEST_F(ShellAppTest, ClosingTheProgramDuringACheckEndsIt)
{
    Start("/stall?size=100");
    m_pFinder->OnCommand(ID_CHECK_UPDATES);
    ASSERT_NE(WaitForWindow<CUpdateProgressDialog>(), nullptr);
    const auto start = std::chrono::steady_clock::now();
    // Exiting while the fetch is stalled must return within the same 6.5-second bound and take the
    // progress dialog down.
    m_pFinder->ExitInstance();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(6500));
    EXPECT_EQ(VisibleWindow<CUpdateProgressDialog>(), nullptr);
}

// Runs Settings..., lets `edit` change the dialog, then presses OK.
void RunSettings(CFinderApp& finder, const std::function<void(CSettingsDlg&)>& edit)
{
    // A zero-delay timer runs once Settings has opened its modal dialog, from that dialog's event
    // loop. It edits the fields and presses OK so that OnCommand can return.
    QTimer::singleShot(0, [&]() {
        if (auto* dialog = qobject_cast<CSettingsDlg*>(QApplication::activeModalWidget())) {
            edit(*dialog);
            dialog->accept();
        }
    });
    ASSERT_TRUE(finder.OnCommand(ID_SETTINGS));
}

TEST_F(ShellAppTest, SettingsReachTheBrowserAndTheNextStart)
{
    Store("AutoCheckUpdate", 1);
    // A last check made right now is not due, so no update window gets in the way of the Settings
    // dialog.
    Store("LastUpdateCheck", std::time(nullptr));  // not due: no check now
    Start("/feed?name=newer.xml");
    const CAppSettings& settings = AppSettings();

    // With the stored sizes cleared, the fields show 160 x 120 and 80 x 60, so only the small
    // height changes here, to 70.
    RunSettings(*m_pFinder, [](CSettingsDlg& dialog) {
        EXPECT_EQ(dialog.LargeWidth()->text(), QStringLiteral("160"));
        dialog.SmallHeight()->setText(QStringLiteral("70"));
    });
    EXPECT_EQ(settings.m_sizeThumbnailS.cx, 80);
    EXPECT_EQ(settings.m_sizeThumbnailS.cy, 70);
    EXPECT_EQ(settings.m_sizeThumbnailL.cx, 160);
    EXPECT_EQ(settings.m_sizeThumbnailL.cy, 120);

    // Any box the dialog accepts, not only 4:3; and the update check switched off.
    RunSettings(*m_pFinder, [](CSettingsDlg& dialog) {
        dialog.LargeWidth()->setText(QStringLiteral("320"));
        dialog.LargeHeight()->setText(QStringLiteral("180"));
        dialog.AutoCheck()->setChecked(false);
    });
    EXPECT_EQ(settings.m_sizeThumbnailL.cx, 320);
    EXPECT_EQ(settings.m_sizeThumbnailL.cy, 180);
    EXPECT_EQ(settings.m_bAutoCheckUpdate, 0);

    // Saved at exit: the next start makes no check, however long ago the last one was.
    m_pFinder->ExitInstance();
    // A stored time of 0 would make a check due, so a value still 0 after the wait proves the
    // saved "off" was honoured.
    Store("LastUpdateCheck", 0);
    Start("/feed?name=newer.xml");
    // The new start reads the saved 180, so the settings were written at exit.
    EXPECT_EQ(AppSettings().m_sizeThumbnailL.cy, 180);
    QTest::qWait(500);
    EXPECT_EQ(Stored("LastUpdateCheck"), 0);
}

TEST_F(ShellAppTest, AboutEmailLinkRunsEmailUs)
{
    Store("AutoCheckUpdate", 0);
    Start("/feed?name=newer.xml");
    // Runs inside the About dialog's modal loop. Clicking the e-mail and web links records two
    // addresses before accept() closes it.
    QTimer::singleShot(0, [&]() {
        auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        QTest::mouseClick(about->EmailLink(), Qt::LeftButton);
        QTest::mouseClick(about->WebLink(), Qt::LeftButton);
        about->accept();
    });
    ASSERT_TRUE(m_pFinder->OnCommand(ID_APP_ABOUT));
    ASSERT_EQ(s_recorder.m_urls.size(), 2u);
    EXPECT_EQ(s_recorder.m_urls[0].scheme(), QStringLiteral("mailto"));
    // The mailto path is the support address, and its decoded query carries the subject with the
    // running version.
    EXPECT_EQ(s_recorder.m_urls[0].path(), QLatin1String(VORLIX_SUPPORT_EMAIL));
    EXPECT_EQ(s_recorder.m_urls[0].query(QUrl::FullyDecoded), QStringLiteral("subject=About Vorlix 3.1.2"));
    EXPECT_EQ(s_recorder.m_urls[1], QUrl(QLatin1String(VORLIX_WEB_SITE)));
}

}  // namespace
}  // namespace vorlix

#include "shell_app_test.moc"
