/*
 * Runs HTTP(S) requests with libcurl on a worker thread, while the calling thread waits and polls
 * a cancel flag. Run parses the URL, starts RunWorker with a shared HTTP_RUN and waits on its
 * condition variable. The worker calls PrepareRequest, then curl_easy_perform. The header, body
 * and progress callbacks of curl_easy_perform take the run's mutex and go on to EvaluateResponse,
 * AddBody and WriteChunk. FinishRun turns libcurl's code, or a callback's early stop, into the
 * result. Download, QueryLength and QueryInfo set the URL, mode and range, then call Run.
 */
#include "net/http_downloader.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <curl/curl.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/ascii_text.h"

namespace vorlix {

namespace {

const char kDefaultAgent[] = "Mozilla/5.0 (compatible; MSIE 10.0; Windows NT 6.1; Trident/5.0)";
const char kDefaultAccept[] = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
// Used when m_nChunkSize is not positive; the body reaches the sink in chunks of this size.
constexpr int32_t DEFAULT_CHUNK = 4096;
constexpr long MAX_REDIRECTS = 10;  // libcurl of Debian 12 follows without end unless told
// Run wakes every CANCEL_POLL to check the flag. Once the flag is set, Run gives the worker
// CANCEL_GRACE to finish before leaving it behind.
constexpr auto CANCEL_POLL = std::chrono::milliseconds(1000);
constexpr auto CANCEL_GRACE = std::chrono::milliseconds(5000);
// Returned by the steps of a run that do not end it.
constexpr int GO_ON = 2;

// "Name: value" when the line carries that header (any case); else nothing.
std::optional<std::string> HeaderValue(const std::string& line, std::string_view name)
{
    // The name must be lowercase and followed at once by a colon. For example, "Location: /a" with
    // name "location" gives "/a", while "Locations: x" gives nothing.
    if (line.size() <= name.size() || line[name.size()] != ':' ||
        AsciiLower(line.substr(0, name.size())) != name)
        return std::nullopt;
    return TrimBlanks(line.substr(name.size() + 1));
}

bool IsFollowedRedirect(long status)
{
    // Any status outside this set ends the header phase in OnHeader as the final response.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string UrlPart(CURLU* url, CURLUPart part, unsigned flags = 0)
{
    char* text = nullptr;
    // An error and an absent part both give an empty string. libcurl's copy is freed after it is
    // copied.
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK || !text)
        return std::string();
    std::string result(text);
    curl_free(text);
    return result;
}

}  // namespace

// One run shared by the caller and the worker. Once the caller has abandoned
// it, the worker touches nothing of the downloader again.
struct HTTP_RUN {
    // The run takes ownership of url; its destructor frees the URL after the easy handle. The URL
    // therefore lives as long as the last holder of the shared run, whether that is the caller or
    // an abandoned worker.
    HTTP_RUN(CHttpDownloader* owner, CURLU* url) : m_pOwner(owner), m_pURL(url) {}
    ~HTTP_RUN()
    {
        if (m_pCurl)
            curl_easy_cleanup(m_pCurl);
        curl_slist_free_all(m_pHeaders);
        curl_url_cleanup(m_pURL);
    }

    // The worker's steps; called with m_lock held.
    int Prepare() { return m_pOwner->PrepareRequest(*this); }
    int Finish(CURLcode code) { return m_pOwner->FinishRun(*this, code); }
    bool IsCancelled() const { return m_pOwner->IsCancelled(); }
    size_t OnHeader(const char* data, size_t size);
    size_t OnBody(const char* data, size_t size);
    // Ends the transfer; FinishRun returns `result`.
    void Stop(int result)
    {
        // OnHeader and OnBody return 0 right after this, which makes libcurl abort with a write
        // error. m_bStopped lets FinishRun ignore that error and use m_nStopResult.
        m_bStopped = true;
        m_nStopResult = result;
    }

    std::mutex m_lock;  // the handle lock: held while the worker touches the downloader
    std::condition_variable m_done;
    // The worker writes m_bFinished and m_nResult, and Run reads them, both under m_lock. Run sets
    // m_bAbandoned so that later callbacks back out.
    bool m_bFinished = false;
    bool m_bAbandoned = false;
    int m_nResult = HTTP_FAILED;

