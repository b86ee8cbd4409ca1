/*
 * Runs CHttpDownloader against a local CTestServer and checks what lands in the output file, the
 * public fields the downloader fills and the observer calls it makes. The server starts once per
 * suite, after the proxy variables are cleared. The fixture gives each test a fresh downloader and
 * scratch folder, and a test that reuses one downloader calls Reset() between runs. The request
 * path picks the server's behaviour: /bytes serves the pattern and honours ranges, /whole ignores
 * ranges, /status answers with the given code, and /stall stops sending.
 */
#include "net/http_downloader.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <thread>

#include "test_server.h"

namespace vorlix {
namespace {

using test::CScratchFolder;
using test::CTestServer;

// Byte i of a served body is i % 251, so a range can be checked against Pattern(start, end). A
// period of 251 rather than 256 means a body shifted by a multiple of 256 bytes still differs.
std::string Pattern(size_t start, size_t end)
{
    std::string bytes;
    for (size_t i = start; i < end; ++i)
        bytes += static_cast<char>(i % 251);
    return bytes;
}

// A missing file reads as an empty string, which the failure cases expect.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Records each callback: the user data seen at begin, each chunk's size, and the counts of begins
// and ends. OnProgress returns m_nAnswer, so a test can set what the downloader is told after each
// chunk.
class CRecordingObserver : public IHttpObserver {
public:
    int OnBegin(int32_t userData, const HTTP_PROGRESS&) override
    {
        m_nUserData = userData;
        ++m_nBegins;
        return 0;
    }
    int OnProgress(int32_t, const HTTP_PROGRESS& progress) override
    {
        m_chunks.push_back(progress.m_llLastChunk);
        return m_nAnswer;
    }
    int OnEnd(int32_t) override
    {
        ++m_nEnds;
        return 0;
    }
    int m_nAnswer = 0;
    int m_nUserData = 0;
    int m_nBegins = 0;
    int m_nEnds = 0;
    std::vector<int64_t> m_chunks;
};

class HttpDownloaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The tests talk to 127.0.0.1 only, whatever proxies this machine has.
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(name);
        // One server serves the whole suite; SetUp checks its port before each test.
        s_pServer = new CTestServer();
    }
    static void TearDownTestSuite()
    {
        delete s_pServer;
        s_pServer = nullptr;
    }
    // The ASSERT in SetUp keeps the test body from running when the server has no port.
    void SetUp() override { ASSERT_GT(s_pServer->Port(), 0) << "the test server did not start"; }
    std::string URL(const std::string& path) const { return s_pServer->URL(path); }

    static CTestServer* s_pServer;
    CScratchFolder m_folder;
    CHttpDownloader m_downloader;
};

CTestServer* HttpDownloaderTest::s_pServer = nullptr;

TEST_F(HttpDownloaderTest, DownloadsInChunksAndReportsEachOne)
{
    CRecordingObserver observer;
    m_downloader.m_pObserver = &observer;
    m_downloader.m_nUserData = 77;
    const std::string out = m_folder.File("out");
    // With a last argument of 0, the output file does not have to exist beforehand.
    ASSERT_EQ(m_downloader.Download(URL("/bytes?size=10000"), out, 0), HTTP_OK);

    EXPECT_EQ(ReadAll(out), Pattern(0, 10000));
    EXPECT_EQ(m_downloader.m_nStatus, 200);
    EXPECT_EQ(m_downloader.m_progress.m_llContentLength, 10000);
    EXPECT_EQ(m_downloader.m_progress.m_llReceived, 10000);
    // With the default chunk size, 10000 bytes arrive as 4096 + 4096 + 1808, and OnProgress sees
    // each chunk's size.
    EXPECT_EQ(observer.m_chunks, (std::vector<int64_t>{4096, 4096, 1808}));
    EXPECT_EQ(m_downloader.m_nStage, 103);
    EXPECT_EQ(observer.m_nBegins, 1);
    EXPECT_EQ(observer.m_nEnds, 1);
    EXPECT_EQ(observer.m_nUserData, 77);
    // "Bytes " with a capital and a trailing blank still means ranges work.
    EXPECT_TRUE(m_downloader.m_bRangesSupported);
    EXPECT_EQ(m_downloader.m_strAcceptRanges, "Bytes");
    // The URL is split into scheme, host, port and path with its query, and the parts stay on the
    // downloader after the run.
    EXPECT_EQ(m_downloader.m_nScheme, HTTP_SCHEME_HTTP);
    EXPECT_EQ(m_downloader.m_strHostName, "127.0.0.1");
    EXPECT_EQ(m_downloader.m_nPort, s_pServer->Port());
    EXPECT_EQ(m_downloader.m_strURLPath, "/bytes?size=10000");
}

