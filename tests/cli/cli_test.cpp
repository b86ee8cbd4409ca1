/*
 * Runs the built vorlix program as a child process and checks its exit codes, standard output and
 * standard error. For each test the CCommandLine fixture creates a throwaway root holding home and
 * tmp folders. Run launches the binary through the shell with only HOME, TMPDIR and a PATH that
 * leads nowhere, and captures both streams to files. RunOnTerminal does the same through forkpty,
 * so stderr sees a terminal. WriteMedia plants files whose first bytes and modification time each
 * test chooses; the tests then check usage errors, listing formats, filters, exported documents,
 * thumbnails, progress output and clearing, and TearDown removes the root after each one.
 */
#include <gtest/gtest.h>

#include "imaging/image.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// code holds the exit status, or -1 when the child did not exit normally, for example when it was
// killed by a signal.
struct RESULT {
    int code;
    std::string out;
    std::string err;
};

// Wraps a word in single quotes for /bin/sh and turns each ' into '\'' so that the shell rejoins
// the pieces. For example, it's becomes 'it'\''s'.
std::string Quote(const std::string& word)
{
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Reads a whole file as raw bytes. A file that cannot be opened yields an empty string.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fake home and temporary folder; runs vorlix with only them in its environment.
class CCommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six Xs in place and returns this buffer, so m_root must copy the
        // name before pattern goes out of scope.
        char pattern[] = "/tmp/vorlix-cli-XXXXXX";
        m_root = mkdtemp(pattern);
        fs::create_directories(m_root / "home");
        fs::create_directories(m_root / "tmp");
    }
    void TearDown() override { fs::remove_all(m_root); }

    RESULT Run(const std::vector<std::string>& args)
    {
        // env -i drops the inherited environment, so nothing set on the machine running the tests
        // reaches vorlix. PATH=/nonexistent keeps it from finding programs through PATH.
        std::string command = "env -i HOME=" + Quote((m_root / "home").string()) +
                              " TMPDIR=" + Quote((m_root / "tmp").string()) + " PATH=/nonexistent " +
                              Quote(std::string(VORLIX_BIN_DIR) + "/vorlix");
        for (const std::string& arg : args)
            command += " " + Quote(arg);
        // Both streams go to fixed files under the root, and each call overwrites them.
        command += " >" + Quote((m_root / "out").string()) + " 2>" + Quote((m_root / "err").string());
        int status = std::system(command.c_str());
        // The files are read only after system returns, so they hold everything the child wrote.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(m_root / "out"), ReadAll(m_root / "err")};
    }

    // Like Run, with stderr on a pseudo-terminal: `err` is what the terminal showed.
    RESULT RunOnTerminal(const std::vector<std::string>& args)
    {
        const std::string program = std::string(VORLIX_BIN_DIR) + "/vorlix", out = (m_root / "out").string();
        std::vector<std::string> environment = {"HOME=" + (m_root / "home").string(),
                                                "TMPDIR=" + (m_root / "tmp").string(), "PATH=/nonexistent"};
        // argv and envp point into program, args and environment, which all outlive the exec. Both
        // arrays end with nullptr, as execve requires.
        std::vector<char*> argv = {const_cast<char*>(program.c_str())}, envp;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        for (std::string& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        int terminal = -1;
        // The child gets a new pseudo-terminal as its controlling terminal and standard streams,
        // and the parent's end is returned in terminal.
        pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
        if (child == 0) {
            // Only stderr stays on the terminal.
            int file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // stdout goes to the out file and stdin to /dev/null, so stderr is the only stream
            // left writing to the terminal.
            dup2(file, STDOUT_FILENO);
            int none = open("/dev/null", O_RDONLY);
            dup2(none, STDIN_FILENO);
            execve(program.c_str(), argv.data(), envp.data());
            // Reached only when execve fails. _exit skips the atexit handlers and buffers the
            // child inherited from the test process.
            _exit(127);
        }
        std::string shown;
        char buffer[4096];
        // Reads until read returns 0 or an error. On Linux that happens once the child has exited
        // and the last handle on its side of the terminal is closed.
        for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;)
            shown.append(buffer, static_cast<size_t>(n));
        close(terminal);
        int status = 0;
        // Reaped only after the reading loop ends, so the output has been drained before the
        // status is taken.
        waitpid(child, &status, 0);
        // The terminal turns each "\n" into "\r\n".
        for (size_t at; (at = shown.find("\r\n")) != std::string::npos;)
            shown.erase(at, 1);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out), shown};
    }

    // Creates a file of size bytes filled with 0xAA, overwrites its start with head, and sets both
    // its access and modification times to modified seconds. If head is longer than size, the file
    // holds exactly head.
    void WriteMedia(const fs::path& path, const std::string& head, size_t size, int64_t modified)
    {
        fs::create_directories(path.parent_path());
        std::string bytes(size, '\xAA');
        bytes.replace(0, head.size(), head);
        std::ofstream(path, std::ios::binary) << bytes;
        struct timespec times[2] = {{modified, 0}, {modified, 0}};
        // Flags 0 follows symlinks; times[0] is the access time and times[1] the modification
        // time.
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    }

    fs::path m_root;
};