    CHttpDownloader* m_pOwner;
    CURLU* m_pURL;
    CURL* m_pCurl = nullptr;
    curl_slist* m_pHeaders = nullptr;
    // Copied from the downloader in PrepareRequest, so OnHeader knows whether libcurl will follow
    // a redirect.
    bool m_bFollow = true;

    std::string m_strBlock;  // header lines of the response being read
    // A redirect status without a Location header is the final response.
    bool m_bBlockHasLocation = false;
    // Set once a response reaches EvaluateResponse. A clean libcurl finish without it is a
    // failure.
    bool m_bEvaluated = false;
    // Set by EvaluateResponse when a body is wanted. Until then, body bytes (of followed
    // redirects, for example) are dropped.
    bool m_bBodyBegun = false;
    bool m_bStopped = false;
    int m_nStopResult = HTTP_OK;
    std::vector<char> m_buffer;  // one chunk
    // Bytes of m_buffer filled but not yet written to the sink.
    size_t m_nBuffered = 0;
};

namespace {

size_t HeaderCallback(char* data, size_t size, size_t count, void* context)
{
    HTTP_RUN& run = *static_cast<HTTP_RUN*>(context);
    std::lock_guard<std::mutex> lock(run.m_lock);
    // The callbacks run on the worker inside curl_easy_perform. After abandonment, returning 0
    // makes libcurl stop without the downloader being touched.
    return run.m_bAbandoned ? 0 : run.OnHeader(data, size * count);
}

size_t WriteCallback(char* data, size_t size, size_t count, void* context)
{
    HTTP_RUN& run = *static_cast<HTTP_RUN*>(context);
    std::lock_guard<std::mutex> lock(run.m_lock);
    return run.m_bAbandoned ? 0 : run.OnBody(data, size * count);
}

// libcurl calls this at least once a second, also while nothing arrives.
int ProgressCallback(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    HTTP_RUN& run = *static_cast<HTTP_RUN*>(context);
    std::lock_guard<std::mutex> lock(run.m_lock);
    // A nonzero return aborts with CURLE_ABORTED_BY_CALLBACK, which FinishRun maps to
    // HTTP_CANCELLED. This is how a cancel is seen while no data flows.
    return run.m_bAbandoned || run.IsCancelled() ? 1 : 0;
}

// std::thread keeps its own copy of the shared_ptr, so the run outlives a Run that abandons it.
void RunWorker(const std::shared_ptr<HTTP_RUN>& run)
{
    int result;
    {
        std::lock_guard<std::mutex> lock(run->m_lock);
        result = run->m_bAbandoned ? HTTP_CANCELLED : run->Prepare();
    }
    if (result == HTTP_OK) {
        // The call runs without m_lock because the callbacks take that non-recursive lock
        // themselves, and Run needs it to wait.
        const CURLcode code = curl_easy_perform(run->m_pCurl);
        std::lock_guard<std::mutex> lock(run->m_lock);
        if (!run->m_bAbandoned)
            result = run->Finish(code);
    }
    {
        std::lock_guard<std::mutex> lock(run->m_lock);
        // The result and the finished flag are published together under the lock, before the
        // notify that wakes Run's predicate.
        run->m_nResult = result;
        run->m_bFinished = true;
    }
    run->m_done.notify_all();
}

}  // namespace

size_t HTTP_RUN::OnHeader(const char* data, size_t size)
{
    const std::string line(data, size);
    // libcurl passes every header line of every response, interim and redirected ones included. A
    // status line starts a new block.
    if (line.compare(0, 5, "HTTP/") == 0) {
        m_strBlock.clear();
        m_bBlockHasLocation = false;
    }
    if (line != "\r\n" && line != "\n") {
        m_strBlock += line;
        m_bBlockHasLocation |= HeaderValue(TrimBlanks(line), "location").has_value();
        return size;
    }
    // The end of one response's headers: an interim answer, a redirect that
    // libcurl follows, or the response itself.
    long status = 0;
    curl_easy_getinfo(m_pCurl, CURLINFO_RESPONSE_CODE, &status);
    // 1xx answers and followed redirects are skipped. For example, a 302 with a Location while
    // following waits for the next block, but a 302 without one, or with following off, is
    // evaluated.
    if (status / 100 == 1 || (m_bFollow && IsFollowedRedirect(status) && m_bBlockHasLocation))
        return size;
    m_bEvaluated = true;
    const int result = m_pOwner->EvaluateResponse(*this, status);
    if (result == GO_ON)
        return size;
    Stop(result);
    return 0;
}

size_t HTTP_RUN::OnBody(const char* data, size_t size)
{
    if (!m_bBodyBegun)
        return size;  // nothing but the response's own body is kept
    const int result = m_pOwner->AddBody(*this, data, size);
    if (result == GO_ON)
        return size;
    Stop(result);
    return 0;
}

CHttpDownloader::CHttpDownloader()
{
    static std::once_flag globalInit;
    // curl_global_init must run once before any handle and is not thread-safe; call_once covers
    // downloaders made on several threads.
    std::call_once(globalInit, []() { curl_global_init(CURL_GLOBAL_DEFAULT); });
    ResetDownloader();
}

CHttpDownloader::~CHttpDownloader() = default;

void CHttpDownloader::Reset()
{
    CHttpTransfer::Reset();
    ResetDownloader();
}

void CHttpDownloader::ResetDownloader()
{
    // Closes a file left open by OpenOutputFile and drops any sink.
    m_outputFile.Close();
    m_pSink = nullptr;
    m_strVerb = "GET";
    m_strHttpVersion.clear();
    m_strAccept = kDefaultAccept;
    m_strAcceptLanguage.clear();
    m_strAcceptEncoding.clear();
    m_strRequestBody.clear();
    m_bReload = 0;
    m_bExistingConnection = 0;
    m_bKeepConnection = 1;
    m_bNoAutoRedirect = 0;
    m_bNoCache = 0;
    m_bNoCookies = 0;
    m_nScheme = 0;
    m_strHostName.clear();
    m_nPort = 0;
    m_strURLPath.clear();
    m_nStatus = 0;
    m_strRawHeaders.clear();
    m_strAcceptRanges.clear();
    m_strContentEncoding.clear();
    m_strLocation.clear();
    m_bRangesSupported = 0;
}

bool CHttpDownloader::IsCancelled() const
{
    // Any nonzero value in the shared flag cancels.
    return m_pCancel && m_pCancel->load(std::memory_order_relaxed) != 0;
}

int CHttpDownloader::OnBegin()
{
    // The cancel value itself is returned and the observer is skipped. Without an observer the
    // result is -1.
    if (IsCancelled())
        return m_pCancel->load(std::memory_order_relaxed);
    return m_pObserver ? m_pObserver->OnBegin(m_nUserData, m_progress) : -1;
}

int CHttpDownloader::OnProgress()
{
    if (IsCancelled())
        return m_pCancel->load(std::memory_order_relaxed);
    return m_pObserver ? m_pObserver->OnProgress(m_nUserData, m_progress) : -1;
}

int CHttpDownloader::OnEnd()
{
    if (IsCancelled())
        return m_pCancel->load(std::memory_order_relaxed);
    return m_pObserver ? m_pObserver->OnEnd(m_nUserData) : -1;
}

int CHttpDownloader::Run(int32_t mode)
{
    // Per-run results are cleared so a headers-only or failed run reports no stale ranges or
    // progress.
    m_bRangesSupported = 0;
    m_nMode = mode;
    m_progress = HTTP_PROGRESS();

    CURLU* url = curl_url();
    if (!url)
        return HTTP_FAILED;
    // A URL libcurl cannot parse gives an empty scheme. It is refused as HTTP_BAD_INPUT, like
    // other schemes and URLs without a host.
    const std::string scheme = curl_url_set(url, CURLUPART_URL, m_strURL.c_str(), 0) == CURLUE_OK
                                   ? AsciiLower(UrlPart(url, CURLUPART_SCHEME))
                                   : std::string();
    m_strHostName = UrlPart(url, CURLUPART_HOST);
    if ((scheme != "http" && scheme != "https") || m_strHostName.empty()) {
        curl_url_cleanup(url);
        return HTTP_BAD_INPUT;
    }
    m_nScheme = scheme == "https" ? HTTP_SCHEME_HTTPS : HTTP_SCHEME_HTTP;
    // CURLU_DEFAULT_PORT gives the scheme's port when the URL names none.
    m_nPort = std::atoi(UrlPart(url, CURLUPART_PORT, CURLU_DEFAULT_PORT).c_str());
    m_strURLPath = UrlPart(url, CURLUPART_PATH);
    const std::string query = UrlPart(url, CURLUPART_QUERY);
    // For example, path /a/b with query q=1 becomes /a/b?q=1.
    if (!query.empty())
        m_strURLPath += "?" + query;

    // From here the run owns url; if the thread cannot start, dropping run frees it.
    auto run = std::make_shared<HTTP_RUN>(this, url);
    std::thread worker;
    try {
        worker = std::thread(RunWorker, run);
    } catch (const std::system_error&) {
        return HTTP_FAILED;
    }
    // The worker touches this object only under m_lock, and Run holds the lock except while
    // waiting.
    std::unique_lock<std::mutex> lock(run->m_lock);
    const auto finished = [&run]() { return run->m_bFinished; };
    int result;
    for (;;) {
        if (IsCancelled()) {
            if (!run->m_done.wait_for(lock, CANCEL_GRACE, finished)) {
                // A worker stuck where it cannot see the flag: leave it behind;
                // it will not touch this object or the output file again.
                run->m_bAbandoned = true;
                lock.unlock();
                worker.detach();
                return HTTP_CANCELLED;
            }
            // A run that completed despite the cancel keeps its HTTP_OK; any other result becomes
            // HTTP_CANCELLED.
            result = run->m_nResult == HTTP_OK ? HTTP_OK : HTTP_CANCELLED;
            break;
        }
        // The worker notifies only at its end, so periodic wakes are what let the flag be checked.
        if (run->m_done.wait_for(lock, CANCEL_POLL, finished)) {
            result = run->m_nResult;
            break;
        }
    }
    lock.unlock();
    worker.join();
    return result;
}

// Runs on the worker under m_lock. m_nStage records how far setup got, and cancellation is checked
// between the groups.
int CHttpDownloader::PrepareRequest(HTTP_RUN& run)
{
    // The handle: agent, proxy, time-outs, what may be spoken.
    CURL* curl = run.m_pCurl = curl_easy_init();
    if (!curl)
        return HTTP_FAILED;
    // libcurl must not use signals for its time-outs on a worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, m_strUserAgent.empty() ? kDefaultAgent : m_strUserAgent.c_str());
    // A proxy is set only with a host and a port of 0 or more. Other cases, apart from direct
    // access, leave libcurl's own proxy choice.
    if (m_nAccessType == HTTP_ACCESS_PROXY && !m_strProxyHost.empty() && m_nProxyPort >= 0)
        curl_easy_setopt(curl, CURLOPT_PROXY, (m_strProxyHost + ":" + std::to_string(m_nProxyPort)).c_str());
    else if (m_nAccessType == HTTP_ACCESS_DIRECT)
        curl_easy_setopt(curl, CURLOPT_PROXY, "");  // also ignores the proxy variables
    // m_nTimeout is in seconds. For example, 30 gives a 30 s connect limit and aborts after 30 s
    // under 1 byte/s. A value of 0 or less keeps libcurl's defaults.
    if (m_nTimeout > 0) {
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_nTimeout));
        // Less than a byte a second for that long counts as a stalled transfer.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_nTimeout));
    }
    // Certificates and host names are always checked (libcurl's default);
    // a redirect never leaves HTTPS for plain HTTP.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, m_nScheme == HTTP_SCHEME_HTTPS ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    // CONNECT answers from a proxy tunnel stay out of the header callback, so OnHeader sees only
    // the server's responses.
    curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, HeaderCallback);
    // The callbacks get &run, which the worker's shared_ptr keeps alive through curl_easy_perform.
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &run);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteCallback);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &run);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, ProgressCallback);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &run);
    // libcurl skips the progress callback unless this is 0; without it, a cancel would be seen
    // only when data arrives.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    m_nStage = 1;
    if (IsCancelled())
        return HTTP_CANCELLED;

    // The connection: where, as whom.
    curl_easy_setopt(curl, CURLOPT_CURLU, run.m_pURL);
    if (!m_strUserName.empty())
        curl_easy_setopt(curl, CURLOPT_USERNAME, m_strUserName.c_str());
    if (!m_strPassword.empty())
        curl_easy_setopt(curl, CURLOPT_PASSWORD, m_strPassword.c_str());
    m_nStage = 2;
    if (IsCancelled())
        return HTTP_CANCELLED;

    // The request: verb, body, version, referrer, redirects.
    if (!m_strRequestBody.empty()) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_strRequestBody.size()));
        // The size is set first so that COPYPOSTFIELDS copies that many bytes, not up to a zero
        // byte. The copy lets m_strRequestBody change afterwards.
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, m_strRequestBody.c_str());
    }
    // HEAD asks for no body. GET without a body and POST with one are libcurl's defaults. Any
    // other verb, such as PUT, or GET with a body, is sent as a custom request.
    if (m_strVerb == "HEAD")
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    else if (m_strVerb != (m_strRequestBody.empty() ? "GET" : "POST"))
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, m_strVerb.c_str());
    // Any other value leaves the version to libcurl.
    if (m_strHttpVersion == "HTTP/1.0")
        curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    else if (m_strHttpVersion == "HTTP/1.1")
        curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    if (!m_strReferrer.empty())
        curl_easy_setopt(curl, CURLOPT_REFERER, m_strReferrer.c_str());
    run.m_bFollow = !m_bNoAutoRedirect;
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, run.m_bFollow ? 1L : 0L);
    m_nStage = 3;
    if (IsCancelled())
        return HTTP_CANCELLED;
    m_nStage = 4;

    // The headers, in their order.
    std::vector<std::string> headers;
    // An empty value adds no header.
    const auto add = [&headers](const char* name, const std::string& value) {
        if (!value.empty())
            headers.push_back(name + value);
    };
    add("Accept: ", m_strAccept);
    add("Accept-Language: ", m_strAcceptLanguage);
    if (m_llRangeStart < 0)
        m_llRangeStart = 0;
    if (m_llRangeStart > 0)
        add("Range: ", "bytes=" + std::to_string(m_llRangeStart) + "-");
    add("Accept-Encoding: ", m_strAcceptEncoding);
    add("Cookie: ", m_strCookie);
    if (!m_bKeepConnection)
        headers.emplace_back("Connection: close");
    if (m_bNoCache) {
        headers.emplace_back("Pragma: no-cache");
        headers.emplace_back("Cache-Control: no-cache");
    }
    // m_strExtraHeaders holds one header per line; each line is trimmed and blank ones are
    // dropped.
    size_t start = 0;
    while (start < m_strExtraHeaders.size()) {
        size_t end = m_strExtraHeaders.find('\n', start);
        if (end == std::string::npos)
            end = m_strExtraHeaders.size();
        const std::string line = TrimBlanks(m_strExtraHeaders.substr(start, end - start));
        if (!line.empty())
            headers.push_back(line);
        start = end + 1;
    }
    for (const std::string& header : headers)
        run.m_pHeaders = curl_slist_append(run.m_pHeaders, header.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, run.m_pHeaders);
    return IsCancelled() ? HTTP_CANCELLED : HTTP_OK;
}