TEST_F(HttpDownloaderTest, ChunkedBodyWithTrailerArrivesWhole)
{
    CRecordingObserver observer;
    m_downloader.m_pObserver = &observer;
    const std::string out = m_folder.File("out");
    ASSERT_EQ(m_downloader.Download(URL("/chunked?size=9000"), out, 0), HTTP_OK);
    // The file must hold exactly the decoded body, with no chunk sizes or trailer.
    EXPECT_EQ(ReadAll(out), Pattern(0, 9000));
    EXPECT_EQ(m_downloader.m_progress.m_llContentLength, 0) << "no length was given";
    EXPECT_EQ(observer.m_nBegins, 1) << "the trailer is not a second response";
}

TEST_F(HttpDownloaderTest, ChunkSizeExpectedLengthAndObserverStop)
{
    // Each case starts from Reset(). A chunk size of 1000 gives 10 chunks of the 10000 bytes. An
    // expected length of 5000 ends after two chunks with 5000 bytes written. An OnProgress answer
    // of 11 ends after the first chunk and still returns HTTP_OK with 4096 bytes.
    const struct {
        int32_t m_nChunkSize;
        int64_t m_llExpected;
        int m_nAnswer;
        size_t m_nBytes;
        size_t m_nChunks;
    } kCases[] = {
        {1000, -1, 0, 10000, 10},  // a chunk size of its own
        {0, 5000, 0, 5000, 2},     // stops once the expected length arrived
        {0, -1, 11, 4096, 1},      // the observer's 11 ends the body as a success
    };
    for (const auto& c : kCases) {
        CRecordingObserver observer;
        observer.m_nAnswer = c.m_nAnswer;
        m_downloader.Reset();
        m_downloader.m_pObserver = &observer;
        m_downloader.m_nChunkSize = c.m_nChunkSize;
        m_downloader.m_llExpectedLength = c.m_llExpected;
        const std::string out = m_folder.File("out");
        EXPECT_EQ(m_downloader.Download(URL("/bytes?size=10000"), out, 0), HTTP_OK);
        EXPECT_EQ(ReadAll(out), Pattern(0, c.m_nBytes)) << c.m_nChunkSize << " " << c.m_llExpected;
        EXPECT_EQ(observer.m_chunks.size(), c.m_nChunks);
    }
}

// A range start asks for the body from byte 1000 and needs a 206 reply, and the file then holds
// bytes 1000 to 4999. A 200 reply with the whole body fails the run and writes nothing, though
// m_nStatus still records 200.
TEST_F(HttpDownloaderTest, RangeStartDemands206)
{
    const std::string out = m_folder.File("out");
    m_downloader.m_llRangeStart = 1000;
    ASSERT_EQ(m_downloader.Download(URL("/bytes?size=5000"), out, 0), HTTP_OK);
    EXPECT_EQ(m_downloader.m_nStatus, 206);
    EXPECT_EQ(ReadAll(out), Pattern(1000, 5000));

    // A server that answers the range with the whole file fails the run.
    m_downloader.m_llRangeStart = 1000;
    EXPECT_EQ(m_downloader.Download(URL("/whole?size=5000"), out, 0), HTTP_FAILED);
    EXPECT_EQ(m_downloader.m_nStatus, 200);
    EXPECT_EQ(ReadAll(out), "");
}

// For 404 and 500, the status is kept, and the file that held "old content" still exists but is
// empty; the error page is not written to it.
TEST_F(HttpDownloaderTest, ErrorStatusFailsAndWritesNothing)
{
    for (int code : {404, 500}) {
        const std::string out = m_folder.File("out");
        WriteAll(out, "old content");
        EXPECT_EQ(m_downloader.Download(URL("/status?code=" + std::to_string(code)), out, 0), HTTP_FAILED);
        EXPECT_EQ(m_downloader.m_nStatus, code);
        EXPECT_TRUE(std::filesystem::exists(out));
        EXPECT_EQ(ReadAll(out), "") << "the file was created empty and stays so";
    }
}