TEST_F(CCommandLine, UsageErrorsAndFailures)
{
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    const std::string missing = (m_root / "missing").string();
    // Exit code 2 marks usage errors and 1 marks failures met while running. Each case names a
    // fragment that its stderr line must contain.
    const Case cases[] = {
        {{"bogus"}, 2, "unknown sub-command"},
        {{"--json"}, 2, "unknown option '--json'"},
        {{"help", "bogus"}, 2, "unknown sub-command 'bogus'"},
        {{"scan", "--json", "--null", "--folder", "/tmp"}, 2, "--null"},
        {{"scan", "--html", "--csv", "--folder", "/tmp"}, 2, "--csv and --html do not go together"},
        {{"save", "--csv", "--folder", "/tmp", "--to", "/tmp"}, 2, "unknown option '--csv'"},
        {{"save", "--json", "--folder", "/tmp", "--to", "/tmp"}, 2, "unknown option '--json'"},
        {{"scan"}, 2, "application names or --folder"},
        {{"scan", "--folder"}, 2, "needs a value"},
        {{"scan", "--type", "pictures", "--folder", "/tmp"}, 2, "--type"},
        {{"scan", "--type", "", "--folder", "/tmp"}, 2, "--type"},
        {{"scan", "--min-size", "-1", "--folder", "/tmp"}, 2, "--min-size"},
        {{"scan", "--min-size", "12k", "--folder", "/tmp"}, 2, "--min-size"},
        {{"scan", "--since", "yesterday", "--folder", "/tmp"}, 2, "--since"},
        {{"scan", "--jsonl", "--folder", "/tmp"}, 2, "unknown option '--jsonl'"},
        {{"scan", "Nonesuch"}, 2, "unknown application"},
        {{"scan", "--folder", missing}, 1, "no such folder"},
        {{"scan", "opera"}, 1, "Opera is not present"},
        {{"apps", "extra"}, 2, "no arguments"},
        {{"clear", "Temporary Folder"}, 2, "--yes"},
        {{"clear", "--yes"}, 2, "application names"},
        {{"apps", "--windows-root"}, 2, "needs a value"},
        {{"--windows-root", missing, "apps"}, 2, "not a Wine prefix"},
        {{"thumbnails", "--folder", "/tmp"}, 2, "thumbnails needs one --to DEST"},
        {{"thumbnails", "--to", "/tmp"}, 2, "thumbnails needs application names"},
        {{"thumbnails", "--size", "160", "--folder", "/tmp", "--to", "/tmp"}, 2, "--size"},
        {{"thumbnails", "--size", "0x120", "--folder", "/tmp", "--to", "/tmp"}, 2, "--size"},
        {{"thumbnails", "--size", "160x5000", "--folder", "/tmp", "--to", "/tmp"}, 2, "--size"},
        {{"thumbnails", "--size", "160x120x3", "--folder", "/tmp", "--to", "/tmp"}, 2, "--size"},
        {{"thumbnails", "--null", "--folder", "/tmp", "--to", "/tmp"}, 2, "unknown option '--null'"},
        {{"thumbnails", "--folder", "/tmp", "--to", missing}, 1, "no such folder"},
        {{"thumbnails", "--folder", "/tmp", "--to", "/tmp"}, 1, "inside a scanned folder"},
    };
    for (const Case& c : cases) {
        RESULT result = Run(c.args);
        EXPECT_EQ(result.code, c.code) << c.args[0] << " " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // The hint pointing to --help appears exactly for usage errors, code 2, and never for a
        // failure with code 1.
        EXPECT_EQ(result.err.find("(see vorlix --help)") != std::string::npos, c.code == 2) << result.err;
        // Exactly one newline, so each error is a single stderr line with nothing else written
        // there.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        // A rejected or failed command prints nothing to stdout.
        EXPECT_TRUE(result.out.empty());
    }
}

TEST_F(CCommandLine, HelpListsEverySubCommandAndOption)
{
    RESULT result = Run({"--help"});
    EXPECT_EQ(result.code, 0);
    // Every sub-command, every option and the exit-code section must appear somewhere in the help
    // text.
    for (const char* word : {"apps", "scan", "save", "thumbnails", "--size", "clear", "help", "--json", "--folder",
                             "--type", "--min-size", "--since", "--classic-formats", "--details", "--null", "--csv",
                             "--html", "--to", "--overwrite", "--yes",
                             "--windows-root", "--quiet", "--help", "--version", "Exit codes"})
        EXPECT_NE(result.out.find(word), std::string::npos) << word;
    // The help sub-command with no argument prints the same text as --help.
    EXPECT_EQ(Run({"help"}).out, result.out);
}