// Runs once, on the final response's headers, from the header callback.
int CHttpDownloader::EvaluateResponse(HTTP_RUN& run, long status)
{
    m_nStatus = static_cast<int32_t>(status);
    // Statuses of 400 and above fail. So does any answer other than 206 to a range request, since
    // the body would not start at the asked offset.
    if (m_nStatus >= 400 || (m_llRangeStart > 0 && m_nStatus != 206))
        return HTTP_FAILED;

    // Only the final block is kept, and a header that repeats keeps its last value.
    m_strRawHeaders = run.m_strBlock;
    m_strContentEncoding.clear();
    m_strLocation.clear();
    m_strAcceptRanges.clear();
    m_progress.m_llContentLength = 0;
    size_t start = 0;
    while (start < m_strRawHeaders.size()) {
        size_t end = m_strRawHeaders.find('\n', start);
        if (end == std::string::npos)
            end = m_strRawHeaders.size();
        const std::string line = TrimBlanks(m_strRawHeaders.substr(start, end - start));
        start = end + 1;
        if (auto value = HeaderValue(line, "content-encoding"))
            m_strContentEncoding = *value;
        else if (auto value = HeaderValue(line, "location"); value && m_nStatus >= 301 && m_nStatus <= 303)
            m_strLocation = *value;
        else if (auto value = HeaderValue(line, "content-length"))
            m_progress.m_llContentLength = std::max(0LL, std::atoll(value->c_str()));
        else if (auto value = HeaderValue(line, "accept-ranges"))
            m_strAcceptRanges = *value;
    }
    m_bRangesSupported = AsciiLower(m_strAcceptRanges) == "bytes";

    if (IsCancelled())
        return HTTP_CANCELLED;
    // A headers-only run ends here. Through Stop, the transfer is cut before any body and
    // FinishRun returns HTTP_OK.
    if (m_nMode == HTTP_MODE_HEADERS)
        return HTTP_OK;
    // A body run needs a sink, normally one set by OpenOutputFile.
    if (!m_pSink)
        return HTTP_FAILED;
    // Stages from 100 upwards count chunks; WriteChunk adds one for each.
    m_nStage = 100;
    if (m_nChunkSize <= 0)
        m_nChunkSize = DEFAULT_CHUNK;
    run.m_buffer.assign(static_cast<size_t>(m_nChunkSize), 0);
    run.m_bBodyBegun = true;
    OnBegin();
    return GO_ON;
}