// The output offset decides where the body goes: 0 truncates, -1 appends or creates, and 5
// overwrites in place. A 20-byte file keeps "01234", takes ten body bytes and keeps "fghij". A
// positive offset or the existing flag on a missing file, and offset -2, return HTTP_BAD_INPUT and
// leave the file as it was.
TEST_F(HttpDownloaderTest, OutputOffsetsPlaceTheBody)
{
    const struct {
        const char* m_pszName;
        bool m_bExists;
        int64_t m_llOffset;
        int32_t m_bExisting;
        int m_nResult;
        std::string m_strAfter;
    } kCases[] = {
        {"new file", false, 0, 0, HTTP_OK, Pattern(0, 10)},
        {"truncates", true, 0, 0, HTTP_OK, Pattern(0, 10)},
        {"appends", true, -1, 0, HTTP_OK, "0123456789abcdefghij" + Pattern(0, 10)},
        {"appends to a new file", false, -1, 0, HTTP_OK, Pattern(0, 10)},
        {"at an offset", true, 5, 0, HTTP_OK, "01234" + Pattern(0, 10) + "fghij"},
        {"offset needs the file", false, 5, 0, HTTP_BAD_INPUT, ""},
        {"existing flag needs the file", false, 0, 1, HTTP_BAD_INPUT, ""},
        {"unknown offset", true, -2, 0, HTTP_BAD_INPUT, "0123456789abcdefghij"},
    };
    for (const auto& c : kCases) {
        const std::string out = m_folder.File("offset");
        // Removing the file first means only m_bExists decides whether it is there.
        std::filesystem::remove(out);
        if (c.m_bExists)
            WriteAll(out, "0123456789abcdefghij");
        m_downloader.Reset();
        m_downloader.m_llOutputOffset = c.m_llOffset;
        EXPECT_EQ(m_downloader.Download(URL("/bytes?size=10"), out, c.m_bExisting), c.m_nResult) << c.m_pszName;
        EXPECT_EQ(ReadAll(out), c.m_strAfter) << c.m_pszName;
    }
    // An empty output path is refused as bad input.
    EXPECT_EQ(m_downloader.Download(URL("/bytes?size=10"), "", 0), HTTP_BAD_INPUT);
}

TEST_F(HttpDownloaderTest, OnlyHttpAndHttpsAreSpoken)
{
    const std::string out = m_folder.File("out");
    for (const char* url : {"ftp://127.0.0.1/file", "file:///etc/hostname", "not a url", "http://", "gopher://x/"}) {
        m_downloader.Reset();
        EXPECT_EQ(m_downloader.Download(url, out, 0), HTTP_BAD_INPUT) << url;
        EXPECT_EQ(m_downloader.m_nStage, 0) << url << ": no handle was made, so nothing was sent";
    }
    int64_t length = 0;
    EXPECT_EQ(m_downloader.QueryLength("ftp://127.0.0.1/file", length), HTTP_BAD_INPUT);
}

TEST_F(HttpDownloaderTest, RedirectsAreFollowedButNotForever)
{
    const std::string out = m_folder.File("out");
    EXPECT_EQ(m_downloader.Download(URL("/redirect?hops=3"), out, 0), HTTP_OK);
    EXPECT_EQ(m_downloader.m_nStatus, 200);
    EXPECT_EQ(ReadAll(out), Pattern(0, 100));

    // /loop redirects without end, so the run fails instead of following it.
    EXPECT_EQ(m_downloader.Download(URL("/loop"), out, 0), HTTP_FAILED);

    // Without automatic redirects the 302 itself is the answer, its target kept.
    m_downloader.m_bNoAutoRedirect = 1;
    // The 302's own body, "moved", is written as the result, and m_strLocation keeps the relative
    // target as the server sent it.
    EXPECT_EQ(m_downloader.Download(URL("/redirect?hops=1"), out, 0), HTTP_OK);
    EXPECT_EQ(m_downloader.m_nStatus, 302);
    EXPECT_EQ(m_downloader.m_strLocation, "/bytes?size=100");
    EXPECT_EQ(ReadAll(out), "moved");
}

// /headers returns the request it received as the body, so the file shows what was sent. It holds
// the fixed User-Agent and Accept, and the referrer. Accept-Language comes before Cookie, and
// Cookie before the extra headers in their given order. There is no Range header while no range
// start is set.
TEST_F(HttpDownloaderTest, RequestHeadersAreSentInOrder)
{
    m_downloader.m_strCookie = "taste=sweet";
    m_downloader.m_strReferrer = "http://referrer.example/";
    m_downloader.m_strAcceptLanguage = "de";
    m_downloader.m_strExtraHeaders = "X-One: 1\r\nX-Two: 2\r\n";
    const std::string out = m_folder.File("out");
    ASSERT_EQ(m_downloader.Download(URL("/headers"), out, 0), HTTP_OK);
    const std::string sent = ReadAll(out);
    EXPECT_NE(sent.find("GET /headers HTTP/1.1"), std::string::npos) << sent;
    EXPECT_NE(sent.find("User-Agent: Mozilla/5.0 (compatible; MSIE 10.0; Windows NT 6.1; Trident/5.0)"),
              std::string::npos);
    EXPECT_NE(sent.find("Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"),
              std::string::npos);
    EXPECT_NE(sent.find("Referer: http://referrer.example/"), std::string::npos);
    EXPECT_LT(sent.find("Accept-Language: de"), sent.find("Cookie: taste=sweet"));
    EXPECT_LT(sent.find("Cookie: taste=sweet"), sent.find("X-One: 1"));
    EXPECT_LT(sent.find("X-One: 1"), sent.find("X-Two: 2"));
    EXPECT_EQ(sent.find("Range:"), std::string::npos);
}