// The manual page and the bash completion are written by hand: every
// sub-command and option of the help text must be in both.
TEST_F(CCommandLine, ManualPageAndCompletionKnowEveryOption)
{
    // The source tree is two levels above the fixtures folder.
    const std::string source = std::string(VORLIX_FIXTURES) + "/../..";
    std::string manual = ReadAll(source + "/docs/vorlix.1");
    // Manual page source writes hyphens as \-. Turning them into plain - lets option names match
    // the way they are spelled in the help text.
    for (size_t at; (at = manual.find("\\-")) != std::string::npos;)
        manual.replace(at, 2, "-");
    const std::string completion = ReadAll(source + "/resources/desktop/vorlix.bash");
    ASSERT_FALSE(manual.empty());
    ASSERT_FALSE(completion.empty());
    const std::string help = Run({"--help"}).out;
    // The sub-commands are seeded by hand. Options are collected from the help text, so a new
    // option there is checked automatically.
    std::set<std::string> words = {"apps", "scan", "save", "thumbnails", "clear", "help"};
    // Matches words such as --min-size: two hyphens, then a letter, then letters and hyphens.
    const std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it)
        words.insert(it->str());
    EXPECT_GE(words.size(), 20u);  // the regex found the options
    // VORLIX_VERSION is a string-literal macro, pasted into the quoted title line of the manual.
    EXPECT_NE(manual.find("\"Vorlix " VORLIX_VERSION "\""), std::string::npos) << "the manual's version";
    EXPECT_NE(ReadAll(source + "/resources/desktop/com.ketrova.vorlix.metainfo.xml")
                  .find("<release version=\"" VORLIX_VERSION "\""),
              std::string::npos)
        << "the AppStream file's newest release";
    for (const std::string& word : words) {
        // The word must stand alone: a neighbouring letter or hyphen would let scan match inside
        // scanned.
        const std::regex whole("(^|[^a-z-])" + word + "($|[^a-z-])");
        EXPECT_TRUE(std::regex_search(manual, whole)) << word << " is not in docs/vorlix.1";
        EXPECT_TRUE(std::regex_search(completion, whole)) << word << " is not in resources/desktop/vorlix.bash";
    }
}

