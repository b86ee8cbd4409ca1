// Runs http_test_server.py on 127.0.0.1 for the length of a test suite.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace vorlix::test {

class CTestServer {
public:
    // extraArgs: --feeds DIR, --cert FILE --key FILE.
    explicit CTestServer(const std::vector<std::string>& extraArgs = {});
    ~CTestServer();
    CTestServer(const CTestServer&) = delete;
    CTestServer& operator=(const CTestServer&) = delete;

    int Port() const { return m_nPort; }
    // "http://127.0.0.1:PORT" + path (https with a certificate).
    std::string URL(const std::string& path) const;

private:
    pid_t m_pid = -1;
    int m_stdin = -1;
    int m_nPort = 0;
    bool m_bTls = false;
};

// A self-signed certificate and key for 127.0.0.1 made by openssl in `folder`.
// False when openssl is missing or failed.
bool MakeSelfSignedCertificate(const std::string& folder, std::string& cert, std::string& key);

// A private folder removed with everything in it when the holder goes.
class CScratchFolder {
public:
    CScratchFolder();
    ~CScratchFolder();
    const std::string& Path() const { return m_strPath; }
    std::string File(const std::string& name) const { return m_strPath + "/" + name; }

private:
    std::string m_strPath;
};

}  // namespace vorlix::test