// A server that honours ranges gives 1 for both resumable fields; /whole gives -1 for both.
// QueryLength fills the length from the reply and fails on a 404.
TEST_F(HttpDownloaderTest, QueryInfoProbesRanges)
{
    HTTP_INFO info;
    ASSERT_EQ(m_downloader.QueryInfo(URL("/bytes?size=100000"), info), HTTP_OK);
    EXPECT_EQ(info.m_llContentLength, 100000);
    EXPECT_EQ(info.m_nResumable, 1);
    EXPECT_EQ(info.m_nRangeResumable, 1);

    info = HTTP_INFO();
    ASSERT_EQ(m_downloader.QueryInfo(URL("/whole?size=100000"), info), HTTP_OK);
    EXPECT_EQ(info.m_llContentLength, 100000);
    EXPECT_EQ(info.m_nResumable, -1);
    EXPECT_EQ(info.m_nRangeResumable, -1);

    int64_t length = -5;
    EXPECT_EQ(m_downloader.QueryLength(URL("/bytes?size=1234"), length), HTTP_OK);
    EXPECT_EQ(length, 1234);
    EXPECT_EQ(m_downloader.QueryLength(URL("/status?code=404"), length), HTTP_FAILED);
}

// Another thread raises the flag after half a second. The stalled transfer must end as
// HTTP_CANCELLED within 6.5 seconds, even though no data is arriving.
TEST_F(HttpDownloaderTest, CancelEndsAStalledTransferWithinSixSeconds)
{
    CancelFlag cancel{0};
    m_downloader.m_pCancel = &cancel;
    // The flag is captured by reference; join() runs before the flag goes out of scope.
    std::thread user([&cancel]() {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        cancel.store(2);
    });
    const auto start = std::chrono::steady_clock::now();
    const int result = m_downloader.Download(URL("/stall?size=1000"), m_folder.File("out"), 0);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    user.join();
    EXPECT_EQ(result, HTTP_CANCELLED);
    EXPECT_LT(elapsed, std::chrono::milliseconds(6500));
}

TEST_F(HttpDownloaderTest, StalledTransferGivesUpOnItsTimeOut)
{
    // With a 2-second timeout, the stalled transfer fails instead of waiting.
    m_downloader.m_nTimeout = 2;
    EXPECT_EQ(m_downloader.Download(URL("/stall?size=1000"), m_folder.File("out"), 0), HTTP_FAILED);
    EXPECT_EQ(m_downloader.m_progress.m_llReceived, 0) << "the one byte never filled a chunk";
}

// The test server also answers as a proxy: a request for the .invalid host reaches it and comes
// back as "proxied GET" plus the full URL. The test tries named proxy fields, then the http_proxy
// variable with the default access type after Reset(), then DIRECT, which must ignore that
// variable.
TEST_F(HttpDownloaderTest, ProxiesByAccessType)
{
    const std::string proxy = "http://127.0.0.1:" + std::to_string(s_pServer->Port());
    const std::string out = m_folder.File("out");
    const std::string elsewhere = "http://vorlix-update.invalid/feed";

    // A named proxy.
    m_downloader.m_nAccessType = HTTP_ACCESS_PROXY;
    m_downloader.m_strProxyHost = "127.0.0.1";
    m_downloader.m_nProxyPort = s_pServer->Port();
    ASSERT_EQ(m_downloader.Download(elsewhere, out, 0), HTTP_OK);
    EXPECT_EQ(ReadAll(out), "proxied GET " + elsewhere);

    // The system's: the proxy variables, as libcurl reads them.
    setenv("http_proxy", proxy.c_str(), 1);
    m_downloader.Reset();
    EXPECT_EQ(m_downloader.Download(elsewhere, out, 0), HTTP_OK);
    EXPECT_EQ(ReadAll(out), "proxied GET " + elsewhere);

    // Direct ignores them.
    m_downloader.m_nAccessType = HTTP_ACCESS_DIRECT;
    EXPECT_EQ(m_downloader.Download(URL("/bytes?size=10"), out, 0), HTTP_OK);
    EXPECT_EQ(ReadAll(out), Pattern(0, 10));
    // The variable is cleared again so later tests in the suite connect directly.
    unsetenv("http_proxy");
}