TEST_F(CCommandLine, HelpOfOneSubCommandAndVersion)
{
    RESULT scan = Run({"help", "scan"});
    EXPECT_EQ(scan.code, 0);
    // The scan help shows scan's usage and the global --windows-root option, but not clear's
    // usage.
    EXPECT_NE(scan.out.find("scan --folder DIR"), std::string::npos);
    EXPECT_NE(scan.out.find("--windows-root"), std::string::npos);
    EXPECT_EQ(scan.out.find("clear APP"), std::string::npos);
    EXPECT_EQ(Run({"scan", "--help"}).out, scan.out);
    // -h wins over the other arguments, even when the folder given does not exist.
    EXPECT_EQ(Run({"--quiet", "scan", "--folder", "/nonexistent", "-h"}).out, scan.out);

    // --version after a sub-command still prints only the version line and exits 0.
    RESULT version = Run({"scan", "--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "vorlix " VORLIX_VERSION "\n");
}

TEST_F(CCommandLine, AppsInAnEmptyHome)
{
    RESULT result = Run({"apps", "--json"});
    EXPECT_EQ(result.code, 0) << result.err;
    // An empty home yields only the temporary folder entry, and its folder is the TMPDIR that Run
    // sets.
    EXPECT_EQ(result.out, "[\n  {\"name\":\"Temporary Folder\",\"executable\":\"\",\"folders\":[\"" +
                              (m_root / "tmp").string() + "\"],\"flags\":9}\n]\n");
    result = Run({"apps"});
    EXPECT_EQ(result.out, "Temporary Folder\n  executable: (none)\n  flags: 9\n  folder: " +
                              (m_root / "tmp").string() + "\n");
}

TEST_F(CCommandLine, AppsOfAWinePrefix)
{
    // A fixture prefix given on the command line lists the entries found in its registry, each
    // name on a line of its own.
    RESULT result = Run({"apps", "--windows-root", std::string(VORLIX_FIXTURES) + "/wine/full"});
    EXPECT_EQ(result.code, 0) << result.err;
    for (const char* name : {"Internet Explorer", "Deepnet Explorer", "eMule", "Temporary Folder"})
        EXPECT_NE(result.out.find(std::string(name) + "\n"), std::string::npos) << name;
}

TEST_F(CCommandLine, ScanFiltersAndJsonLines)
{
    const fs::path dir = m_root / "cache";
    const std::string jpeg = "\xFF\xD8\xFF\xE0";
    const std::string flv = "FLV\x01\x05";
    // old.jpg is small and old; new sits in a subfolder; clip has the FLV head; the last name
    // holds a quote, a tab and a lone byte that is not valid UTF-8.
    WriteMedia(dir / "old.jpg", jpeg, 100, 1000000000);
    WriteMedia(dir / "sub" / "new", jpeg, 5000, 1700000000);
    WriteMedia(dir / "clip", flv, 3000, 1700000000);
    WriteMedia(dir / "odd \"name\"\t\xE9", jpeg, 200, 1700000000);
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> lines;
    };
    const std::string d = dir.string();
    // Where --min-size is repeated, the last value wins: with 150 then 201 the 200-byte file is
    // out, and with 200 then 199 it is in. old.jpg never passes --since.
    const Case cases[] = {
        {{"--type", "video"},
         {"{\"path\":\"" + d + "/clip\",\"name\":\"clip\",\"category\":\"video\",\"format\":\"flv\",\"size\":3000,\"modified\":1700000000}"}},
        {{"--type", "image", "--min-size", "5000"},
         {"{\"path\":\"" + d + "/sub/new\",\"name\":\"new\",\"category\":\"image\",\"format\":\"jpg\",\"size\":5000,\"modified\":1700000000}"}},
        {{"--type", "image", "--since", "1600000000", "--min-size", "150", "--max"}, {}},
        {{"--type", "image,audio", "--since", "1600000000", "--min-size", "150", "--min-size", "201"},
         {"{\"path\":\"" + d + "/sub/new\",\"name\":\"new\",\"category\":\"image\",\"format\":\"jpg\",\"size\":5000,\"modified\":1700000000}"}},
        {{"--type", "image", "--since", "1699999999", "--min-size", "200", "--min-size", "199"},
         {"{\"path\":\"" + d + "/odd \\\"name\\\"\\t\\udce9\",\"name\":\"odd \\\"name\\\"\\t\\udce9\",\"category\":\"image\",\"format\":\"jpg\",\"size\":200,\"modified\":1700000000}",
          "{\"path\":\"" + d + "/sub/new\",\"name\":\"new\",\"category\":\"image\",\"format\":\"jpg\",\"size\":5000,\"modified\":1700000000}"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"scan", "--json", "--folder", d};
        args.insert(args.end(), c.options.begin(), c.options.end());
        RESULT result = Run(args);
        // An empty expectation marks the case with the unknown --max option, which must fail as a
        // usage error.
        if (c.lines.empty()) {
            EXPECT_EQ(result.code, 2);
            continue;
        }
        EXPECT_EQ(result.code, 0) << result.err;
        std::vector<std::string> lines;
        std::istringstream in(result.out);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        // Sorted because the order of the walk is not fixed.
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(CCommandLine, NullEndedPathsForXargs)
{
    const fs::path dir = m_root / "cache";
    // The two GIF89a heads make two found files; the file with a plain head is not found.
    WriteMedia(dir / "a b", "GIF89a", 100, 1700000000);
    WriteMedia(dir / "line\nbreak", "GIF89a", 100, 1700000000);
    WriteMedia(dir / "text", "plain", 100, 1700000000);
    fs::create_directories(m_root / "saved");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"scan", "--null", "--folder", dir.string()},
          std::vector<std::string>{"save", "--null", "--folder", dir.string(), "--to", (m_root / "saved").string()}}) {
        RESULT result = Run(args);
        EXPECT_EQ(result.code, 0) << result.err;
        std::vector<std::string> paths;
        // Splits the output at each NUL. Text after the last NUL would be lost, but the count
        // check below requires exactly two NULs.
        for (size_t begin = 0, end; (end = result.out.find('\0', begin)) != std::string::npos; begin = end + 1)
            paths.push_back(result.out.substr(begin, end - begin));
        std::sort(paths.begin(), paths.end());
        const fs::path folder = args[0] == "scan" ? dir : m_root / "saved";
        // save adds an extension that follows the file's content, so a b becomes a b.gif.
        const std::string first = args[0] == "scan" ? "a b" : "a b.gif";
        // A saved name never holds a line break.
        const std::string second = args[0] == "scan" ? "line\nbreak" : "line_break.gif";
        EXPECT_EQ(paths, (std::vector<std::string>{(folder / first).string(), (folder / second).string()}));
        // Exactly one NUL per path, so no other separator is mixed in.
        EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\0'), 2);
    }
}

// Without a sub-command vorlix becomes the window program found among the
// tools; the command line itself links no Qt.
TEST_F(CCommandLine, WithoutASubCommandTheWindowProgramTakesOver)
{
    const std::string program = std::string(VORLIX_BIN_DIR) + "/vorlix";
    const std::string window = std::string(VORLIX_BIN_DIR) + "/Components/vorlix-window";
    if (access(window.c_str(), X_OK) != 0)
        GTEST_SKIP() << "built without the window";
    // LD_TRACE_LOADED_OBJECTS=1 makes the glibc dynamic loader list the program's libraries
    // instead of running it.
    const std::string libraries = "LD_TRACE_LOADED_OBJECTS=1 " + Quote(program) + " >" + Quote((m_root / "out").string());
    ASSERT_EQ(std::system(libraries.c_str()), 0);
    EXPECT_EQ(ReadAll(m_root / "out").find("libQt"), std::string::npos) << ReadAll(m_root / "out");

    // The child has only HOME plus an offscreen Qt platform, so the window needs no display.
    pid_t child = fork();
    if (child == 0) {
        const std::string home = "HOME=" + (m_root / "home").string();
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        char* envp[] = {const_cast<char*>(home.c_str()), const_cast<char*>("QT_QPA_PLATFORM=offscreen"), nullptr};
        // The window's own output is discarded.
        int none = open("/dev/null", O_RDWR);
        dup2(none, STDOUT_FILENO);
        dup2(none, STDERR_FILENO);
        execve(program.c_str(), argv, envp);
        _exit(127);
    }
    // The same process goes on as the window (execv): its executable changes.
    std::string running;
    // Polls /proc/<pid>/exe every 50 ms, for up to 200 tries or about ten seconds, until it names
    // the window program. A read error leaves running empty and the polling goes on.
    for (int tries = 0; tries < 200 && running != fs::canonical(window).string(); ++tries) {
        std::error_code error;
        running = fs::read_symlink("/proc/" + std::to_string(child) + "/exe", error).string();
        usleep(50000);
    }
    // The window does not exit by itself, so it is killed and then reaped, and no zombie is left
    // behind.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(running, fs::canonical(window).string());
}

// The list goes out in blocks: held-back lines still all arrive, and a list
// that cannot be written is a failure, never a silent success.
TEST_F(CCommandLine, TheListArrivesWholeOrTheScanFails)
{
    const fs::path dir = m_root / "cache";
    // Long names make the output of 3000 files span several write blocks.
    const int files = 3000;  // more than one block of paths
    for (int i = 0; i < files; ++i)
        WriteMedia(dir / ("picture-with-a-long-name-" + std::to_string(i)), "GIF89a", 100, 1700000000);
    RESULT result = Run({"scan", "--null", "--folder", dir.string()});
    EXPECT_EQ(result.code, 0) << result.err;
    // Exactly one NUL per file, so no held-back block is lost when the program ends.
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\0'), files);
    const std::string lines = Run({"scan", "--folder", dir.string()}).out;
    // The newline-separated list must carry the same count.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), files);

    // Every write to /dev/full fails, so the list cannot be written, and vorlix must exit 1 and
    // say so.
    const std::string command = Quote(std::string(VORLIX_BIN_DIR) + "/vorlix") + " scan --folder " +
                                Quote(dir.string()) + " >/dev/full 2>" + Quote((m_root / "err").string());
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(ReadAll(m_root / "err").find("could not write the list"), std::string::npos) << ReadAll(m_root / "err");
}

// The details come from the tools beside the program: sondrix's duration
// and resolution, and a thumbnail that only codrix can have made.
TEST_F(CCommandLine, DetailsThroughTheTools)
{
    const fs::path dir = m_root / "media";
    fs::create_directories(dir);
    // Real media from the fixtures, because the tools must be able to read it.
    fs::copy_file(std::string(VORLIX_FIXTURES) + "/media/clip.mp4", dir / "clip.mp4");
    fs::copy_file(std::string(VORLIX_FIXTURES) + "/media/tone.mp3", dir / "tone.mp3");
    RESULT result = Run({"scan", "--details", "--json", "--folder", dir.string()});
    EXPECT_EQ(result.code, 0) << result.err;
    std::string video, audio;
    std::istringstream in(result.out);
    for (std::string line; std::getline(in, line);)
        (line.find("clip.mp4") != std::string::npos ? video : audio) = line;
    EXPECT_NE(video.find(",\"width\":"), std::string::npos) << video;
    EXPECT_NE(video.find(",\"duration_ms\":"), std::string::npos) << video;
    EXPECT_NE(video.find(",\"thumbnail\":{\"width\":"), std::string::npos) << video;
    EXPECT_NE(audio.find(",\"duration_ms\":"), std::string::npos) << audio;
    // Sounds get a duration but no thumbnail.
    EXPECT_EQ(audio.find("thumbnail"), std::string::npos) << audio;

    RESULT text = Run({"scan", "--details", "--type", "video", "--folder", dir.string()});
    EXPECT_EQ(text.code, 0) << text.err;
    // Resolution, duration and thumbnail columns before the path.
    EXPECT_TRUE(std::regex_search(text.out, std::regex(" [0-9]+x[0-9]+ +[0-9]+:[0-9][0-9] +[0-9]+x[0-9]+  /")))
        << text.out;

    // A video the tools cannot read: listed, and the failure said.
    WriteMedia(dir / "broken.flv", "FLV\x01\x05", 3000, 1700000000);
    RESULT broken = Run({"scan", "--details", "--type", "video", "--folder", dir.string()});
    // One unreadable video makes the whole run exit 1, while the file is still listed on stdout.
    EXPECT_EQ(broken.code, 1);
    EXPECT_NE(broken.err.find("could not read the details of " + (dir / "broken.flv").string()), std::string::npos)
        << broken.err;
    EXPECT_NE(broken.out.find((dir / "broken.flv").string()), std::string::npos);
}

// The documents scan writes, read back by strict readers: hostile names
// arrive as text, never as markup or extra cells.
TEST_F(CCommandLine, ScanDocumentsReadBackStrictly)
{
    const fs::path dir = m_root / "cache";
    // A quote and a comma, markup with a line break, and a formula-like start with a stray byte:
    // each must come back as literal text.
    WriteMedia(dir / "a\"b,c", "GIF89a", 100, 1700000000);
    WriteMedia(dir / "<script>x\n", "GIF89a", 100, 1700000000);
    WriteMedia(dir / "=1+2 \xe9", "GIF89a", 100, 1700000000);
    fs::copy_file(std::string(VORLIX_FIXTURES) + "/media/clip.mp4", dir / "clip.mp4");
    struct Case {
        std::vector<std::string> options;
        const char* kind;
        std::vector<std::string> cells;
    };
    const std::string d = dir.string();
    const Case cases[] = {
        {{"--csv", "--type", "image"},
         "csv",
         {"File Name\t\"a\\\"b,c\"", "File Name\t\"<script>x\\\\x0a\"", "File Name\t\"'=1+2 \\ufffd\"",
          "Cache File\t\"" + d + "/a\\\"b,c\"", "Size (bytes)\t\"100\""}},
        {{"--html", "--type", "image"},
         "html",
         {"File Name\t\"a\\\"b,c\"", "File Name\t\"<script>x\\\\x0a\"", "File Name\t\"=1+2 \\ufffd\""}},
        {{"--json", "--type", "image"}, "jsonl", {"name\t\"<script>x\\n\"", "name\t\"=1+2 \\udce9\""}},
        {{"--html", "--details", "--type", "video"}, "html",
         {"File Name\t\"Test Tone\"", "Resolution\t\"128 x 72\"", "Thumbnail\t\"[png]\""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"scan", "--folder", d};
        args.insert(args.end(), c.options.begin(), c.options.end());
        RESULT result = Run(args);
        EXPECT_EQ(result.code, 0) << result.err;
        std::ofstream(m_root / "doc", std::ios::binary) << result.out;
        // The external reader parses the saved document as the given kind. Each output line starts
        // with a tab-separated field, which is dropped below.
        const std::string read = std::string(VORLIX_PYTHON) + " " + VORLIX_READ_EXPORT + " " + c.kind + " " +
                                 Quote((m_root / "doc").string()) + " >" + Quote((m_root / "cells").string());
        EXPECT_EQ(std::system(read.c_str()), 0) << c.kind << ": " << result.out;
        // Rows come in the order of the walk: compare the cells without their row numbers.
        std::set<std::string> cells;
        std::istringstream in(ReadAll(m_root / "cells"));
        for (std::string line; std::getline(in, line);)
            cells.insert(line.substr(line.find('\t') + 1));
        for (const std::string& cell : c.cells)
            EXPECT_TRUE(cells.count(cell)) << c.kind << ": " << cell << "\n" << ReadAll(m_root / "cells");
    }
}

// What `thumbnails --json` printed, one parsed object a line: the members
// the test looks at, as text.
std::map<std::string, std::map<std::string, std::string>> ThumbnailLines(const std::string& out)
{
    std::map<std::string, std::map<std::string, std::string>> files;
    // A member is a lowercase key followed by a quoted string that may hold backslash escapes, an
    // integer, or a flat object with no nested braces. Quotes are stripped from strings, but the
    // escapes inside them stay.
    const std::regex member("\"([a-z_]+)\":(\"(?:[^\"\\\\]|\\\\.)*\"|-?[0-9]+|\\{[^}]*\\})");
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        std::map<std::string, std::string> members;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), member); it != std::sregex_iterator(); ++it) {
            std::string value = (*it)[2].str();
            if (value.front() == '"')
                value = value.substr(1, value.size() - 2);
            members.emplace((*it)[1].str(), value);
        }
        // Keyed by the file name of path, so a second line with the same name replaces the first.
        files[fs::path(members["path"]).filename().string()] = members;
    }
    return files;
}