// Bytes beyond m_llExpectedLength are never copied. For example, with chunk 4096, expected 10000
// and 3000 buffered, a 5000-byte block takes 1096, writes the chunk, then buffers 3904, for 8000
// in all. Once the total is reached, WriteChunk returns HTTP_OK, which stops the transfer.
int CHttpDownloader::AddBody(HTTP_RUN& run, const char* data, size_t size)
{
    size_t used = 0;
    while (used < size) {
        size_t take = std::min(size - used, run.m_buffer.size() - run.m_nBuffered);
        if (m_llExpectedLength > 0) {
            const int64_t left = m_llExpectedLength - m_progress.m_llReceived - static_cast<int64_t>(run.m_nBuffered);
            take = std::min(take, static_cast<size_t>(std::max<int64_t>(left, 0)));
        }
        std::copy(data + used, data + used + take, run.m_buffer.begin() + static_cast<ptrdiff_t>(run.m_nBuffered));
        run.m_nBuffered += take;
        used += take;
        const bool full = run.m_nBuffered == run.m_buffer.size();
        const bool enough = m_llExpectedLength > 0 &&
                            m_progress.m_llReceived + static_cast<int64_t>(run.m_nBuffered) >= m_llExpectedLength;
        if (full || enough) {
            const int result = WriteChunk(run);
            if (result != GO_ON)
                return result;
        }
    }
    return GO_ON;
}