// After Reset(), each changed field must equal a freshly built downloader's. Those defaults
// include a 30-second timeout, expected length -1, proxy port 80, verb GET and keep-connection on.
TEST_F(HttpDownloaderTest, ResetRestoresEveryDefault)
{
    const CHttpDownloader fresh;
    EXPECT_EQ(fresh.m_nTimeout, 30);
    EXPECT_EQ(fresh.m_llExpectedLength, -1);
    EXPECT_EQ(fresh.m_nProxyPort, 80);
    EXPECT_EQ(fresh.m_strVerb, "GET");
    EXPECT_EQ(fresh.m_bKeepConnection, 1);

    m_downloader.m_nTimeout = 1;
    m_downloader.m_nChunkSize = 9;
    m_downloader.m_llRangeStart = 5;
    m_downloader.m_llExpectedLength = 6;
    m_downloader.m_llOutputOffset = -1;
    m_downloader.m_nAccessType = HTTP_ACCESS_PROXY;
    m_downloader.m_nProxyPort = 8080;
    m_downloader.m_strAccept = "x";
    m_downloader.m_bKeepConnection = 0;
    m_downloader.m_bNoAutoRedirect = 1;
    m_downloader.m_strVerb = "POST";
    m_downloader.Reset();
    EXPECT_EQ(m_downloader.m_nTimeout, fresh.m_nTimeout);
    EXPECT_EQ(m_downloader.m_nChunkSize, fresh.m_nChunkSize);
    EXPECT_EQ(m_downloader.m_llRangeStart, fresh.m_llRangeStart);
    EXPECT_EQ(m_downloader.m_llExpectedLength, fresh.m_llExpectedLength);
    EXPECT_EQ(m_downloader.m_llOutputOffset, fresh.m_llOutputOffset);
    EXPECT_EQ(m_downloader.m_nAccessType, fresh.m_nAccessType);
    EXPECT_EQ(m_downloader.m_nProxyPort, fresh.m_nProxyPort);
    EXPECT_EQ(m_downloader.m_strAccept, fresh.m_strAccept);
    EXPECT_EQ(m_downloader.m_bKeepConnection, fresh.m_bKeepConnection);
    EXPECT_EQ(m_downloader.m_bNoAutoRedirect, fresh.m_bNoAutoRedirect);
    EXPECT_EQ(m_downloader.m_strVerb, fresh.m_strVerb);
}

// Over HTTPS with a self-signed certificate, the run must fail with no status read and nothing
// written. A Python client that takes the certificate as its CA then fetches the same URL and
// prints the 10-byte length.
TEST(HttpsTest, SelfSignedCertificateIsRefused)
{
    CScratchFolder folder;
    std::string cert, key;
    ASSERT_TRUE(test::MakeSelfSignedCertificate(folder.Path(), cert, key)) << "openssl is needed";
    CTestServer server({"--cert", cert, "--key", key});
    ASSERT_GT(server.Port(), 0);
    CHttpDownloader downloader;
    downloader.m_nAccessType = HTTP_ACCESS_DIRECT;
    const std::string out = folder.File("out");
    EXPECT_EQ(downloader.Download(server.URL("/bytes?size=10"), out, 0), HTTP_FAILED);
    EXPECT_EQ(downloader.m_nScheme, HTTP_SCHEME_HTTPS);
    EXPECT_EQ(downloader.m_nStatus, 0) << "no response may be read over an unverified connection";
    EXPECT_EQ(ReadAll(out), "");

    // The same server answers a client that trusts its certificate: the refusal
    // above is the verification's.
    const std::string command = std::string(VORLIX_PYTHON) +
                                " -c 'import ssl, sys, urllib.request; "
                                "c = ssl.create_default_context(cafile=sys.argv[1]); "
                                "print(len(urllib.request.urlopen(sys.argv[2], context=c).read()))' '" +
                                cert + "' '" + server.URL("/bytes?size=10") + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char answer[16] = {};
    // fgets reads one line of up to 15 characters; the expected answer is "10" with its newline.
    const bool read = std::fgets(answer, sizeof answer, pipe) != nullptr;
    pclose(pipe);
    EXPECT_TRUE(read);
    EXPECT_STREQ(answer, "10\n");
}

}  // namespace
}  // namespace vorlix
