#include "platform/process_start.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/linux_host.h"

extern char** environ;

namespace vorlix {

int StartDetached(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
{
    if (argv.empty() || argv[0].empty())
        return -1;
    std::string program = argv[0];
    if (program.find('/') == std::string::npos)
        program = CLinuxHost::FromEnvironment().FindExecutable({program});
    if (program.empty() || !IsExecutableFile(program)) {
        errno = program.empty() ? ENOENT : EACCES;
        return -1;
    }

    // Everything the child needs is prepared before fork: after it, only
    // async-signal-safe calls are allowed in a threaded program.
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // A variable we set replaces the inherited one: with both, getenv takes the first.
    auto isReplaced = [&](const char* inherited) {
        for (const std::string& entry : environment) {
            size_t nameLength = entry.find('=');
            if (std::strncmp(inherited, entry.c_str(), nameLength + 1) == 0)
                return true;
        }
        return false;
    };
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (!isReplaced(*e))
            env.push_back(*e);
    for (const std::string& entry : environment)
        env.push_back(const_cast<char*>(entry.c_str()));
    env.push_back(nullptr);
    int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (devNull < 0)
        return -1;
    // The program's exec closes this pipe; a failure writes its errno first.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        close(devNull);
        return -1;
    }

    // Double fork: the program is adopted by init, so no zombie is left to us.
    pid_t child = fork();
    if (child == 0) {
        setsid();
        const pid_t grandchild = fork();
        if (grandchild != 0) {
            const int error = errno;
            if (grandchild < 0)
                (void)!write(report[1], &error, sizeof error);
            _exit(grandchild < 0 ? 1 : 0);
        }
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(devNull, 2);
        execve(program.c_str(), args.data(), env.data());
        const int error = errno;
        (void)!write(report[1], &error, sizeof error);
        _exit(127);
    }
    const int forkError = errno;
    close(devNull);
    close(report[1]);
    if (child < 0) {
        close(report[0]);
        errno = forkError;
        return -1;
    }
    int status = 0;
    pid_t waited;
    while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (got == static_cast<ssize_t>(sizeof error)) {
        errno = error;
        return -1;
    }
    if (waited != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        errno = ECHILD;
        return -1;
    }
    return 0;
}

int OpenFolder(const std::string& folder)
{
    return StartDetached({"xdg-open", folder});
}

}  // namespace vorlix
