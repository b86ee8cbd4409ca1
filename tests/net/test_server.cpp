#include "test_server.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vorlix::test {

CTestServer::CTestServer(const std::vector<std::string>& extraArgs)
{
    std::vector<std::string> args = {VORLIX_PYTHON, VORLIX_TEST_SERVER};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    // Any --cert argument switches URL to https.
    for (const std::string& arg : extraArgs)
        m_bTls |= arg == "--cert";
    // These pointers point into args, so args must stay alive until posix_spawn has run.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    int input[2], output[2];
    if (pipe(input) != 0 || pipe(output) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads input[0] as stdin and writes output[1] as stdout. Closing the parent's ends
    // in the child stops the child from holding its own stdin writer open, which would keep it
    // from ever seeing the end of its input.
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Closing the child's ends here lets the read below see end of file if the child exits without
    // printing.
    close(input[0]);
    close(output[1]);
    m_stdin = input[1];
    if (spawned != 0) {
        m_pid = -1;
        close(output[0]);
        return;
    }
    // The first line is the port.
    std::string line;
    char c;
    // Reads one byte at a time so nothing past the first line is consumed. For example, "43517\n"
    // gives port 43517, and output with no leading digits gives 0.
    while (read(output[0], &c, 1) == 1 && c != '\n')
        line += c;
    close(output[0]);
    m_nPort = std::atoi(line.c_str());
}

CTestServer::~CTestServer()
{
    if (m_stdin >= 0)
        close(m_stdin);  // the server ends when its input closes
    if (m_pid > 0) {
        int status = 0;
        // Polls up to 50 times at 100 ms, about five seconds, and stops as soon as the child is
        // reaped.
        for (int i = 0; i < 50 && waitpid(m_pid, &status, WNOHANG) == 0; ++i)
            usleep(100 * 1000);
        // Once the child is reaped, waitpid returns -1 rather than 0, so only a child that is
        // still running is killed and then waited for.
        if (waitpid(m_pid, &status, WNOHANG) == 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
        }
    }
}

std::string CTestServer::URL(const std::string& path) const
{
    return (m_bTls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(m_nPort) + path;
}

bool MakeSelfSignedCertificate(const std::string& folder, std::string& cert, std::string& key)
{
    cert = folder + "/cert.pem";
    key = folder + "/key.pem";
    // The IP subjectAltName lets a client match the certificate against 127.0.0.1. The -nodes
    // option leaves the key unencrypted.
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
                                " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                                key + "' -out '" + cert + "' >/dev/null 2>&1";
    // Success needs both a zero exit status and the certificate file on disk.
    return std::system(command.c_str()) == 0 && std::filesystem::exists(cert);
}

CScratchFolder::CScratchFolder()
{
    std::string pattern = std::filesystem::temp_directory_path().string() + "/vorlix-net-XXXXXX";
    // mkdtemp fills in the X characters in place; on failure the path stays empty.
    if (mkdtemp(pattern.data()))
        m_strPath = pattern;
}

CScratchFolder::~CScratchFolder()
{
    // The error_code overload keeps the destructor from throwing.
    std::error_code error;
    if (!m_strPath.empty())
        std::filesystem::remove_all(m_strPath, error);
}

}  // namespace vorlix::test
