/*
 * Tests CUpdateChecker against the local test server, which serves feed files that SetUpTestSuite
 * writes into a scratch folder before starting it. Each test builds a checker that reports version
 * 3.1.2. It expects CheckForUpdate to give 1 for a newer feed, with that feed's fields filled in,
 * 0 for a feed that is not newer, and -1 when the check cannot be made. Every check must also
 * leave the per-test TMPDIR folder empty. The suite's server is deleted before its feed folder,
 * the reverse of the order in which they are created.
 */
#include "net/update_checker.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

#include "test_server.h"

namespace vorlix {
namespace {

using test::CScratchFolder;
using test::CTestServer;

// 3.1.10 is newer than 3.1.2 only when the fields compare as numbers. The description holds a
// backslash followed by n, which the checker is expected to turn into a real newline.
const char kNewer[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Updates><Application Version=\"3.1.10\" Level=\"2\">"
    "<URL>https://www.vorlix.example/vorlix/download</URL>"
    "<Description>Faster scans.\\nNew formats.</Description>"
    "</Application></Updates>\n";

// Feeds the tests serve, by name.
const struct {
    const char* m_pszName;
    std::string m_strBody;
} kFeeds[] = {
    {"newer.xml", kNewer},
    {"same.xml", "<Updates><Application Version=\"3.1.2\"><URL>https://a.example/</URL></Application></Updates>"},
    {"older.xml", "<Updates><Application Version=\"3.0.9\"><URL/></Application></Updates>"},
    {"two-fields.xml", "<Updates><Application Version=\"4.0\"><URL>https://a.example/</URL></Application></Updates>"},
    {"cdata.xml", "<Updates><Application Version=\"3.2.0\"><URL><![CDATA[https://a.example/?a=1&b=2]]></URL>"
                  "</Application></Updates>"},
    {"no-url.xml", "<Updates><Application Version=\"9.0.0\"><Description>x</Description></Application></Updates>"},
    {"no-version.xml", "<Updates><Application><URL>https://a.example/</URL></Application></Updates>"},
    {"empty-version.xml", "<Updates><Application Version=\"\"><URL>https://a.example/</URL></Application></Updates>"},
    {"no-application.xml", "<Updates><Other Version=\"9.0.0\"><URL>https://a.example/</URL></Other></Updates>"},
    {"malformed.xml", "<Updates><Application Version=\"9.0.0\"><URL>https://a.example/</Application>"},
    {"not-xml.xml", "Version 9.0.0 is out!"},
    {"latin1.xml", "<Updates><Application Version=\"9.0.0\"><URL>https://a.example/</URL>"
                   "<Description>Schnelle Suche f\xfcr alle</Description></Application></Updates>"},
    {"script-url.xml", "<Updates><Application Version=\"9.0.0\"><URL>javascript:alert(1)</URL>"
                       "</Application></Updates>"},
    {"file-url.xml", "<Updates><Application Version=\"9.0.0\"><URL>file:///etc/passwd</URL>"
                     "</Application></Updates>"},
};

class UpdateCheckerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Cleared so that no proxy setting in the environment can carry the requests meant for
        // 127.0.0.1.
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(name);
        s_pFeeds = new CScratchFolder();
        for (const auto& feed : kFeeds)
            std::ofstream(s_pFeeds->File(feed.m_pszName), std::ios::binary) << feed.m_strBody;
        // A UTF-16 feed with its byte-order mark is read like any other.
        std::string utf16 = "\xff\xfe";
        // Following each byte with a zero byte gives UTF-16 little-endian only because kNewer is
        // plain ASCII.
        for (char c : std::string(kNewer)) {
            utf16 += c;
            utf16 += '\0';
        }
        std::ofstream(s_pFeeds->File("utf16.xml"), std::ios::binary) << utf16;
        // Just under the limit still counts; just over it does not.
        for (const auto& [name, size] :
             {std::pair{"at-limit.xml", MAX_FEED_SIZE}, {"over-limit.xml", MAX_FEED_SIZE + 1}}) {
            std::string body = kNewer;
            // Inserts (size minus the body's length) 'z' characters before the description's end
            // tag, so the file is exactly size bytes: MAX_FEED_SIZE for at-limit.xml and one more
            // for over-limit.xml.
            body.insert(body.find("</Description>"), static_cast<size_t>(size) - body.size(), 'z');
            std::ofstream(s_pFeeds->File(name), std::ios::binary) << body;
        }
        // No --cert is passed, so every URL is http.
        s_pServer = new CTestServer({"--feeds", s_pFeeds->Path()});
    }
    static void TearDownTestSuite()
    {
        delete s_pServer;
        delete s_pFeeds;
    }
    void SetUp() override
    {
        // A port of 0 means the server did not start or did not print its port.
        ASSERT_GT(s_pServer->Port(), 0);
        // Every temporary feed file goes here, so the test sees it removed.
        setenv("TMPDIR", m_temp.Path().c_str(), 1);
    }
    // m_temp itself is removed after TearDown, when the fixture is destroyed.
    void TearDown() override { unsetenv("TMPDIR"); }

    CUpdateChecker Checker(const std::string& path) const
    {
        // Every checker reports version 3.1.2, and the feeds are judged against it.
        return CUpdateChecker("Vorlix", "3.1.2", s_pServer->URL(path), 0);
    }
    bool TempIsEmpty() const { return std::filesystem::is_empty(m_temp.Path()); }