int CHttpDownloader::WriteChunk(HTTP_RUN& run)
{
    ++m_nStage;
    if (IsCancelled())
        return HTTP_CANCELLED;
    const uint32_t count = static_cast<uint32_t>(run.m_nBuffered);
    uint32_t written = 0;
    // A failed or short write to the sink fails the whole run.
    if (m_pSink->Write(run.m_buffer.data(), count, &written) != 0 || written != count)
        return HTTP_FAILED;
    run.m_nBuffered = 0;
    m_progress.m_llReceived += count;
    m_progress.m_llLastChunk = count;
    // An observer that answers 11 ends the download as a success.
    if (OnProgress() == 11)
        return HTTP_OK;
    if (m_llExpectedLength > 0 && m_progress.m_llReceived >= m_llExpectedLength)
        return HTTP_OK;
    return GO_ON;
}

int CHttpDownloader::FinishRun(HTTP_RUN& run, int curlResult)
{
    int result;
    // A callback's stop outranks libcurl's code, which is then a write error.
    if (run.m_bStopped) {
        result = run.m_nStopResult;
    } else if (curlResult == CURLE_OK) {
        // Success needs a response that passed the status rules.
        result = run.m_bEvaluated ? HTTP_OK : HTTP_FAILED;
        if (result == HTTP_OK && run.m_nBuffered > 0) {
            // The last partial chunk is written here; GO_ON only means no end condition was met.
            result = WriteChunk(run);
            if (result == GO_ON)
                result = HTTP_OK;
        }
    } else if (curlResult == CURLE_ABORTED_BY_CALLBACK) {
        result = HTTP_CANCELLED;
    } else {
        result = HTTP_FAILED;
    }
    // OnEnd pairs with the OnBegin in EvaluateResponse; runs that never began a body call neither.
    if (run.m_bBodyBegun)
        OnEnd();
    return result;
}

