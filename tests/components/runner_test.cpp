#include <algorithm>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "components/component.h"
#include "components/component_paths.h"
#include "components/encode_component.h"
#include "components/media_info_document.h"
#include "components/probe_component.h"
#include "platform/process_runner.h"
#include "platform/temp_file.h"
#include "test_files.h"

namespace vorlix {
namespace {

using test::CScratchFolder;
using test::ReadText;

// The tool lists its arguments and where its standard streams lead.
TEST(Execute, PassesTheArgumentsAndNullStreams)
{
    CScratchFolder dir;
    std::string out = dir.Path() + "/args.txt";
    // The streams are read first, before any redirection of the script's own.
    std::string tool = dir.Write("list args",
                                 "#!/bin/sh\nstreams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\n"
                                 "printf '%s\\n' \"$@\" \"$streams\" > \"" + out + "\"\n",
                                 true);
    CComponent component;
    component.SetPath(tool);
    EXPECT_EQ(component.Execute({tool, "/in put", "-o", "x"}, nullptr), 0);
    EXPECT_EQ(ReadText(out), "/in put\n-o\nx\n/dev/null\n/dev/null\n/dev/null\n");
}

// A cache file's name reaches the probe as one argument, quotes and all: a
// name never adds arguments of its own.
TEST(Execute, NamesWithQuotesStayOneArgument)
{
    CScratchFolder dir;
    const std::string out = dir.Path() + "/args.txt";
    const std::string tool = dir.Write("sondrix", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + out + "\"\n", true);
    CProbeComponent probe;
    probe.SetPath(tool);
    for (const std::string name : {"/c/say \"hi\".mp4", "/c/x\" -range \"0:10"}) {
        CMediaInfo info;
        probe.Probe(name, info, nullptr, {"-range", "5:10"});
        const std::string args = ReadText(out);
        EXPECT_EQ(args.substr(0, name.size() + 1), name + "\n") << args;
        EXPECT_TRUE(args.ends_with("\n-range\n5:10\n")) << args;
        EXPECT_EQ(std::count(args.begin(), args.end(), '\n'), 5) << "name, -o, document, -range, ranges";
    }
}

TEST(Execute, ExitCodesAndMissingTools)
{
    CScratchFolder dir;
    struct CASE {
        const char* script;
        int expected;
    } cases[] = {{"exit 0", 0}, {"exit 3", -1}, {"kill -9 $$", -1}};
    for (const CASE& c : cases) {
        std::string tool = dir.Write("tool", std::string("#!/bin/sh\n") + c.script + "\n", true);
        CComponent component;
        component.SetPath(tool);
        StopFlag run{0};
        EXPECT_EQ(component.Execute({tool}, nullptr), c.expected) << c.script;
        EXPECT_EQ(component.Execute({tool}, &run), c.expected) << c.script;
    }
    CComponent missing;
    missing.SetPath("sondrix");  // a bare name that was not found
    EXPECT_EQ(missing.Execute({"sondrix"}, nullptr), -1);
    // ...even when the current folder holds a file of that name.
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    dir.Write("sondrix", "#!/bin/sh\nexit 0\n", true);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    EXPECT_EQ(missing.Execute({"sondrix"}, nullptr), -1);
    ASSERT_EQ(chdir(previous), 0);
    missing.SetPath(dir.Path());  // a folder is no executable
    EXPECT_EQ(missing.Execute({"x"}, nullptr), -1);
}

struct STOP_CASE {
    const char* name;
    const char* script;
    int32_t flag;
    int executeResult;  // CComponent::Execute
    int encodeResult;   // the encoder wrapper
};

TEST(Execute, StopFlagRules)
{
    const STOP_CASE cases[] = {
        // 2 and 3: the tool is given its second, then ended.
        {"hanging tool, stop", "exec sleep 60", 2, -1, 1},
        {"hanging tool, closing", "exec sleep 60", 3, -1, 1},
        // A tool that quits within the grace period keeps its exit code.
        {"quick tool, stop", "sleep 0.2; exit 0", 2, 0, 1},
        // 1 (a pause toggle) never ends the wait.
        {"pause toggle", "sleep 0.5; exit 0", 1, 0, 1},
        {"failing tool, no stop", "exit 3", 0, -1, -1},
    };
    CScratchFolder dir;
    for (const STOP_CASE& c : cases) {
        std::string tool = dir.Write("tool", std::string("#!/bin/sh\n") + c.script + "\n", true);
        CComponent component;
        component.SetPath(tool);
        StopFlag flag{c.flag};
        EXPECT_EQ(component.Execute({tool}, &flag), c.executeResult) << c.name;

        CEncodeComponent encoder;
        encoder.Init(tool, 0);
        EXPECT_EQ(encoder.ExtractFrame("/in", dir.Path() + "/out.jpg", 0, 0, 0, "", &flag), c.encodeResult)
            << c.name;
    }
}

// Started with SIGCHLD ignored, no exit code can be read: that is a
// failure, never a success; restoring the default brings the codes back.
TEST(Execute, AChildThatCannotBeWaitedForIsAFailure)
{
    CScratchFolder dir;
    const std::string ok = dir.Write("ok", "#!/bin/sh\nexit 0\n", true);
    const std::string bad = dir.Write("bad", "#!/bin/sh\nexit 3\n", true);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGCHLD, SIG_IGN);
        StopFlag run{0};
        int wrong = 0;
        for (const StopFlag* flag : {static_cast<const StopFlag*>(nullptr), static_cast<const StopFlag*>(&run)}) {
            wrong += RunProcess(bad, {bad}, flag) != -1;
            wrong += RunProcess(ok, {ok}, flag) != -1;
        }
        RestoreChildSignal();
        wrong += RunProcess(ok, {ok}, nullptr) != 0;
        wrong += RunProcess(bad, {bad}, &run) != 3;
        _exit(wrong);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "wrong answers";
}

TEST(Execute, StopSetWhileWaiting)
{
    CScratchFolder dir;
    std::string tool = dir.Write("tool", "#!/bin/sh\nexec sleep 60\n", true);
    CEncodeComponent encoder;
    encoder.Init(tool, 0);
    StopFlag flag{0};
    std::thread stopper([&flag] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        flag = 2;
    });
    EXPECT_EQ(encoder.ExtractFrame("/in", dir.Path() + "/out.jpg", 0, 0, 0, "", &flag), 1);
    stopper.join();
}

