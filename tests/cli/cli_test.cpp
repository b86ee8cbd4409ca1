#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

struct RESULT {
    int code;
    std::string out;
    std::string err;
};

std::string Quote(const std::string& word)
{
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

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
        char pattern[] = "/tmp/vorlix-cli-XXXXXX";
        m_root = mkdtemp(pattern);
        fs::create_directories(m_root / "home");
        fs::create_directories(m_root / "tmp");
    }
    void TearDown() override { fs::remove_all(m_root); }

    RESULT Run(const std::vector<std::string>& args)
    {
        std::string command = "env -i HOME=" + Quote((m_root / "home").string()) +
                              " TMPDIR=" + Quote((m_root / "tmp").string()) + " PATH=/nonexistent " +
                              Quote(std::string(VORLIX_BIN_DIR) + "/vorlix");
        for (const std::string& arg : args)
            command += " " + Quote(arg);
        command += " >" + Quote((m_root / "out").string()) + " 2>" + Quote((m_root / "err").string());
        int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(m_root / "out"), ReadAll(m_root / "err")};
    }

    void WriteMedia(const fs::path& path, const std::string& head, size_t size, int64_t modified)
    {
        fs::create_directories(path.parent_path());
        std::string bytes(size, '\xAA');
        bytes.replace(0, head.size(), head);
        std::ofstream(path, std::ios::binary) << bytes;
        struct timespec times[2] = {{modified, 0}, {modified, 0}};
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
    const Case cases[] = {
        {{"bogus"}, 2, "unknown sub-command"},
        {{"--json"}, 2, "unknown sub-command"},
        {{"scan"}, 2, "application names or --folder"},
        {{"scan", "--folder"}, 2, "needs a value"},
        {{"scan", "--type", "pictures", "--folder", "/tmp"}, 2, "--type"},
        {{"scan", "--type", "", "--folder", "/tmp"}, 2, "--type"},
        {{"scan", "--min-size", "-1", "--folder", "/tmp"}, 2, "--min-size"},
        {{"scan", "--min-size", "12k", "--folder", "/tmp"}, 2, "--min-size"},
        {{"scan", "--since", "yesterday", "--folder", "/tmp"}, 2, "--since"},
        {{"scan", "--jsonl", "--folder", "/tmp"}, 2, "unknown option"},
        {{"scan", "Nonesuch"}, 2, "unknown application"},
        {{"scan", "--folder", missing}, 1, "no such folder"},
        {{"scan", "opera"}, 1, "Opera is not present"},
        {{"apps", "extra"}, 2, "no arguments"},
        {{"clear", "Temporary Folder"}, 2, "--yes"},
        {{"clear", "--yes"}, 2, "application names"},
        {{"apps", "--windows-root"}, 2, "needs a value"},
        {{"--windows-root", missing, "apps"}, 2, "not a Wine prefix"},
    };
    for (const Case& c : cases) {
        RESULT result = Run(c.args);
        EXPECT_EQ(result.code, c.code) << c.args[0] << " " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_TRUE(result.out.empty());
    }
}

TEST_F(CCommandLine, HelpListsEverySubCommandAndOption)
{
    RESULT result = Run({"--help"});
    EXPECT_EQ(result.code, 0);
    for (const char* word : {"apps", "scan", "clear", "--json", "--folder", "--type", "--min-size", "--since",
                             "--yes", "--windows-root", "--help"})
        EXPECT_NE(result.out.find(word), std::string::npos) << word;
}

TEST_F(CCommandLine, AppsInAnEmptyHome)
{
    RESULT result = Run({"apps", "--json"});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, "[\n  {\"name\":\"Temporary Folder\",\"executable\":\"\",\"folders\":[\"" +
                              (m_root / "tmp").string() + "\"],\"flags\":9}\n]\n");
    result = Run({"apps"});
    EXPECT_EQ(result.out, "Temporary Folder\n  executable: (none)\n  flags: 9\n  folder: " +
                              (m_root / "tmp").string() + "\n");
}