int CHttpDownloader::OpenOutputFile()
{
    // A sink that is already set is used as it is.
    if (m_pSink)
        return 0;
    if (m_strOutputPath.empty() || m_outputFile.IsOpen())
        return -1;
    // An offset of 0 starts a new or emptied file, -1 appends, and a positive offset writes from
    // there. Anything below -1 is refused.
    if (m_llOutputOffset < -1)
        return -1;
    // With the existing-file flag or an offset inside the file, it must exist.
    int flags = O_WRONLY;
    if (!m_bExistingFile && m_llOutputOffset == 0)
        flags |= O_CREAT | O_TRUNC;
    else if (!m_bExistingFile && m_llOutputOffset == -1)
        flags |= O_CREAT;
    if (m_outputFile.Open(m_strOutputPath, flags) != 0)
        return -1;
    // Seek must land exactly on the offset. lseek past the end succeeds, and later writes leave a
    // gap that reads as zeros.
    const bool placed = m_llOutputOffset > 0   ? m_outputFile.Seek(m_llOutputOffset, 0) == m_llOutputOffset
                        : m_llOutputOffset < 0 ? m_outputFile.Seek(0, 2) >= 0
                                               : true;
    if (!placed) {
        m_outputFile.Close();
        return -1;
    }
    m_pSink = &m_outputFile;
    return 0;
}

