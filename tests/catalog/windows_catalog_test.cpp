/*
 * Builds the application catalog against copies of a Wine prefix fixture and checks which entries
 * appear, with which executables, cache folders, flags and skipped extensions. Each test makes its
 * own CFixtureCopy of "wine/full", edits its registry files or folders, and then calls BuildIn,
 * which points a CHostEnvironment at the copy before Build reads it. EdgeCases makes one fresh
 * copy per case, so an edit made for one case never reaches the next. The remaining tests each
 * probe a single rule: lookup through an icon, the XP configuration file, extensions skipped
 * during a scan, roots that are rejected, and a TEMP that leads outside the prefix.
 */
#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "core/sources/locate_rules.h"
#include "platform/host_environment.h"

namespace vorlix {
namespace {

// Registry text of one key with its default value. Tests delete it from system.reg by exact-match
// Replace, so it must match the fixture byte for byte. Backslashes are doubled twice, once for C++
// and once for the registry file's own escaping.
const char kChromeAppPath[] =
    "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\App Paths\\\\chrome.exe] 1700000000\n"
    "@=\"C:\\\\Program Files\\\\Google\\\\Chrome\\\\Application\\\\chrome.exe\"\n";

// Builds the catalog against the prefix; fails the test when it is not one.
void BuildIn(const CFixtureCopy& prefix, CCacheAppList& catalog)
{
    // The environment lives only inside this helper; Build is given it and must take from it
    // whatever the catalog keeps.
    CHostEnvironment environment;
    // ASSERT_EQ returns from BuildIn only, so after a rejected root the calling test goes on with
    // an unbuilt catalog and its own checks fail as well; 0 means the root was accepted.
    ASSERT_EQ(environment.UseWindowsRoot(prefix.Path()), 0);
    catalog.Build(environment);
}

TEST(WindowsCatalog, EveryApplicationOfAFullPrefix)
{
    // A fresh copy for this test, so nothing edited or built here reaches another test.
    CFixtureCopy prefix("wine/full");
    CCacheAppList catalog;
    BuildIn(prefix, catalog);
    // Path with an argument joins it to the prefix root. The expected paths are built from it so
    // they match the absolute host paths that the catalog reports.
    const std::string c = prefix.Path("drive_c");
    const std::string pf = c + "/Program Files";
    const std::string local = c + "/Users/Tester/AppData/Local";
    const std::string roaming = c + "/Users/Tester/AppData/Roaming";
    const std::string inet = local + "/Microsoft/Windows/INetCache";
    const std::string chrome = local + "/Google/Chrome/User Data/Default";
    const std::string opera = local + "/Opera/Opera";
    // Fields are name, executable, cache folders and flags. View's entries are compared index by
    // index, so this list fixes the catalog's order as well as its contents. Every entry but the
    // last has flags 0.
    std::vector<APP_VIEW> expected = {
        {"Internet Explorer", pf + "/Internet Explorer/iexplore.exe", {inet}, 0},
        {"Microsoft Edge", c + "/windows/SystemApps/Microsoft.MicrosoftEdge_8wekyb3d8bbwe/MicrosoftEdge.exe",
         {local + "/Packages/Microsoft.MicrosoftEdge_8wekyb3d8bbwe/AC"}, 0},
        {"Google Chrome", pf + "/Google/Chrome/Application/chrome.exe",
         {chrome + "/Cache", chrome + "/Application Cache/Cache", chrome + "/Cached Theme Images",
          chrome + "/Media Cache"},
         0},
        // Profile2 comes after a gap: only Profile0 counts.
        {"Firefox", pf + "/Mozilla Firefox/firefox.exe", {local + "/Mozilla/Firefox/Profiles/abc.default"}, 0},
        {"Opera", pf + "/Opera/opera.exe",
         {opera + "/cache", opera + "/application cache", opera + "/opcache", opera + "/temporary_downloads"},
         0},
        {"Netscape Navigator", pf + "/Netscape/Navigator/navigator.exe",
         {local + "/Netscape/Navigator/Profiles/one.default/Cache",
          local + "/Netscape/Navigator/Profiles/two.default/Cache"},
         0},
        // Only the Avant folders that exist.
        {"Avant Browser", pf + "/Avant Browser/avant.exe",
         {inet, local + "/Mozilla/Avant/Profiles/av1.default/Cache",
          roaming + "/Avant Profiles/.default/webkit/Default/Cache"},
         0},
        {"Maxthon", pf + "/Maxthon3/Bin/Maxthon.exe", {local + "/Temp/Maxthon3Cache/Temp/Webkit/Cache"}, 0},
        {"RockMelt", pf + "/RockMelt/rockmelt.exe", {local + "/RockMelt/User Data/Default/Cache"}, 0},
        {"Flock", pf + "/Flock/flock.exe", {local + "/Flock/Browser/Profiles/fl.default/Cache"}, 0},
        {"Deepnet Explorer", pf + "/Deepnet Explorer/Deepnet.exe", {inet}, 0},
        {"eMule", pf + "/eMule/emule.exe", {c + "/Users/Tester/Downloads/eMule/Temp"}, 0},
        {"Temporary Folder", "", {local + "/Temp"}, APP_NO_EXECUTABLE | APP_SHARED_FOLDER},
    };
    std::vector<APP_VIEW> found = View(catalog);
    // ASSERT stops the test on a size mismatch, so the indexed loop below never reads past the end
    // of found.
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(found[i], expected[i]);
    EXPECT_EQ(catalog.Find("Temporary Folder")->m_strDescription, "Windows temporary folder");
    // Only this entry carries the web-document extension list. The next line requires an empty
    // list for Chrome, which InternetExplorerSkipsWebPagesChromeDoesNot depends on.
    EXPECT_EQ(catalog.Find("Internet Explorer")->m_skippedExtensions, WebDocumentExtensions());
    EXPECT_TRUE(catalog.Find("Google Chrome")->m_skippedExtensions.empty());
}

TEST(WindowsCatalog, EdgeCases)
{
    // Each case gives a label, an edit applied to a fresh fixture copy, and the entry names
    // expected afterwards, in catalog order.
    struct Case {
        const char* what;
        void (*change)(const CFixtureCopy& prefix);
        std::vector<std::string> present;
    };
    // The names of the full fixture in catalog order, the same order as in
    // EveryApplicationOfAFullPrefix.
    const std::vector<std::string> all = {
        "Internet Explorer", "Microsoft Edge", "Google Chrome", "Firefox", "Opera",
        "Netscape Navigator", "Avant Browser", "Maxthon", "RockMelt", "Flock",
        "Deepnet Explorer", "eMule", "Temporary Folder"};
    // Keeps the order of all and drops the given names. For example, without({"eMule"}) yields
    // twelve names, with Temporary Folder last.
    auto without = [&](std::initializer_list<const char*> absent) {
        std::vector<std::string> names;
        for (const std::string& name : all)
            if (std::find(absent.begin(), absent.end(), name) == absent.end())
                names.push_back(name);
        return names;
    };
    const Case cases[] = {
        {"nothing installed",
         [](const CFixtureCopy& p) {
             // A registry with only its header: no application keys remain.
             p.Write("system.reg", "WINE REGISTRY Version 2\n");
             // TEMP in the user's Environment key is what keeps Temporary Folder present even when
             // nothing is installed.
             p.Write("user.reg",
                     "WINE REGISTRY Version 2\n\n[Environment] 1\n\"TEMP\"=\"C:\\\\temp\"\n");
         },
         {"Temporary Folder"}},
        {"no Internet cache folder: the browsers sharing it are absent",
         [](const CFixtureCopy& p) {
             // Three entries list this folder, and all three drop. Avant Browser drops too, even
             // though it also has other cache folders.
             std::filesystem::remove_all(p.Path("drive_c/Users/Tester/AppData/Local/Microsoft/Windows/INetCache"));
         },
         without({"Internet Explorer", "Avant Browser", "Deepnet Explorer"})},
        {"eMule's icon names another program",
         [](const CFixtureCopy& p) {
             // The icon value no longer ends in EMULE.EXE, so that key stops identifying the
             // program.
             p.Replace("system.reg", "eMule\\\\EMULE.EXE,0", "eMule\\\\emulator.ex,0");
         },
         without({"eMule"})},
        {"eMule on Windows XP keeps its configuration beside the program",
         [](const CFixtureCopy& p) { p.Replace("system.reg", "\"6.1\"", "\"5.1\""); },
         without({"eMule"})},
        {"Firefox without profiles",
         [](const CFixtureCopy& p) {
             // A profiles.ini without any profile section gives the entry no cache folder, and it
             // drops.
             p.Write("drive_c/Users/Tester/AppData/Roaming/Mozilla/Firefox/profiles.ini", "[General]\n");
         },
         without({"Firefox"})},
        {"Chrome without App Paths and without an icon",
         [](const CFixtureCopy& p) { p.Replace("system.reg", kChromeAppPath, ""); },
         without({"Google Chrome"})},
        {"Opera's install path names no opera.exe",
         [](const CFixtureCopy& p) { p.Replace("user.reg", "Program Files\\\\Opera\\\\", "Opera\\\\"); },
         without({"Opera"})},
    };
    for (const Case& c : cases) {
        // All cases share one loop, so the case label is attached to any failure.
        SCOPED_TRACE(c.what);
        // A new copy per case; CFixtureCopy is built inside the loop for exactly this reason.
        CFixtureCopy prefix("wine/full");
        c.change(prefix);
        CCacheAppList catalog;
        BuildIn(prefix, catalog);
        // Names must come out in catalog order, the same order that all and without keep.
        EXPECT_EQ(Names(catalog), c.present);
    }
}

TEST(WindowsCatalog, ChromeFoundThroughItsHtmlIcon)
{
    // Two forms of the DefaultIcon value, a bare path and a path wrapped in escaped quotes, each
    // followed by ",0". Both must resolve to the same executable.
    const char* icons[] = {
        "C:\\\\Program Files\\\\Google\\\\Chrome\\\\Application\\\\chrome.exe,0",
        "\\\"C:\\\\Program Files\\\\Google\\\\Chrome\\\\Application\\\\chrome.exe\\\",0",
    };
    for (const char* icon : icons) {
        SCOPED_TRACE(icon);
        CFixtureCopy prefix("wine/full");
        // Once App Paths is gone, the ChromeHTML icon written below is the only route to the
        // executable.
        prefix.Replace("system.reg", kChromeAppPath, "");
        // The user's classes stand over the machine's.
        prefix.Replace("user.reg", "[Volatile Environment]",
                       std::string("[Software\\\\Classes\\\\ChromeHTML\\\\DefaultIcon] 1\n@=\"") + icon +
                           "\"\n\n[Volatile Environment]");
        CCacheAppList catalog;
        BuildIn(prefix, catalog);
        CCacheApp* chrome = catalog.Find("Google Chrome");
        ASSERT_TRUE(chrome);
        // The Windows path in the icon value is mapped to the host path under drive_c.
        EXPECT_EQ(chrome->m_strExePath, prefix.Path("drive_c/Program Files/Google/Chrome/Application/chrome.exe"));
    }
}

TEST(WindowsCatalog, EMuleOnWindowsXpReadsTheConfigurationBesideTheProgram)
{
    CFixtureCopy prefix("wine/full");
    // Changing the "6.1" version string to "5.1" makes this the XP case, the same edit that drops
    // eMule in EdgeCases.
    prefix.Replace("system.reg", "\"6.1\"", "\"5.1\"");
    // With the file beside the program in place, the entry returns, and C:\xp-temp maps to
    // drive_c/xp-temp under the prefix.
    prefix.Write("drive_c/Program Files/eMule/config/preferences.ini", "[eMule]\nTempDir=C:\\xp-temp\n");
    CCacheAppList catalog;
    BuildIn(prefix, catalog);
    CCacheApp* emule = catalog.Find("eMule");
    ASSERT_TRUE(emule);
    // Exactly one cache folder, taken from TempDir; no default folder is added alongside it.
    EXPECT_EQ(emule->m_cacheFolders, std::vector<std::string>{prefix.Path("drive_c/xp-temp")});
}

TEST(WindowsCatalog, InternetExplorerSkipsWebPagesChromeDoesNot)
{
    CFixtureCopy prefix("wine/full");
    CCacheAppList catalog;
    BuildIn(prefix, catalog);
    // Records the FileName of each record it is handed. Begin and End do nothing, and Add returns
    // 0 for every record.
    struct Sink : IFoundFileSink {
        void Begin() override {}
        void End() override {}
        int Add(std::unique_ptr<CFoundFile> record) override
        {
            names.push_back(record->FileName());
            return 0;
        }
        std::vector<std::string> names;
    };
    Sink ie;
    // Empty options and a null last argument; page.HTML sits in the same folder but is not
    // reported.
    catalog.Find("Internet Explorer")->Scan({}, ie, nullptr);
    EXPECT_EQ(ie.names, std::vector<std::string>{"photo[1]"});
    // The same folder scanned without the list reports the page too.
    CCacheApp* chrome = catalog.Find("Google Chrome");
    Sink plain;
    // Chrome's entry has an empty skip list, so scanning the first Internet Explorer folder
    // through it reports both files.
    chrome->ScanFolder(catalog.Find("Internet Explorer")->m_cacheFolders[0], 1, {}, plain, nullptr);
    // Sorted because the order of the walk is not fixed.
    std::sort(plain.names.begin(), plain.names.end());
    EXPECT_EQ(plain.names, (std::vector<std::string>{"page.HTML", "photo[1]"}));
}

TEST(WindowsCatalog, NotAPrefix)
{
    CHostEnvironment environment;
    // -1 for a path that does not exist and for drive_c itself, which lies inside a prefix but is
    // not its root.
    EXPECT_EQ(environment.UseWindowsRoot("/nonexistent/prefix"), -1);
    EXPECT_EQ(environment.UseWindowsRoot(std::string(VORLIX_FIXTURES) + "/wine/full/drive_c"), -1);
    // After both failures, no Windows view is held.
    EXPECT_EQ(environment.Windows(), nullptr);
}

TEST(WindowsCatalog, ATemporaryFolderOutsideThePrefixIsLeftOut)
{
    CFixtureCopy prefix("wine/full");
    // Drive Z: is the host around the prefix, and TEMP points there.
    const std::filesystem::path outside = std::filesystem::path(prefix.Path()).parent_path();
    // dosdevices/z: becomes a symlink to the prefix's parent folder, so any Z: path resolves
    // outside the prefix.
    std::filesystem::create_directories(prefix.Path("dosdevices"));
    std::filesystem::create_directory_symlink(outside, prefix.Path("dosdevices/z:"));
    std::filesystem::create_directory(outside / "spill");
    // The TEMP value now names Z:\spill, a folder that really exists outside the prefix.
    prefix.Replace("user.reg", "%USERPROFILE%\\\\AppData\\\\Local\\\\Temp", "Z:\\\\spill");
    CCacheAppList catalog;
    BuildIn(prefix, catalog);
    ASSERT_TRUE(catalog.Find("Temporary Folder"));
    // The entry is kept, but with no folders; an existing outside folder is still left out.
    EXPECT_TRUE(catalog.Find("Temporary Folder")->m_cacheFolders.empty());
}

}  // namespace
}  // namespace vorlix
