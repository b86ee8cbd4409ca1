/*
 * Tests how CAppSettings loads and saves through an INI QSettings file, and how CAppResources
 * picks tool paths and the program folder. Each settings test gets its own file. Write puts raw
 * values into the "Settings" group, and Store opens the file again for Load or Save. The cases
 * cover defaults for missing or unreadable values, the thumbnail size bounds, the columns mask,
 * how flags are saved, and folder lists that shrink between saves.
 */
#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

#include "ui/common/app_resources.h"
#include "ui/common/app_settings.h"

#include "qt_environment.h"

namespace vorlix {
namespace {

class AppSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The static counter gives each test a distinct file (settings1.conf, settings2.conf, …),
        // so values written by one test are never seen by the next in the same run.
        static int count = 0;
        m_path = test::TempFolder() + QStringLiteral("/settings%1.conf").arg(++count);
    }
    QSettings Store() const { return QSettings(m_path, QSettings::IniFormat); }
    void Write(const QString& name, const QVariant& value)
    {
        // This store is destroyed when Write returns, which writes the value to the file before
        // Store reopens it.
        QSettings store(m_path, QSettings::IniFormat);
        store.setValue(QStringLiteral("Settings/") + name, value);
    }
    QString m_path;
};

TEST_F(AppSettingsTest, MissingValuesTakeTheirDefaults)
{
    QSettings store = Store();
    CAppSettings settings;
    // Set before Load, so the expected 8 shows that a missing key overwrites a value already in
    // the object rather than keeping it.
    settings.m_nPeriod = 3;
    settings.Load(store);
    EXPECT_EQ(settings.m_bMaximized, 0);
    EXPECT_EQ(settings.m_nShowTips, 3);
    EXPECT_EQ(settings.m_nThumbnailTime, 100);
    EXPECT_EQ(settings.m_sizeThumbnailL.cx, 160);
    EXPECT_EQ(settings.m_sizeThumbnailS.cy, 60);
    EXPECT_EQ(settings.m_dwColumns, 0xFFFF);
    EXPECT_EQ(settings.m_bShowTitle, 0);
    EXPECT_EQ(settings.m_bShowQuality, 1);
    EXPECT_EQ(settings.m_nPeriod, 8);
    EXPECT_EQ(settings.m_nMinSize, 1);
    EXPECT_EQ(settings.m_dwFilters, 0xFFFF);
    EXPECT_EQ(settings.m_bDisableScreenSaver, 1);
    EXPECT_EQ(settings.m_nVolume, 100);
    EXPECT_EQ(settings.m_bAutoCheckUpdate, 1);
    EXPECT_EQ(settings.m_nAutoCheckUpdateEvery, 7);
    EXPECT_EQ(settings.m_bModernFormats, 1);
    EXPECT_TRUE(settings.m_strLastFolder.isEmpty());
}

// The four stored values are the large and small thumbnail sizes; the four wanted values are what
// Load should leave.
struct THUMBNAIL_CASE {
    const char* m_pszName;
    int m_nLcx, m_nLcy, m_nScx, m_nScy;  // stored
    int m_nWantLcx, m_nWantLcy, m_nWantScx, m_nWantScy;
};

class ThumbnailRuleTest : public AppSettingsTest, public ::testing::WithParamInterface<THUMBNAIL_CASE> {};

TEST_P(ThumbnailRuleTest, OutOfRangePairsAreReset)
{
    const THUMBNAIL_CASE& c = GetParam();
    Write(QStringLiteral("ThumbnailL.cx"), c.m_nLcx);
    Write(QStringLiteral("ThumbnailL.cy"), c.m_nLcy);
    Write(QStringLiteral("ThumbnailS.cx"), c.m_nScx);
    Write(QStringLiteral("ThumbnailS.cy"), c.m_nScy);
    QSettings store = Store();
    CAppSettings settings;
    settings.Load(store);
    EXPECT_EQ(settings.m_sizeThumbnailL.cx, c.m_nWantLcx);
    EXPECT_EQ(settings.m_sizeThumbnailL.cy, c.m_nWantLcy);
    EXPECT_EQ(settings.m_sizeThumbnailS.cx, c.m_nWantScx);
    EXPECT_EQ(settings.m_sizeThumbnailS.cy, c.m_nWantScy);
}

// Sizes from 40x30 to 400x300 are kept as stored. When a pair is out of range, only that pair is
// reset: the large one to 160x120, the small one to 80x60. In "wide", 401 > 400 resets the large
// pair while the small 80x60 stays; in "low", cy 29 < 30 does the same. The lambda names each
// instance after m_pszName.
INSTANTIATE_TEST_SUITE_P(
    Bounds, ThumbnailRuleTest,
    ::testing::Values(THUMBNAIL_CASE{"largest", 400, 300, 400, 300, 400, 300, 400, 300},
                      THUMBNAIL_CASE{"smallest", 40, 30, 40, 30, 40, 30, 40, 30},
                      THUMBNAIL_CASE{"wide", 401, 120, 80, 60, 160, 120, 80, 60},
                      THUMBNAIL_CASE{"low", 200, 29, 120, 90, 160, 120, 120, 90},
                      THUMBNAIL_CASE{"small_narrow", 320, 240, 39, 60, 320, 240, 80, 60},
                      THUMBNAIL_CASE{"small_tall", 320, 240, 80, 301, 320, 240, 80, 60},
                      THUMBNAIL_CASE{"negative", -160, 120, 80, 60, 160, 120, 80, 60}),
    [](const auto& info) { return std::string(info.param.m_pszName); });