// Every picture and video gets its thumbnail written as a JPEG that fits the
// box, sounds get their details only, and the JSON carries the details.
TEST_F(CCommandLine, ThumbnailsOfEveryFoundFile)
{
    const fs::path dir = m_root / "media", out = m_root / "thumbs";
    fs::create_directories(dir);
    fs::create_directories(out);
    for (const char* name : {"filelist/big.jpg", "filelist/wide.jpg", "filelist/small.png", "filelist/audio_only.flv",
                             "media/clip.webm", "media/tone.mp3"})
        fs::copy_file(std::string(VORLIX_FIXTURES) + "/" + name, dir / fs::path(name).filename());
    // A file with the FWS head, which is expected with category flash and no thumbnail.
    WriteMedia(dir / "flash", "FWS\x09", 100, 1700000000);
    struct Expected {
        const char* file;
        const char* category;
        const char* thumbnail;  // name written, nullptr for none
        const char* codecs;     // members that must be there
    };
    const Expected expected[] = {
        {"big.jpg", "image", "big.jpg", ""},
        {"wide.jpg", "image", "wide.jpg", ""},
        {"small.png", "image", "small.jpg", ""},
        {"clip.webm", "video", "clip.jpg", "video_codec"},
        {"tone.mp3", "audio", nullptr, "audio_codec"},
        {"audio_only.flv", "audio", nullptr, "audio_codec"},
        {"flash", "flash", nullptr, ""},
    };
    const struct {
        const char* size;
        int width, height;
    } boxes[] = {{nullptr, 160, 120}, {"64x48", 64, 48}, {"300x40", 300, 40}};
    for (const auto& box : boxes) {
        // out is emptied for each box, so the count of files written holds for that box alone.
        fs::remove_all(out);
        fs::create_directories(out);
        std::vector<std::string> args = {"thumbnails", "--json", "--folder", dir.string(), "--to", out.string()};
        if (box.size)
            args.insert(args.end(), {"--size", box.size});
        RESULT result = Run(args);
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        auto files = ThumbnailLines(result.out);
        // One JSON line per found file, the flash file included.
        EXPECT_EQ(files.size(), std::size(expected)) << result.out;
        size_t written = 0;
        for (const Expected& e : expected) {
            auto& members = files[e.file];
            EXPECT_EQ(members["category"], e.category) << e.file;
            // An empty codecs string marks an entry that needs no codec member.
            if (*e.codecs)
                EXPECT_FALSE(members[e.codecs].empty()) << e.file << " " << e.codecs;
            if (!e.thumbnail) {
                EXPECT_EQ(members.count("thumbnail_file"), 0u) << e.file;
                continue;
            }
            ++written;
            EXPECT_EQ(members["thumbnail_file"], (out / e.thumbnail).string());
            CImage thumbnail;
            ASSERT_TRUE(thumbnail.Load((out / e.thumbnail).string(), ImageFormat::Jpeg)) << e.file;
            EXPECT_EQ(members["thumbnail"], "{\"width\":" + std::to_string(thumbnail.Width()) +
                                                ",\"height\":" + std::to_string(thumbnail.Height()) + "}");
            EXPECT_LE(thumbnail.Width(), box.width) << e.file;
            EXPECT_LE(thumbnail.Height(), box.height) << e.file;
            // Fits the box on one side unless the picture is smaller.
            const long sourceWidth = std::stol(members["width"]), sourceHeight = std::stol(members["height"]);
            // For example, big.jpg is 800x600: in the 300x40 box it scales to height 40 and a
            // width of about 53, so its height equals the box.
            if (sourceWidth > box.width || sourceHeight > box.height)
                EXPECT_TRUE(thumbnail.Width() == box.width || thumbnail.Height() == box.height) << e.file;
            // Each thumbnail must be readable by others.
            EXPECT_EQ(fs::status(out / e.thumbnail).permissions() & fs::perms::others_read, fs::perms::others_read);
        }
        // out holds only the thumbnails the JSON named, with no stray or temporary files.
        EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), static_cast<long>(written));
    }
    // The default-box run also reports clip.webm's duration.
    EXPECT_NE(ThumbnailLines(Run({"thumbnails", "--json", "--folder", dir.string(), "--to", out.string()}).out)
                  ["clip.webm"]["duration_ms"],
              "");

    // Text: category, resolution, duration, thumbnail size, thumbnail, file.
    fs::remove_all(out);
    fs::create_directories(out);
    RESULT text = Run({"thumbnails", "--type", "image", "--folder", dir.string(), "--to", out.string()});
    EXPECT_EQ(text.code, 0) << text.err;
    // In the default box, 800x600 big.jpg becomes exactly 160x120; the duration column is blank
    // for a picture.
    EXPECT_NE(text.out.find("image     800x600             160x120  " + (out / "big.jpg").string() + "  " +
                            (dir / "big.jpg").string() + "\n"),
              std::string::npos)
        << text.out;
    // With --type image, only big, wide and small are listed.
    EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 3);
}

