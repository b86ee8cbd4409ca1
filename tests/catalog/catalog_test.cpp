/*
 * Tests how the cache application catalog is built, against a copy of a fake home folder and an
 * environment that points every home-based folder into it. Each test copies the fixture, changes
 * files as needed, calls Build and compares the entries, their folders, executables and flags.
 * Other tests check the known-application table itself: its order, image ids and flags, and that
 * every entry's two images load at 16 and 64 pixels.
 */
#include <gtest/gtest.h>

#include "catalog_fixture.h"
#include "core/sources/cache_apps.h"
#include "platform/host_environment.h"

namespace vorlix {
namespace {

// This machine's environment, pointed at a fake home.
CHostEnvironment HomeEnvironment(const std::string& home, const std::string& temp = "/tmp/fake-temp")
{
    CHostEnvironment environment;
    CLinuxHost& host = environment.m_linuxHost;
    host.m_strHome = home;
    host.m_strConfigHome = home + "/.config";
    host.m_strCacheHome = home + "/.cache";
    host.m_strTempDir = temp;
    // Only the fake home's bin folder is searched for executables, so what the machine has
    // installed cannot change the results.
    host.m_searchPath = {home + "/bin"};
    return environment;
}

TEST(LinuxCatalog, FindsEveryKindOfInstallInAFakeHome)
{
    CFixtureCopy home("homes/full");
    CCacheAppList catalog;
    catalog.Build(HomeEnvironment(home.Path()));
    const std::string h = home.Path();
    auto chromeProfile = [&](const std::string& profile) {
        return std::vector<std::string>{h + "/.cache/google-chrome/" + profile + "/Cache",
                                        h + "/.cache/google-chrome/" + profile + "/Media Cache",
                                        h + "/.cache/google-chrome/" + profile + "/Application Cache/Cache",
                                        h + "/.config/google-chrome/" + profile + "/Cached Theme Images"};
    };
    std::vector<std::string> chrome = chromeProfile("Default");
    for (const std::string& folder : chromeProfile("Profile 2"))
        chrome.push_back(folder);
    auto family = [](const std::string& cache, const std::string& config) {
        return std::vector<std::string>{cache + "/Default/Cache", cache + "/Default/Media Cache",
                                        cache + "/Default/Application Cache/Cache",
                                        config + "/Default/Cached Theme Images"};
    };
    // Only applications with something in the fake home are listed, in the catalog's known order.
    // An entry found by its folders alone, with no executable, has APP_NO_EXECUTABLE and an empty
    // path.
    std::vector<APP_VIEW> expected = {
        {"Google Chrome", h + "/bin/google-chrome", chrome, 0},
        {"Firefox", h + "/bin/firefox-esr",
         {h + "/.cache/mozilla/firefox/abc.default-esr", "/srv/profiles/elsewhere/cache2",
          h + "/snap/firefox/common/.cache/mozilla/firefox/snp.default"},
         0},
        {"Opera", "", {h + "/.cache/opera/Cache"}, APP_NO_EXECUTABLE},
        {"Temporary Folder", "", {"/tmp/fake-temp"}, APP_NO_EXECUTABLE | APP_SHARED_FOLDER},
        {"Chromium", "",
         family(h + "/snap/chromium/common/.cache/chromium", h + "/snap/chromium/common/chromium"),
         APP_NO_EXECUTABLE},
        {"Brave", "",
         family(h + "/.var/app/com.brave.Browser/cache/BraveSoftware/Brave-Browser",
                h + "/.var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser"),
         APP_NO_EXECUTABLE},
    };
    std::vector<APP_VIEW> found = View(catalog);
    // The size is checked first, so the loop below never indexes past the end of found.
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(found[i], expected[i]);
}

TEST(LinuxCatalog, EmptyHomeHasOnlyTheTemporaryFolder)
{
    CFixtureCopy home("homes/full");
    std::filesystem::path empty = std::filesystem::path(home.Path()) / "empty";
    std::filesystem::create_directory(empty);
    CCacheAppList catalog;
    // An empty home still yields the temporary folder: Build returns 1, and that entry is the only
    // one.
    EXPECT_EQ(catalog.Build(HomeEnvironment(empty.string())), 1);
    EXPECT_EQ(Names(catalog), std::vector<std::string>{"Temporary Folder"});
}

TEST(LinuxCatalog, FirefoxProfilePathsNeverLeadToTheUsersOwnData)
{
    CFixtureCopy home("homes/full");
    const std::string h = home.Path();
    const std::string cache = h + "/.cache/mozilla/firefox/";
    const struct {
        const char* isRelative;
        const char* path;
        std::vector<std::string> folders;
    } cases[] = {
        {"1", "abc.default", {cache + "abc.default"}},
        {"1", "Profiles/abc.default", {cache + "Profiles/abc.default"}},
        // The profile folder holds prefs, passwords and history: only cache2 is cache.
        {"0", "/srv/profile", {"/srv/profile/cache2"}},
        {"0", "relative/but/marked/absolute", {}},
        {"1", "../../..", {}},
        {"1", "abc/../../../..", {}},
        {"1", "/etc", {}},
        {"1", "..abc", {cache + "..abc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case rewrites profiles.ini with one profile.
        home.Write(".mozilla/firefox/profiles.ini", std::string("[Profile0]\nIsRelative=") + c.isRelative +
                                                        "\nPath=" + c.path + "\n");
        // Removing the snap folder leaves profiles.ini as the only source of Firefox's folders.
        std::filesystem::remove_all(home.Path("snap"));
        CCacheAppList catalog;
        catalog.Build(HomeEnvironment(h));
        CCacheApp* firefox = catalog.Find("Firefox");
        ASSERT_TRUE(firefox);  // its executable is in the fake home
        // Relative paths resolve under .cache/mozilla/firefox. An absolute path gives only its
        // cache2 subfolder. A relative path marked absolute, or any path that climbs out of the
        // cache folder or is absolute yet marked relative, gives no folder; a name that only
        // starts with dots, like ..abc, is kept.
        EXPECT_EQ(firefox->m_cacheFolders, c.folders);
    }
}

TEST(LinuxCatalog, AMuleIsPresentThroughItsTemporaryFolder)
{
    CFixtureCopy home("homes/full");
    std::string temp = home.Path("aMule-temp");
    std::filesystem::create_directory(temp);
    CCacheAppList catalog;
    catalog.Build(HomeEnvironment(home.Path()));
    // The folder exists, but no configuration names it yet, so there is no entry.
    EXPECT_FALSE(catalog.Find("emule"));  // its TempDir does not exist

    // Only the TempDir in the eMule section counts; the one under General points elsewhere.
    home.Write(".aMule/amule.conf", "[General]\nTempDir=/wrong\n[eMule]\nTempDir=" + temp + "\n");
    catalog.Build(HomeEnvironment(home.Path()));
    CCacheApp* emule = catalog.Find("eMule");
    ASSERT_TRUE(emule);
    EXPECT_EQ(emule->m_cacheFolders, std::vector<std::string>{temp});
    EXPECT_EQ(emule->m_dwFlags, APP_NO_EXECUTABLE);
    // Files such as .part.met in the temporary folder are skipped.
    EXPECT_TRUE(emule->IsSkippedExtension(temp + "/001.part.met"));
}

TEST(LinuxCatalog, AnInstalledBrowserWithoutCacheIsPresentWithItsDefaultFolders)
{
    CFixtureCopy home("homes/full");
    home.Write("bin/vivaldi-stable", "#!/bin/sh\n");
    // The script is made executable for its owner, so the search path finds it as an installed
    // browser.
    std::filesystem::permissions(home.Path("bin/vivaldi-stable"), std::filesystem::perms::owner_all);
    CCacheAppList catalog;
    catalog.Build(HomeEnvironment(home.Path()));
    // The name is given in a different case from the catalog's own, and the entry is still found.
    CCacheApp* vivaldi = catalog.Find("VIVALDI");
    ASSERT_TRUE(vivaldi);
    EXPECT_EQ(vivaldi->m_strExePath, home.Path("bin/vivaldi-stable"));
    // Without a cache on disk, the default folders are listed anyway, starting with the Default
    // profile's Cache.
    EXPECT_EQ(vivaldi->m_cacheFolders.front(), home.Path(".cache/vivaldi/Default/Cache"));
    EXPECT_EQ(vivaldi->m_dwFlags, 0u);
}

TEST(Catalog, EveryEntryHasItsTwoImages)
{
    for (const auto& app : CCacheAppList::CreateKnownApps()) {
        ASSERT_EQ(app->LoadImages(), 0) << app->m_strName;
        EXPECT_EQ(app->m_imageSmall.Width(), 16) << app->m_strName;
        EXPECT_EQ(app->m_imageSmall.Height(), 16) << app->m_strName;
        EXPECT_EQ(app->m_imageLarge.Width(), 64) << app->m_strName;
        EXPECT_EQ(app->m_imageLarge.Height(), 64) << app->m_strName;
    }
    // Ids of 0 fall back to the neutral images; an unknown id makes LoadImages return -1.
    CFolderApp neutral({});
    neutral.m_nSmallImageId = 0;
    neutral.m_nLargeImageId = 0;
    ASSERT_EQ(neutral.LoadImages(), 0);
    EXPECT_EQ(neutral.m_nSmallImageId, IMAGE_NEUTRAL_SMALL);
    EXPECT_EQ(neutral.m_nLargeImageId, IMAGE_NEUTRAL_LARGE);
    CFolderApp missing({});
    missing.m_nSmallImageId = 7;
    EXPECT_EQ(missing.LoadImages(), -1);
}

TEST(Catalog, OrderNamesImagesAndFlags)
{
    struct Row {
        const char* name;
        int32_t small;
        int32_t large;
    };
    const Row rows[] = {
        {"Internet Explorer", 176, 177}, {"Microsoft Edge", 187, 188}, {"Google Chrome", 167, 168},
        {"Firefox", 163, 164},           {"Opera", 182, 173},           {"Netscape Navigator", 180, 181},
        {"Avant Browser", 165, 166},     {"Maxthon", 178, 179},         {"RockMelt", 183, 184},
        {"Flock", 174, 175},             {"Deepnet Explorer", 169, 170}, {"eMule", 171, 172},
        {"Temporary Folder", 185, 186},  {"Chromium", 191, 192},        {"Brave", 193, 194},
        {"Vivaldi", 195, 196},
    };
    auto known = CCacheAppList::CreateKnownApps();
    ASSERT_EQ(known.size(), std::size(rows));
    for (size_t i = 0; i < known.size(); ++i) {
        EXPECT_EQ(known[i]->m_strName, rows[i].name);
        EXPECT_EQ(known[i]->m_nSmallImageId, rows[i].small) << rows[i].name;
        EXPECT_EQ(known[i]->m_nLargeImageId, rows[i].large) << rows[i].name;
        // Entry 12, the temporary folder, is the only known entry that starts with flags.
        EXPECT_EQ(known[i]->m_dwFlags, i == 12 ? APP_NO_EXECUTABLE | APP_SHARED_FOLDER : 0u) << rows[i].name;
    }
}

}  // namespace
}  // namespace vorlix