TEST_F(AppSettingsTest, ColumnsAlwaysKeepThumbnailAndName)
{
    // A stored 0 loads as 3, so the two lowest bits are forced on whatever is stored.
    Write(QStringLiteral("Columns"), 0);
    QSettings store = Store();
    CAppSettings settings;
    settings.Load(store);
    EXPECT_EQ(settings.m_dwColumns, 3);
}

TEST_F(AppSettingsTest, UnreadableValueTakesItsDefault)
{
    // A value that does not convert to an int falls back to the default of 100.
    Write(QStringLiteral("Volume"), QStringLiteral("loud"));
    QSettings store = Store();
    CAppSettings settings;
    settings.Load(store);
    EXPECT_EQ(settings.m_nVolume, 100);
}

TEST_F(AppSettingsTest, SaveWritesEveryValueAndFlagsAsZeroOrOne)
{
    CAppSettings settings;
    // Flags of 5 and -1 are expected to be written as 1. The DWORD of -1 must survive the round
    // trip unchanged.
    settings.m_bMaximized = 5;
    settings.m_bMute = -1;
    settings.m_nZoom = 200;
    settings.m_dwFilters = -1;  // a DWORD with every bit set
    settings.m_strLastFolder = QStringLiteral("/home/user/Videos");
    settings.m_customFolders = {QStringLiteral("/media/old"), QStringLiteral("/home/user/Downloads")};
    settings.m_bKeepSiteFolders = 1;
    {
        // The inner scope destroys this store, which writes the file before the raw reader below
        // opens it.
        QSettings store = Store();
        settings.Save(store);
    }
    QSettings raw = Store();
    raw.beginGroup(QStringLiteral("Settings"));
    // The 24 classic values and "ModernFormats".
    EXPECT_EQ(raw.childKeys().size(), 25);
    EXPECT_EQ(raw.value(QStringLiteral("Maximized")).toInt(), 1);
    EXPECT_EQ(raw.value(QStringLiteral("Mute")).toInt(), 1);
    // ShowQuality is never set here, so 1 is its default written out.
    EXPECT_EQ(raw.value(QStringLiteral("ShowQuality")).toInt(), 1);
    EXPECT_EQ(raw.value(QStringLiteral("Zoom")).toInt(), 200);
    raw.endGroup();

    QSettings store = Store();
    CAppSettings loaded;
    loaded.Load(store);
    EXPECT_EQ(loaded.m_bMaximized, 1);
    EXPECT_EQ(loaded.m_dwFilters, -1);
    EXPECT_EQ(loaded.m_strLastFolder, QStringLiteral("/home/user/Videos"));
    EXPECT_EQ(loaded.m_customFolders, settings.m_customFolders);
    EXPECT_EQ(loaded.m_bKeepSiteFolders, 1);

    // A folder taken out of the list stays out.
    settings.m_customFolders = {QStringLiteral("/home/user/Downloads")};
    {
        QSettings again = Store();
        settings.Save(again);
    }
    QSettings reread = Store();
    // Loading into an object that already holds two folders, and getting one back, shows that Load
    // replaces the list too.
    loaded.Load(reread);
    EXPECT_EQ(loaded.m_customFolders, settings.m_customFolders);
}

}  // namespace
}  // namespace vorlix

namespace vorlix {
namespace {

// When Components holds files named sondrix and codrix, their full paths are used; otherwise the
// bare names are used. The player stays a bare name in both cases because no file is made for it.
// The presets path is expected to be built from the folder in both cases.
TEST(AppResourcesTest, ComponentPathsFallBackToBareNames)
{
    const QString folder = test::TempFolder() + QStringLiteral("/program");
    QDir().mkpath(folder + QStringLiteral("/Components"));
    for (const char* tool : {"sondrix", "codrix"}) {
        QFile file(folder + QStringLiteral("/Components/") + QLatin1String(tool));
        // Empty files are enough here; nothing is written into them.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const struct {
        QString m_strFolder;
        QString m_strProbe, m_strPlayer, m_strEncoder, m_strPresets;
    } cases[] = {
        {folder, folder + QStringLiteral("/Components/sondrix"), QStringLiteral("plavrix"),
         folder + QStringLiteral("/Components/codrix"), folder + QStringLiteral("/Components/Presets")},
        {test::TempFolder() + QStringLiteral("/nowhere"), QStringLiteral("sondrix"), QStringLiteral("plavrix"),
         QStringLiteral("codrix"), QStringLiteral("/Presets")},
    };
    for (const auto& c : cases) {
        CAppResources resources;
        resources.SetProgramFolder(c.m_strFolder);
        EXPECT_EQ(resources.m_strProbePath, c.m_strProbe);
        EXPECT_EQ(resources.m_strPlayerPath, c.m_strPlayer);
        EXPECT_EQ(resources.m_strEncoderPath, c.m_strEncoder);
        EXPECT_EQ(resources.m_strPresetsFolder, c.m_strPresets);
    }
}

// A top-level AppFolder value becomes the program folder. The same Build is expected to make the
// bold font and a 12x108 strip bar.
TEST(AppResourcesTest, AppFolderSettingChoosesTheProgramFolder)
{
    QSettings store(test::TempFolder() + QStringLiteral("/appfolder.conf"), QSettings::IniFormat);
    store.setValue(QStringLiteral("AppFolder"), QStringLiteral("/opt/vorlix"));
    CAppResources resources;
    ASSERT_TRUE(resources.Build(store));
    EXPECT_EQ(resources.m_strProgramFolder, QStringLiteral("/opt/vorlix"));
    EXPECT_TRUE(resources.m_fontBold.bold());
    EXPECT_EQ(resources.m_stripBar.size(), QSize(12, 108));
}

}  // namespace
}  // namespace vorlix
