// Helpers for tests of what hostile trees and environments do: a tree deeper
// than a path can name, a small stack, an unprivileged user.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace vorlix::test {

// The unprivileged user permission cases run as when the tests run as root.
constexpr uid_t NOBODY = 65534;

// Runs body as an unprivileged user: as root (CI) in a forked child that
// drops to uid 65534, since root may delete anything. The body's text comes back.
inline std::string RunUnprivileged(const std::function<std::string()>& body)
{
    if (geteuid() != 0)
        return body();
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return "pipe failed";
    pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        if (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0)
            _exit(2);
        std::string text = body();
        ssize_t written = write(pipeFds[1], text.data(), text.size());
        _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 3);
    }
    close(pipeFds[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the unprivileged child failed";
    return text;
}

// A chain of `depth` folders "d" under top, deeper than any path the system
// opens at once and than a small stack holds, with a file "leaf" at the
// bottom. Returns the leaf's path.
inline std::string MakeDeepTree(const std::filesystem::path& top, int depth, const std::string& leafBytes = "")
{
    std::filesystem::create_directories(top);
    std::string path = top.string();
    int fd = open(top.c_str(), O_RDONLY | O_DIRECTORY);
    for (int level = 0; level < depth; ++level) {
        mkdirat(fd, "d", 0700);
        int sub = openat(fd, "d", O_RDONLY | O_DIRECTORY);
        close(fd);
        fd = sub;
        path += "/d";
    }
    int leaf = openat(fd, "leaf", O_WRONLY | O_CREAT, 0600);
    bool written = write(leaf, leafBytes.data(), leafBytes.size()) == static_cast<ssize_t>(leafBytes.size());
    close(leaf);
    close(fd);
    return written ? path + "/leaf" : "";
}

// Runs body on a thread with a stack of 128 KiB.
inline void OnSmallStack(const std::function<void()>& body)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 128 * 1024);
    pthread_t thread;
    auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    if (pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&body)) != 0)
        return body();
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

}  // namespace vorlix::test
