// What one HTTP transfer asks for and how far it got; the operations are the
// downloader's.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace vorlix {

// Any non-zero value cancels. Owned by the caller.
using CancelFlag = std::atomic<int32_t>;

struct HTTP_PROGRESS {
    int64_t m_llContentLength = -1;  // -1 until a response arrives, 0 when it has none
    int64_t m_llReceived = 0;
    int64_t m_llLastChunk = 0;
};

// What QueryInfo found out.
struct HTTP_INFO {
    int64_t m_llContentLength = 0;
    // -1 when the range probe ran and failed, 1 when the server answered it
    // with 206, 0 when there was nothing to probe.
    int32_t m_nResumable = 0;
    int32_t m_nRangeResumable = 0;
};

class IHttpObserver {
public:
    virtual ~IHttpObserver() = default;
    // Called on the transfer's worker thread.
    virtual int OnBegin(int32_t userData, const HTTP_PROGRESS& progress) = 0;
    // 11 ends the body transfer as a success.
    virtual int OnProgress(int32_t userData, const HTTP_PROGRESS& progress) = 0;
    virtual int OnEnd(int32_t userData) = 0;
};

enum : int32_t {
    HTTP_MODE_HEADERS = 1,
    HTTP_MODE_BODY = 2,
};

enum : int32_t {
    HTTP_ACCESS_SYSTEM = 0,  // the proxy environment variables, as libcurl reads them
    HTTP_ACCESS_DIRECT = 1,
    HTTP_ACCESS_PROXY = 3,   // m_strProxyHost : m_nProxyPort
};

// Results of the operations.
enum : int {
    HTTP_OK = 0,
    HTTP_CANCELLED = 1,
    HTTP_FAILED = -1,
    HTTP_BAD_INPUT = -2,  // not an http(s) URL, or the output file cannot be opened
};

class CHttpTransfer {
public:
    CHttpTransfer() { CHttpTransfer::Reset(); }
    virtual ~CHttpTransfer() = default;

    // Restores every default (in brackets below).
    virtual void Reset();
    virtual int QueryInfo(const std::string& url, HTTP_INFO& info) = 0;
    virtual int QueryLength(const std::string& url, int64_t& length) = 0;
    virtual int Download(const std::string& url, const std::string& outputPath, int32_t existingFile) = 0;

    int32_t m_nUserData;  // [0] handed unchanged to the observer
    int32_t m_nTimeout;  // [30] seconds for connecting and for a stalled transfer; 0 = libcurl's own
    int32_t m_nChunkSize;  // [0] bytes per chunk; 0 = 4,096
    int32_t m_nMode;  // [0] set by the operation
    int64_t m_llRangeStart;  // [0] above 0: ask from this offset on and demand 206
    int64_t m_llExpectedLength;  // [-1] above 0: stop once this many bytes arrived
    int64_t m_llOutputOffset;  // [0] 0 new file, -1 at the end, above 0 at that offset of an existing file
    int32_t m_bExistingFile;  // [0] the output file must exist
    int32_t m_nAccessType;  // [HTTP_ACCESS_SYSTEM]
    std::string m_strProxyHost;
    int32_t m_nProxyPort;  // [80]
    std::string m_strUserName;
    std::string m_strPassword;
    std::string m_strUserAgent;  // empty = the default agent
    std::string m_strReferrer;
    std::string m_strCookie;
    std::string m_strExtraHeaders;  // raw header lines
    IHttpObserver* m_pObserver;  // [nullptr]
    const CancelFlag* m_pCancel;  // [nullptr]
    HTTP_PROGRESS m_progress;
    std::string m_strURL;
    std::string m_strOutputPath;
    // 1 handle made, 2 connection set up, 3 request made, 4 sending;
    // 100 when the body starts, plus one per chunk.
    int32_t m_nStage;  // [0]
};

}  // namespace vorlix