int CHttpDownloader::Download(const std::string& url, const std::string& outputPath, int32_t existingFile)
{
    m_strURL = url;
    m_strOutputPath = outputPath;
    m_bExistingFile = existingFile;
    m_strVerb = "GET";
    // A file that cannot be opened or placed is reported as HTTP_BAD_INPUT before any network
    // work.
    if (OpenOutputFile() != 0)
        return HTTP_BAD_INPUT;
    const int result = Run(HTTP_MODE_BODY);
    // The file is closed and the sink cleared, so the next run starts without one.
    m_outputFile.Close();
    m_pSink = nullptr;
    return result;
}

int CHttpDownloader::QueryLength(const std::string& url, int64_t& length)
{
    m_strURL = url;
    m_strVerb = "GET";
    // Clearing these asks for the whole resource, so a leftover range cannot demand a 206 or cut
    // the count.
    m_llRangeStart = 0;
    m_llExpectedLength = 0;
    const int result = Run(HTTP_MODE_HEADERS);
    // The Content-Length of the final response, or 0 when it has none.
    length = m_progress.m_llContentLength;
    return result;
}

int CHttpDownloader::QueryInfo(const std::string& url, HTTP_INFO& info)
{
    int64_t length = 0;
    const int result = QueryLength(url, length);
    if (result != HTTP_OK)
        return result;
    info.m_llContentLength = length;
    if (length <= 0)
        return HTTP_OK;
    if (IsCancelled())
        return HTTP_CANCELLED;
    // Ask for the second half of the whole 4 KiB blocks: only a 206 proves ranges work.
    info.m_nResumable = info.m_nRangeResumable = -1;
    // For example, length 10000 holds two whole blocks (8192 bytes), so the start is 4096. A
    // length under 4096 gives 0, which sends no Range header and so cannot produce a 206.
    m_llRangeStart = length / 4096 * 4096 / 2;
    if (Run(HTTP_MODE_HEADERS) == HTTP_OK && m_nStatus == 206)
        info.m_nResumable = info.m_nRangeResumable = 1;
    // Cleared so later runs ask from the beginning.
    m_llRangeStart = 0;
    return HTTP_OK;
}

}  // namespace vorlix