TEST_F(CCommandLine, AppsOfAWinePrefix)
{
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
    WriteMedia(dir / "old.jpg", jpeg, 100, 1000000000);
    WriteMedia(dir / "sub" / "new", jpeg, 5000, 1700000000);
    WriteMedia(dir / "clip", flv, 3000, 1700000000);
    WriteMedia(dir / "odd \"name\"\t\xE9", jpeg, 200, 1700000000);
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> lines;
    };
    const std::string d = dir.string();
    const Case cases[] = {
        {{"--type", "video"},
         {"{\"path\":\"" + d + "/clip\",\"category\":\"video\",\"format\":\"flv\",\"size\":3000,\"modified\":1700000000}"}},
        {{"--type", "image", "--min-size", "5000"},
         {"{\"path\":\"" + d + "/sub/new\",\"category\":\"image\",\"format\":\"jpg\",\"size\":5000,\"modified\":1700000000}"}},
        {{"--type", "image", "--since", "1600000000", "--min-size", "150", "--max"}, {}},
        {{"--type", "image,audio", "--since", "1600000000", "--min-size", "150", "--min-size", "201"},
         {"{\"path\":\"" + d + "/sub/new\",\"category\":\"image\",\"format\":\"jpg\",\"size\":5000,\"modified\":1700000000}"}},
        {{"--type", "image", "--since", "1699999999", "--min-size", "200", "--min-size", "199"},
         {"{\"path\":\"" + d + "/odd \\\"name\\\"\\t\\udce9\",\"category\":\"image\",\"format\":\"jpg\",\"size\":200,\"modified\":1700000000}",
          "{\"path\":\"" + d + "/sub/new\",\"category\":\"image\",\"format\":\"jpg\",\"size\":5000,\"modified\":1700000000}"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"scan", "--json", "--folder", d};
        args.insert(args.end(), c.options.begin(), c.options.end());
        RESULT result = Run(args);
        if (c.lines.empty()) {
            EXPECT_EQ(result.code, 2);
            continue;
        }
        EXPECT_EQ(result.code, 0) << result.err;
        std::vector<std::string> lines;
        std::istringstream in(result.out);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(CCommandLine, ScanTheTemporaryFolderByName)
{
    WriteMedia(m_root / "tmp" / "x", "GIF89a", 100, 1700000000);
    RESULT result = Run({"scan", "TEMPORARY folder"});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_NE(result.out.find("image gif           100 "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find((m_root / "tmp" / "x").string() + "\n"), std::string::npos);
}

TEST_F(CCommandLine, TextOutputEscapesControlCharacters)
{
    // A name that would retitle the window, clear the screen and return the cursor.
    const std::string name = "a\x1b]0;owned\x07\x1b[2J\r\xc2\x9b" "b\xc3\xa9";
    WriteMedia(m_root / "tmp" / name, "GIF89a", 100, 1700000000);
    RESULT result = Run({"scan", "--folder", (m_root / "tmp").string()});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_NE(result.out.find("/a\\x1b]0;owned\\x07\\x1b[2J\\x0d\\u009bb\xc3\xa9\n"), std::string::npos) << result.out;
    result = Run({"scan", "--folder", (m_root / "tmp" / name).string() + "\x1b[2J-missing"});
    EXPECT_NE(result.err.find("-missing"), std::string::npos);
    EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << result.err;
}

TEST_F(CCommandLine, ClearEmptiesTheCacheFolders)
{
    WriteMedia(m_root / "tmp" / "a" / "b", "x", 10, 1700000000);
    WriteMedia(m_root / "tmp" / "c", "x", 10, 1700000000);
    struct timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
    utimensat(AT_FDCWD, (m_root / "tmp" / "a").c_str(), times, 0);
    RESULT result = Run({"clear", "temporary folder", "--yes"});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_TRUE(fs::is_directory(m_root / "tmp"));
    EXPECT_TRUE(fs::is_empty(m_root / "tmp"));
}

}  // namespace
}  // namespace vorlix
