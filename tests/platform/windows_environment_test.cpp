/*
 * Tests CWindowsEnvironment against a throwaway Wine-style prefix. Each test builds the two
 * registry files and a small drive_c tree with CTestPrefix, then opens the environment on the
 * prefix root. It checks how Windows paths map to host paths, special folders, variable expansion,
 * class lookups, the OS version and INI reads. Open must return 0 before any other check means
 * anything.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/windows_environment.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// A minimal prefix built in a temporary folder.
class CTestPrefix {
public:
    // Each registry text is written after a "WINE REGISTRY Version 2" header line. The folders
    // created use mixed case (Users, Tester) so the path cases below can check case-insensitive
    // matching.
    CTestPrefix(const std::string& systemReg, const std::string& userReg)
    {
        // mkdtemp rewrites the trailing XXXXXX in place, so the pattern has to be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/vorlix-prefix-XXXXXX";
        m_root = mkdtemp(pattern);
        std::ofstream(m_root / "system.reg") << "WINE REGISTRY Version 2\n" << systemReg;
        std::ofstream(m_root / "user.reg") << "WINE REGISTRY Version 2\n" << userReg;
        fs::create_directories(m_root / "drive_c" / "Users" / "Tester" / "AppData");
        fs::create_directories(m_root / "drive_c" / "windows");
    }
    // remove_all deletes the whole prefix, registry files included, when the test ends.
    ~CTestPrefix() { fs::remove_all(m_root); }
    // Path("") yields the root itself, which is what Open is given.
    std::string Path(const std::string& relative) const { return (m_root / relative).string(); }

private:
    fs::path m_root;
};

const char kUser[] =
    "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\User Shell Folders] 1\n"
    "\"AppData\"=str(2):\"%USERPROFILE%\\\\AppData\\\\Roaming\"\n"
    "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders] 1\n"
    "\"Local AppData\"=\"C:\\\\users\\\\tester\\\\AppData\\\\Local\"\n"
    "[Environment] 1\n"
    "\"TEMP\"=str(2):\"%LOOP%\\\\%UNKNOWN%\\\\Temp\"\n"
    "\"LOOP\"=\"%LOOP%\"\n"
    "[Volatile Environment] 1\n"
    "\"USERPROFILE\"=\"%SystemDrive%\\\\users\\\\tester\"\n"
    "[Software\\\\Classes\\\\.mine] 1\n"
    "@=\"user class\"\n";

const char kMachine[] =
    "[Software\\\\Classes\\\\.mine] 1\n@=\"machine class\"\n"
    "[Software\\\\Classes\\\\.theirs] 1\n@=\"machine only\"\n"
    "[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion] 1\n"
    "\"CurrentVersion\"=\"6.3\"\n\"CurrentMajorVersionNumber\"=dword:0000000a\n";

TEST(WindowsEnvironment, PathsOntoThePrefix)
{
    CTestPrefix prefix(kMachine, kUser);
    CWindowsEnvironment windows;
    ASSERT_EQ(windows.Open(prefix.Path("")), 0);
    const std::string c = prefix.Path("drive_c");
    struct Case {
        const char* windowsPath;
        std::string host;
    };
    // Expected mappings: letter case need not match the host folders, and a missing last part is
    // still mapped. ".." never climbs above drive_c, so three of them from users give
    // drive_c/etc/passwd. "." and doubled or trailing separators drop out, and a bare "C:" is
    // drive_c itself. Another drive letter, a relative path or empty input give an empty string.
    const Case cases[] = {
        {"C:\\users\\TESTER\\appdata", c + "/Users/Tester/AppData"},
        {"c:/Users/Tester/AppData/New Folder", c + "/Users/Tester/AppData/New Folder"},
        {"C:\\users\\..\\..\\..\\etc\\passwd", c + "/etc/passwd"},
        {"C:\\.\\windows\\\\", c + "/windows"},
        {"C:", c},
        {"D:\\data", ""},
        {"relative\\path", ""},
        {"", ""},
    };
    for (const Case& cs : cases)
        EXPECT_EQ(windows.ToHostPath(cs.windowsPath), cs.host) << cs.windowsPath;
    // Existence is also checked case-insensitively: USERS finds the Users folder.
    EXPECT_TRUE(windows.Exists("C:\\USERS\\tester"));
    EXPECT_FALSE(windows.Exists("C:\\users\\nobody"));
}

TEST(WindowsEnvironment, FoldersVariablesClassesAndVersion)
{
    CTestPrefix prefix(kMachine, kUser);
    CWindowsEnvironment windows;
    ASSERT_EQ(windows.Open(prefix.Path("")), 0);
    std::string path;
    ASSERT_TRUE(windows.SpecialFolder(CSIDL_APPDATA, path));
    EXPECT_EQ(path, "C:\\users\\tester\\AppData\\Roaming");
    ASSERT_TRUE(windows.SpecialFolder(CSIDL_LOCAL_APPDATA, path));
    EXPECT_EQ(path, "C:\\users\\tester\\AppData\\Local");
    ASSERT_TRUE(windows.SpecialFolder(CSIDL_WINDOWS, path));
    EXPECT_EQ(path, "C:\\windows");
    // Neither registry text names an internet cache folder, so the lookup is expected to fail.
    EXPECT_FALSE(windows.SpecialFolder(CSIDL_INTERNET_CACHE, path));
    // A variable naming itself and an unknown one stay as written.
    EXPECT_EQ(windows.TempPath(), "%LOOP%\\%UNKNOWN%\\Temp\\");

    std::string value;
    // An empty value name reads the key's default (@) value. ClassesRoot is expected to see the
    // user's classes before the machine's, and to fall back to the machine's for keys the user
    // lacks.
    ASSERT_TRUE(windows.ReadRegistryValue(RegistryRoot::ClassesRoot, ".mine", "", value));
    EXPECT_EQ(value, "user class");
    ASSERT_TRUE(windows.ReadRegistryValue(RegistryRoot::ClassesRoot, ".theirs", "", value));
    EXPECT_EQ(value, "machine only");

    int platform = 0;
    int major = 0;
    windows.OsVersion(platform, major);
    EXPECT_EQ(platform, OS_PLATFORM_NT);
    // 10 comes from the dword 0000000a in CurrentMajorVersionNumber, not from the "6.3" string.
    EXPECT_EQ(major, 10);
}

TEST(WindowsEnvironment, ProfileStringsThroughWindowsPaths)
{
    CTestPrefix prefix(kMachine, kUser);
    // The file name here is upper case, while the read below uses a lower-case path and
    // differently cased section and key, so all three lookups must ignore case.
    std::ofstream(prefix.Path("drive_c/Users/Tester/AppData/Profiles.INI")) << "[Profile0]\nPath=p/q\n";
    CWindowsEnvironment windows;
    ASSERT_EQ(windows.Open(prefix.Path("")), 0);
    EXPECT_EQ(windows.ReadProfileString("C:\\users\\tester\\appdata\\profiles.ini", "profile0", "PATH"), "p/q");
    // A file that does not exist yields an empty string.
    EXPECT_EQ(windows.ReadProfileString("C:\\users\\tester\\appdata\\none.ini", "Profile0", "Path"), "");
}

}  // namespace
}  // namespace vorlix
