/*
 * Starts built tools from the Components folder with stdio on /dev/null and sanitizer options that
 * force SANITIZER_EXIT_CODE, then waits and reports whether each tool exited or was ended by a
 * signal. It also builds fixture paths and deliberately damaged copies of media bytes, so tests
 * can run a tool on bad input and tell a refusal from a crash.
 */
#include "tool_run.h"

#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace vorlix::test {

namespace {

// Keeps any options already in the environment and appends the exit code. For example,
// ASAN_OPTIONS=detect_leaks=0 becomes "ASAN_OPTIONS=detect_leaks=0:exitcode=66", and an unset
// variable gives "ASAN_OPTIONS=exitcode=66".
std::string WithExitCode(const char* name)
{
    const char* current = std::getenv(name);
    std::string value = std::string(name) + "=" + (current ? std::string(current) + ":" : "");
    return value + "exitcode=" + std::to_string(SANITIZER_EXIT_CODE);
}

}  // namespace

std::string ComponentsFolder()
{
    return std::string(VORLIX_BIN_DIR) + "/Components";
}

// Returns 2 + rounds copies: the first 50 bytes (the whole body if it is shorter), the first half,
// then one copy per round. The seeded mt19937 makes the same seed give the same copies. A
// non-empty body is needed when hits > 0, since positions are taken modulo its size.
std::vector<std::string> DamagedCopies(const std::string& body, unsigned seed, int rounds, int hits)
{
    std::mt19937 random(seed);
    std::vector<std::string> copies = {body.substr(0, 50), body.substr(0, body.size() / 2)};
    for (int round = 0; round < rounds; ++round) {
        std::string damaged = body;
        for (int i = 0; i < hits; ++i)
            damaged[random() % damaged.size()] = static_cast<char>(random());
        copies.push_back(damaged);
    }
    return copies;
}

std::string Fixture(const std::string& name)
{
    return std::string(VORLIX_FIXTURES) + "/media/" + name;
}

TOOL_RESULT RunTool(const std::string& tool, const std::vector<std::string>& args)
{
    std::string path = ComponentsFolder() + "/" + tool;
    std::vector<std::string> env;
    // Existing sanitizer entries are dropped so that the two rebuilt ones below are the only ones
    // the child sees.
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (!entry.starts_with("ASAN_OPTIONS=") && !entry.starts_with("UBSAN_OPTIONS="))
            env.push_back(entry);
    }
    env.push_back(WithExitCode("ASAN_OPTIONS"));
    env.push_back(WithExitCode("UBSAN_OPTIONS"));

    // The char pointers point into path, copies and env, so those must outlive posix_spawn. The
    // args are copied because data() on a const string gives a const pointer.
    std::vector<char*> argv{path.data()}, envp;
    std::vector<std::string> copies = args;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    TOOL_RESULT result;
    int status = 0;
    // On a spawn or wait failure the result keeps its defaults, exited false and code -1.
    if (rc != 0 || waitpid(pid, &status, 0) != pid)
        return result;
    result.exited = WIFEXITED(status);
    result.code = result.exited ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace vorlix::test