    // Shared by all tests of the suite, while m_temp is new for each test.
    static CTestServer* s_pServer;
    static CScratchFolder* s_pFeeds;
    CScratchFolder m_temp;
};

CTestServer* UpdateCheckerTest::s_pServer = nullptr;
CScratchFolder* UpdateCheckerTest::s_pFeeds = nullptr;

TEST_F(UpdateCheckerTest, NewerVersionIsReadWithItsDetails)
{
    // The UTF-16 copy must give exactly the same fields as the UTF-8 one.
    for (const char* feed : {"newer.xml", "utf16.xml"}) {
        CUpdateChecker checker = Checker(std::string("/feed?name=") + feed);
        ASSERT_EQ(checker.CheckForUpdate(), 1) << feed;
        EXPECT_EQ(checker.m_strFeedVersion, "3.1.10");
        EXPECT_EQ(checker.m_nLevel, 2);
        EXPECT_EQ(checker.m_strDownloadURL, "https://www.vorlix.example/vorlix/download");
        EXPECT_EQ(checker.m_strDescription, "Faster scans.\nNew formats.");
        EXPECT_TRUE(TempIsEmpty()) << "the temporary feed file is removed";
    }
}

TEST_F(UpdateCheckerTest, OutcomeOfEachFeed)
{
    // A feed that is not newer gives 0, and a feed that cannot be used gives -1; two-fields.xml
    // counts as readable but not newer.
    const struct {
        const char* m_pszPath;
        int m_nResult;
    } kCases[] = {
        {"/feed?name=same.xml", 0},
        {"/feed?name=older.xml", 0},
        {"/feed?name=two-fields.xml", 0},  // reads as 0.0.0
        {"/feed?name=cdata.xml", 1},
        {"/feed?name=at-limit.xml", 1},
        // Whatever is wrong with the feed or its road, the answer is "could not check".
        {"/feed?name=no-url.xml", -1},
        {"/feed?name=no-version.xml", -1},
        {"/feed?name=empty-version.xml", -1},
        {"/feed?name=no-application.xml", -1},
        {"/feed?name=malformed.xml", -1},
        {"/feed?name=not-xml.xml", -1},
        {"/feed?name=latin1.xml", -1},
        {"/feed?name=script-url.xml", -1},
        {"/feed?name=file-url.xml", -1},
        {"/feed?name=over-limit.xml", -1},
        {"/big?size=3000000", -1},  // no length given: cut off at the limit
        {"/feed?name=missing.xml", -1},
        {"/status?code=500", -1},
        {"/loop", -1},
    };
    // Each outcome, failures included, must leave no temporary file behind.
    for (const auto& c : kCases) {
        CUpdateChecker checker = Checker(c.m_pszPath);
        EXPECT_EQ(checker.CheckForUpdate(), c.m_nResult) << c.m_pszPath;
        EXPECT_TRUE(TempIsEmpty()) << c.m_pszPath;
    }
    // Checked apart from the table: the ampersand inside CDATA must reach the URL unescaped.
    CUpdateChecker cdata = Checker("/feed?name=cdata.xml");
    ASSERT_EQ(cdata.CheckForUpdate(), 1);
    EXPECT_EQ(cdata.m_strDownloadURL, "https://a.example/?a=1&b=2");
}

// Calls ReadFeed directly, with no server or URL. It gives 0 for accepted text and -1 for refused
// text, even though version 4.0.0 is newer.
TEST(UpdateFeedTest, TextIsDecodedAsTheFeedDeclares)
{
    CUpdateChecker checker("Vorlix", "3.1.2", std::string(), 0);
    ASSERT_EQ(checker.ReadFeed("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Updates>"
                               "<Application Version=\"4.0.0\"><URL>https://a.example/</URL>"
                               "<Description>f\xfcr alle</Description></Application></Updates>"),
              0);
    // The Latin-1 byte 0xFC comes out as the two UTF-8 bytes C3 BC.
    EXPECT_EQ(checker.m_strDescription, "f\xc3\xbcr alle");
    // The same bytes without the declaration are not UTF-8: refused.
    EXPECT_EQ(checker.ReadFeed("<Updates><Application Version=\"4.0.0\"><URL>https://a.example/</URL>"
                               "<Description>f\xfcr alle</Description></Application></Updates>"),
              -1);
}

TEST_F(UpdateCheckerTest, NothingListensGivesCouldNotCheck)
{
    // Port 1 is expected to have no listener, so the connection fails.
    CUpdateChecker checker("Vorlix", "3.1.2", "http://127.0.0.1:1/vorlix/update.xml", 1);
    EXPECT_EQ(checker.CheckForUpdate(), -1);
}

TEST_F(UpdateCheckerTest, CancelEndsAStalledFeedQuickly)
{
    CUpdateChecker checker = Checker("/stall?size=500");
    // The user thread sets the cancel value 500 ms into a transfer the server deliberately stalls.
    std::thread user([&checker]() {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        checker.m_nCancel.store(2);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(checker.CheckForUpdate(), -1);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Joined only after timing, so the wait for the thread is not counted.
    user.join();
    // The checker must leave the cancel value as the thread set it.
    EXPECT_EQ(checker.m_nCancel.load(), 2);
    // 6.5 s bounds the whole check, including the 500 ms before cancelling.
    EXPECT_LT(elapsed, std::chrono::milliseconds(6500));
    EXPECT_TRUE(TempIsEmpty());
}

}  // namespace
}  // namespace vorlix