// A name in use is numbered and never replaced, nothing half-written or
// temporary stays, and a file that fails is listed while the others are done.
TEST_F(CCommandLine, ThumbnailsNeverReplaceAndReportFailures)
{
    const fs::path dir = m_root / "media", out = m_root / "thumbs";
    fs::create_directories(dir);
    fs::create_directories(out);
    fs::copy_file(std::string(VORLIX_FIXTURES) + "/filelist/big.jpg", dir / "big.jpg");
    fs::create_directories(dir / "sub");
    fs::copy_file(std::string(VORLIX_FIXTURES) + "/filelist/big.jpg", dir / "sub" / "big.jpg");
    fs::copy_file(std::string(VORLIX_FIXTURES) + "/media/clip.webm", dir / "clip.webm");
    WriteMedia(dir / "broken.flv", "FLV\x01\x05", 3000, 1700000000);
    WriteMedia(dir / "broken.png", "\x89PNG\r\n\x1a\n", 300, 1700000000);
    // A file of our own already holds the name big.jpg.
    std::ofstream(out / "big.jpg") << "mine";
    RESULT result = Run({"thumbnails", "--folder", dir.string(), "--to", out.string()});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(ReadAll(out / "big.jpg"), "mine");
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(out))
        names.insert(entry.path().filename().string());
    // The two big.jpg sources take numbers 2 and 3 because big.jpg is taken, and the broken files
    // leave nothing behind.
    EXPECT_EQ(names, (std::set<std::string>{"big.jpg", "big (2).jpg", "big (3).jpg", "clip.jpg"}));
    for (const char* failed : {"broken.flv", "broken.png"}) {
        EXPECT_NE(result.err.find((dir / failed).string()), std::string::npos) << failed << result.err;
        // A failed file is listed with - where the thumbnail would be.
        EXPECT_NE(result.out.find("-  " + (dir / failed).string() + "\n"), std::string::npos) << result.out;
    }
    // One stderr line per failure, nothing more.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
    // Five lines: the two big.jpg copies, the clip, and the two broken files.
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 5) << result.out;
}

