#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <cerrno>
#include <fstream>

#include "platform/process_start.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

TEST(ProcessStart, StartsDetachedWithAddedVariablesReplacingInheritedOnes)
{
    // An inherited variable of the same name would come first and win.
    setenv("VORLIX_TEST_VALUE", "inherited", 1);
    char pattern[] = "/tmp/vorlix-start-XXXXXX";
    fs::path dir = mkdtemp(pattern);
    fs::path script = dir / "run.sh";
    // The environment the program was started with, as the kernel keeps it.
    std::ofstream(script) << "#!/bin/sh\nv=$(tr '\\0' '\\n' < /proc/$$/environ | grep '^VORLIX_TEST_VALUE=' | tr '\\n' ' ')\n"
                             "echo \"$v$1\" > \"$2.tmp\" && mv \"$2.tmp\" \"$2\"\n";
    chmod(script.c_str(), 0700);
    fs::path marker = dir / "marker";
    ASSERT_EQ(StartDetached({script.string(), "arg", marker.string()}, {"VORLIX_TEST_VALUE=value"}), 0);
    unsetenv("VORLIX_TEST_VALUE");
    // The program runs on its own; wait for its file (a generous limit, not a speed check).
    for (int i = 0; i < 500 && !fs::exists(marker); ++i)
        usleep(10000);
    std::ifstream in(marker);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "VORLIX_TEST_VALUE=value arg");
    fs::remove_all(dir);
}

TEST(ProcessStart, RefusesWhatCannotRun)
{
    EXPECT_EQ(StartDetached({}), -1);
    EXPECT_EQ(StartDetached({"/nonexistent/program"}), -1);
    EXPECT_EQ(StartDetached({"vorlix-no-such-program-on-path"}), -1);
    char pattern[] = "/tmp/vorlix-start-XXXXXX";
    int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(StartDetached({pattern}), -1);  // not executable (mode 0600)
    unlink(pattern);
}

// An executable file that exec refuses (no program format) is a failure
// with its reason, not a start that silently came to nothing.
TEST(ProcessStart, AnExecFailureIsReportedWithItsReason)
{
    char pattern[] = "/tmp/vorlix-start-XXXXXX";
    fs::path dir = mkdtemp(pattern);
    fs::path junk = dir / "junk";
    std::ofstream(junk) << "\x7f not a program\n";
    chmod(junk.c_str(), 0700);
    errno = 0;
    EXPECT_EQ(StartDetached({junk.string()}), -1);
    EXPECT_EQ(errno, ENOEXEC);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vorlix