TEST(TempFile, CreatedPrivateAndRemoved)
{
    std::string path;
    {
        CTempFile temp;
        path = temp.Path();
        ASSERT_FALSE(path.empty());
        EXPECT_NE(path.find("/~Wu"), std::string::npos);
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_size, 0);
    }
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    {
        CTempFile gone;
        unlink(gone.Path().c_str());  // already removed by someone: nothing to wait for
    }
}

// A file that cannot be removed (its folder became read-only) is given up at
// once: the destructor must not hang its thread. Run as nobody, as root may
// remove anything; the alarm ends a child that hangs.
TEST(TempFile, AnUnremovableFileIsGivenUpAtOnce)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        alarm(20);
        char pattern[] = "/tmp/vorlix-temp-XXXXXX";
        if (!mkdtemp(pattern))
            _exit(3);
        setenv("TMPDIR", pattern, 1);
        std::string path;
        {
            CTempFile temp;
            path = temp.Path();
            chmod(pattern, 0555);
        }
        const bool left = access(path.c_str(), F_OK) == 0;
        chmod(pattern, 0755);
        unlink(path.c_str());
        rmdir(pattern);
        _exit(left ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// One tree with a build folder, an installed tree and an "AppFolder"; each
// tool comes from the first folder of the rule that holds it as a file.
TEST(ComponentPaths, BuildFolderElseLibexecElseAppFolderElseOwnFolderElseBareName)
{
    CScratchFolder dir;
    const std::string root = dir.Path();
    for (const char* folder : {"/build", "/build/Components", "/build/Components/plavrix", "/inst", "/inst/bin",
                               "/inst/libexec", "/inst/libexec/vorlix", "/app", "/app/Components"})
        mkdir((root + folder).c_str(), 0755);
    for (const char* tool : {"build/Components/sondrix", "build/Components/codrix", "inst/libexec/vorlix/sondrix",
                             "inst/libexec/vorlix/codrix", "inst/libexec/vorlix/plavrix", "app/Components/plavrix"})
        dir.Write(tool, "", true);
    const std::string build = root + "/build/Components/", installed = root + "/inst/bin/../libexec/vorlix/",
                      app = root + "/app/Components/";
    const struct {
        std::string programFolder, appFolder;
        COMPONENT_PATHS expected;
    } cases[] = {
        // A folder named like a tool is no tool.
        {root + "/build", "", {build + "sondrix", build + "codrix", "plavrix"}},
        {root + "/build", root + "/app", {build + "sondrix", build + "codrix", app + "plavrix"}},
        {root + "/inst/bin", root + "/app", {installed + "sondrix", installed + "codrix", installed + "plavrix"}},
        {root + "/elsewhere", root + "/app", {"sondrix", "codrix", app + "plavrix"}},
        {root + "/elsewhere", "", {"sondrix", "codrix", "plavrix"}},
        // The window runs from among the tools, in a build and installed.
        {root + "/build/Components", "", {build + "sondrix", build + "codrix", "plavrix"}},
        {root + "/inst/libexec/vorlix", "",
         {root + "/inst/libexec/vorlix/sondrix", root + "/inst/libexec/vorlix/codrix", root + "/inst/libexec/vorlix/plavrix"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.programFolder + " | " + c.appFolder);
        COMPONENT_PATHS paths = ResolveComponentPaths(c.programFolder, c.appFolder);
        EXPECT_EQ(paths.probe, c.expected.probe);
        EXPECT_EQ(paths.encoder, c.expected.encoder);
        EXPECT_EQ(paths.player, c.expected.player);
    }
    // The window is found the same way, and never by a bare name (that would run a file of the current folder).
    EXPECT_EQ(FindComponent(root + "/build", "codrix"), build + "codrix");
    EXPECT_EQ(FindComponent(root + "/build", "plavrix"), "");
}

// A stand-in probe that writes a fixed document to the file after "-o".
std::string FakeProbe(const CScratchFolder& dir, const std::string& document, int exitCode)
{
    std::string doc = dir.Write("doc.xml", document);
    return dir.Write("probe",
                     "#!/bin/sh\nwhile [ \"$1\" != -o ]; do shift; done\ncat \"" + doc + "\" > \"$2\"\nexit " +
                         std::to_string(exitCode) + "\n",
                     true);
}

TEST(Probe, LoadRunsTheProbeOfTheProgramFolder)
{
    CScratchFolder dir;
    mkdir((dir.Path() + "/Components").c_str(), 0755);
    std::string doc = dir.Write("doc.xml", "<MediaInfo><File Duration=\"3000000\"><Streams><Stream Type=\"2\"/>"
                                           "</Streams></File></MediaInfo>");
    dir.Write("Components/sondrix", "#!/bin/sh\nwhile [ \"$1\" != -o ]; do shift; done\ncat \"" + doc +
                                        "\" > \"$2\"\n", true);
    SetComponentFolder(dir.Path());
    CMediaInfo info;
    info.m_nBitRate = 5;
    EXPECT_EQ(Load(info, "/cache/f_0001", nullptr), 0);
    EXPECT_EQ(info.m_nDuration, 3000000);
    EXPECT_EQ(info.m_nBitRate, 0);  // reset before probing
    EXPECT_EQ(info.m_dwFlags, MEDIA_HAS_AUDIO);
    SetComponentFolder("/nonexistent");
    EXPECT_EQ(Load(info, "/cache/f_0001", nullptr), -1);
    EXPECT_EQ(ComponentPaths().probe, "sondrix");
}

struct PROBE_CASE {
    const char* name;
    const char* input;
    int exitCode;
    int expected;
};

TEST(Probe, ParsesAndClassifiesOrFails)
{
    const char* document =
        "<MediaInfo><File Format=\"mp4\" Duration=\"2000000\"><Streams>"
        "<Stream Type=\"2\" Channels=\"2\"/><Stream Type=\"1\" Resolution=\"96x64\"/>"
        "</Streams></File></MediaInfo>";
    const PROBE_CASE cases[] = {
        {"media", "/cache/f_000123", 0, 0},
        {"text file", "/cache/notes.TXT", 0, -1},
        {"log file", "/cache/x.log", 0, -1},
        {"probe failed", "/cache/f_000123", 3, -1},
    };
    for (const PROBE_CASE& c : cases) {
        CScratchFolder dir;
        CProbeComponent probe;
        probe.SetPath(FakeProbe(dir, document, c.exitCode));
        CMediaInfo info;
        EXPECT_EQ(probe.Probe(c.input, info, nullptr), c.expected) << c.name;
        if (c.expected == 0) {
            EXPECT_EQ(info.m_nDuration, 2000000);
            EXPECT_EQ(info.m_nVideoStream, 1);
            EXPECT_EQ(info.m_nAudioStream, 0);
            EXPECT_EQ(info.m_dwFlags, MEDIA_HAS_VIDEO | MEDIA_HAS_AUDIO);
        }
    }
}

TEST(Probe, UnparsableDocumentFails)
{
    CScratchFolder dir;
    CProbeComponent probe;
    probe.SetPath(FakeProbe(dir, "<MediaInfo><File", 0));
    CMediaInfo info;
    EXPECT_EQ(probe.Probe("/cache/a", info, nullptr), -1);
}

}  // namespace
}  // namespace vorlix