TEST_F(CCommandLine, ProgressOnlyOnATerminal)
{
    const fs::path dir = m_root / "cache";
    WriteMedia(dir / "a", "GIF89a", 1000, 1700000000);
    WriteMedia(dir / "b", "GIF89a", 2000, 1700000000);
    // The plain file counts as seen but not as found.
    WriteMedia(dir / "c", "plain", 100, 1700000000);
    fs::create_directories(m_root / "saved");
    const std::string saved = (m_root / "saved").string();
    const struct {
        std::vector<std::string> args;
        const char* shown;  // on the terminal, nothing when null
    } cases[] = {
        {{"scan", "--folder", dir.string()}, "3 files seen, 2 found\n"},
        {{"save", "--folder", dir.string(), "--to", saved, "--overwrite"}, "3 files seen, 2 found, 3.0 kB saved\n"},
        {{"--quiet", "scan", "--folder", dir.string()}, nullptr},
        {{"save", "-q", "--folder", dir.string(), "--to", saved, "--overwrite"}, nullptr},
    };
    for (const auto& c : cases) {
        RESULT result = RunOnTerminal(c.args);
        EXPECT_EQ(result.code, 0);
        if (!c.shown) {
            EXPECT_EQ(result.err, "");
            continue;
        }
        EXPECT_NE(result.err.find(c.shown), std::string::npos) << result.err;
        // Each found file's line goes to stdout; the terminal keeps only counts.
        EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 2) << result.out;
        EXPECT_EQ(result.err.find(dir.string()), std::string::npos) << result.err;
        // Without a terminal, the same command writes no progress at all.
        EXPECT_EQ(Run(c.args).err, "");
    }
    // save -q also writes no list to stdout.
    EXPECT_EQ(RunOnTerminal({"save", "-q", "--folder", dir.string(), "--to", saved, "--overwrite"}).out, "");
}

