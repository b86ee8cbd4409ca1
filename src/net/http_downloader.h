// An HTTP and HTTPS client on libcurl: fetches one URL into a file, or only
// its response headers. The transfer runs on a worker thread while the caller
// polls the cancel flag once a second.
#pragma once

#include <cstddef>
#include <string>

#include "net/file_stream.h"
#include "net/http_transfer.h"

namespace vorlix {

enum : int32_t {
    HTTP_SCHEME_HTTP = 3,
    HTTP_SCHEME_HTTPS = 4,
};

struct HTTP_RUN;

class CHttpDownloader : public CHttpTransfer {
public:
    CHttpDownloader();
    ~CHttpDownloader() override;

    void Reset() override;
    // Headers only; probes range support when the length is known.
    int QueryInfo(const std::string& url, HTTP_INFO& info) override;
    int QueryLength(const std::string& url, int64_t& length) override;
    // The body into `outputPath`, placed by m_llOutputOffset.
    int Download(const std::string& url, const std::string& outputPath, int32_t existingFile) override;

    int OnBegin();
    int OnProgress();
    int OnEnd();

    std::string m_strVerb;  // ["GET"]
    std::string m_strHttpVersion;  // ["" = libcurl's choice; "HTTP/1.0", "HTTP/1.1"]
    std::string m_strAccept;  // [text/html,...]
    std::string m_strAcceptLanguage;
    std::string m_strAcceptEncoding;  // sent as it is: the body is stored as it arrives
    std::string m_strRequestBody;
    int32_t m_bReload;  // [0] no cache to bypass here: nothing to do
    int32_t m_bExistingConnection;  // [0] each run has its own connection: nothing to do
    int32_t m_bKeepConnection;  // [1] 0 sends "Connection: close"
    int32_t m_bNoAutoRedirect;  // [0]
    int32_t m_bNoCache;  // [0] sends "Pragma: no-cache" and "Cache-Control: no-cache"
    int32_t m_bNoCookies;  // [0] libcurl keeps no cookies: only the cookie field is sent

    // Split from the URL at the start of every run.
    int32_t m_nScheme;
    std::string m_strHostName;
    int32_t m_nPort;
    std::string m_strURLPath;

    // From the response.
    int32_t m_nStatus;
    std::string m_strRawHeaders;  // the final response's header lines
    std::string m_strAcceptRanges;
    std::string m_strContentEncoding;
    std::string m_strLocation;  // for 301 to 303
    int32_t m_bRangesSupported;  // Accept-Ranges is "bytes"

private:
    friend struct HTTP_RUN;

    void ResetDownloader();
    int Run(int32_t mode);
    int OpenOutputFile();
    // Worker side of a run; every access to the downloader happens under the run's lock.
    int PrepareRequest(HTTP_RUN& run);
    int EvaluateResponse(HTTP_RUN& run, long status);
    int AddBody(HTTP_RUN& run, const char* data, size_t size);
    int WriteChunk(HTTP_RUN& run);
    int FinishRun(HTTP_RUN& run, int curlResult);
    bool IsCancelled() const;

    CFileStream m_outputFile;
    CByteStream* m_pSink = nullptr;
};

}  // namespace vorlix