TEST_F(CCommandLine, ScanTheTemporaryFolderByName)
{
    WriteMedia(m_root / "tmp" / "x", "GIF89a", 100, 1700000000);
    // Application names match regardless of case.
    RESULT result = Run({"scan", "TEMPORARY folder"});
    EXPECT_EQ(result.code, 0) << result.err;
    // A text line shows the category, the format and the size, with the path last.
    EXPECT_NE(result.out.find("image gif           100 "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find((m_root / "tmp" / "x").string() + "\n"), std::string::npos);
}

TEST_F(CCommandLine, TextOutputEscapesControlCharacters)
{
    // A name that would retitle the window, clear the screen and return the cursor.
    const std::string name = "a\x1b]0;owned\x07\x1b[2J\r\xc2\x9b" "b\xc3\xa9";
    // The name is written into the tmp folder that Run gives vorlix as TMPDIR.
    WriteMedia(m_root / "tmp" / name, "GIF89a", 100, 1700000000);
    RESULT result = Run({"scan", "--folder", (m_root / "tmp").string()});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_NE(result.out.find("/a\\x1b]0;owned\\x07\\x1b[2J\\x0d\\u009bb\xc3\xa9\n"), std::string::npos) << result.out;
    // An error message that quotes a hostile missing path must escape it too, so no raw escape
    // byte reaches stderr.
    result = Run({"scan", "--folder", (m_root / "tmp" / name).string() + "\x1b[2J-missing"});
    EXPECT_NE(result.err.find("-missing"), std::string::npos);
    EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << result.err;
}

TEST_F(CCommandLine, ClearEmptiesTheCacheFolders)
{
    // A nested file and a top-level file, so clearing must empty subfolders as well.
    WriteMedia(m_root / "tmp" / "a" / "b", "x", 10, 1700000000);
    WriteMedia(m_root / "tmp" / "c", "x", 10, 1700000000);
    struct timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
    // The subfolder's time is set as well, so every entry inside tmp carries the same timestamp.
    utimensat(AT_FDCWD, (m_root / "tmp" / "a").c_str(), times, 0);
    // --yes confirms the clear, and the name matches regardless of case.
    RESULT result = Run({"clear", "temporary folder", "--yes"});
    EXPECT_EQ(result.code, 0) << result.err;
    // The cache folder itself stays; only its contents are removed.
    EXPECT_TRUE(fs::is_directory(m_root / "tmp"));
    EXPECT_TRUE(fs::is_empty(m_root / "tmp"));
}

}  // namespace
}  // namespace vorlix
