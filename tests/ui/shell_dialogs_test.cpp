/*
 * Tests the Settings and About dialogs on their own, without starting the program, plus
 * ApplySettings, which turns accepted values into changes to settings. The suite builds
 * AppResources once into an INI file in the shared temp folder, and the About checks compare fonts
 * and the hand cursor against it. AcceptAndReadMessage presses OK while a 10 ms timer watches for
 * a modal message box, records its text and dismisses it, so a bad field's warning can be read
 * without a person.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/about_dialog.h"
#include "app/settings_dialog.h"
#include "qt_environment.h"
#include "ui/common/app_resources.h"
#include "ui/controls/hyper_link.h"

namespace vorlix {
namespace {

// Presses OK and returns the text of the message box it raised, if any.
QString AcceptAndReadMessage(CSettingsDlg& dialog)
{
    // Stays empty when no box is raised, which the good-values test expects.
    QString text;
    QTimer closer;
    closer.setInterval(10);
    // If accept() raises a modal box, the timer keeps firing from that box's event loop, and
    // accepting the box lets accept() return.
    QObject::connect(&closer, &QTimer::timeout, [&]() {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            box->accept();
        }
    });
    closer.start();
    dialog.accept();
    return text;
}

class ShellDialogsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QSettings store(test::TempFolder() + QStringLiteral("/resources.conf"), QSettings::IniFormat);
        // Resources must be built before any dialog takes fonts or cursors from them.
        ASSERT_TRUE(AppResources().Build(store));
    }
};

// Large 160 x 120, small 80 x 60, automatic check on; the Large width field then shows "160".
const SETTINGS_VALUES kDefaults{{160, 120}, {80, 60}, 1};

TEST_F(ShellDialogsTest, SettingsTakesFieldsInExchangeOrderAndNamesTheFirstBadOne)
{
    const struct {
        const char* m_pszLargeWidth;
        const char* m_pszLargeHeight;
        const char* m_pszSmallWidth;
        const char* m_pszSmallHeight;
        const char* m_pszMessage;
        // Accessor for the field that must hold focus after the warning, compared through
        // `dialog.*m_pFocus` below.
        QLineEdit* (CSettingsDlg::*m_pFocus)() const;
    } kCases[] = {
        {"39", "120", "80", "60", "Please enter an integer between 40 and 400.", &CSettingsDlg::LargeWidth},
        {"401", "120", "80", "60", "Please enter an integer between 40 and 400.", &CSettingsDlg::LargeWidth},
        {"160", "29", "80", "60", "Please enter an integer between 30 and 300.", &CSettingsDlg::LargeHeight},
        {"160", "120", "80", "301", "Please enter an integer between 30 and 300.", &CSettingsDlg::SmallHeight},
        {"160", "120", "", "60", "Please enter an integer.", &CSettingsDlg::SmallWidth},
        // List width is taken first, then grid height, grid width, list height.
        {"39", "29", "", "0", "Please enter an integer.", &CSettingsDlg::SmallWidth},
        {"39", "29", "80", "0", "Please enter an integer between 30 and 300.", &CSettingsDlg::LargeHeight},
        {"39", "120", "80", "0", "Please enter an integer between 40 and 400.", &CSettingsDlg::LargeWidth},
    };
    // Example: "39","29","80","0" names the large height (30 to 300), even though the large width
    // 39 is also out of its 40 to 400 range.
    for (const auto& c : kCases) {
        CSettingsDlg dialog(nullptr);
        dialog.SetValues(kDefaults);
        dialog.show();
        dialog.LargeWidth()->setText(QLatin1String(c.m_pszLargeWidth));
        dialog.LargeHeight()->setText(QLatin1String(c.m_pszLargeHeight));
        dialog.SmallWidth()->setText(QLatin1String(c.m_pszSmallWidth));
        dialog.SmallHeight()->setText(QLatin1String(c.m_pszSmallHeight));
        EXPECT_EQ(AcceptAndReadMessage(dialog), QLatin1String(c.m_pszMessage)) << c.m_pszLargeWidth;
        EXPECT_TRUE(dialog.isVisible()) << "a bad field keeps the dialog open";
        EXPECT_EQ(dialog.focusWidget(), (dialog.*c.m_pFocus)());
        // A result of 0 means the dialog was not accepted.
        EXPECT_EQ(dialog.result(), 0);
    }
}

TEST_F(ShellDialogsTest, SettingsTakesGoodValuesAndAcceptsDigitsOnly)
{
    CSettingsDlg dialog(nullptr);
    dialog.SetValues(kDefaults);
    dialog.show();
    EXPECT_EQ(dialog.LargeWidth()->text(), QStringLiteral("160"));
    EXPECT_TRUE(dialog.AutoCheck()->isChecked());
    dialog.SmallHeight()->clear();
    // Typing "-7a5 " leaves "75": the minus sign, letter and space are refused.
    QTest::keyClicks(dialog.SmallHeight(), QStringLiteral("-7a5 "));
    EXPECT_EQ(dialog.SmallHeight()->text(), QStringLiteral("75"));
    // 400 and 30 are the upper and lower edges of their ranges and must be accepted.
    dialog.LargeWidth()->setText(QStringLiteral("400"));
    dialog.LargeHeight()->setText(QStringLiteral("30"));
    dialog.AutoCheck()->setChecked(false);
    EXPECT_EQ(AcceptAndReadMessage(dialog), QString());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const SETTINGS_VALUES& values = dialog.Values();
    EXPECT_EQ(values.m_sizeLarge.cx, 400);
    EXPECT_EQ(values.m_sizeLarge.cy, 30);
    EXPECT_EQ(values.m_sizeSmall.cx, 80);
    EXPECT_EQ(values.m_sizeSmall.cy, 75);
    EXPECT_EQ(values.m_bAutoCheckUpdate, 0);
}

TEST_F(ShellDialogsTest, OnlyChangedSizesAreApplied)
{
    // Each size callback must run once when its size changed and not at all otherwise.
    const struct {
        const char* m_pszName;
        SETTINGS_VALUES m_values;
        bool m_bLarge, m_bSmall;
    } kCases[] = {
        {"nothing changed", kDefaults, false, false},
        {"list height", {{160, 120}, {80, 61}, 1}, false, true},
        {"grid width", {{161, 120}, {80, 60}, 1}, true, false},
        {"both", {{160, 121}, {81, 60}, 1}, true, true},
        {"update check only", {{160, 120}, {80, 60}, 0}, false, false},
    };
    for (const auto& c : kCases) {
        CAppSettings settings;
        int large = 0, small = 0;
        // The lambdas only count calls; the sizes passed to them are ignored.
        ApplySettings(c.m_values, settings, [&](SIZE32) { ++large; }, [&](SIZE32) { ++small; });
        EXPECT_EQ(large, c.m_bLarge ? 1 : 0) << c.m_pszName;
        EXPECT_EQ(small, c.m_bSmall ? 1 : 0) << c.m_pszName;
        // The automatic-check flag is copied in every case, including the one where nothing else
        // changed.
        EXPECT_EQ(settings.m_bAutoCheckUpdate, c.m_values.m_bAutoCheckUpdate) << c.m_pszName;
    }
}

TEST_F(ShellDialogsTest, AboutShowsProductVersionMakerAndLinks)
{
    CAboutDlg dialog(nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Vorlix"));
    EXPECT_EQ(dialog.Title()->text(), QStringLiteral("Vorlix 3"));
    EXPECT_EQ(dialog.Title()->font(), AppResources().m_fontLargeBold);
    EXPECT_EQ(dialog.VersionLine()->text(), QStringLiteral("Version 3.1.2"));
    EXPECT_EQ(dialog.Description()->text(),
              QStringLiteral("Find, play and save cached videos in your web browser cache."));
    EXPECT_TRUE(dialog.MakerLine()->text().contains(QStringLiteral("Ketrova")));
    EXPECT_EQ(dialog.WebLink()->text(), QLatin1String(VORLIX_WEB_SITE));
    EXPECT_EQ(dialog.WebLink()->URL(), QLatin1String(VORLIX_WEB_SITE));
    EXPECT_EQ(dialog.EmailLink()->text(), QLatin1String(VORLIX_SUPPORT_EMAIL));
    // An empty URL means a click raises emailClicked instead of opening an address, as checked
    // below.
    EXPECT_TRUE(dialog.EmailLink()->URL().isEmpty()) << "the e-mail link runs Email Us instead";
    EXPECT_EQ(dialog.EmailLink()->TextFont(), AppResources().m_fontRegular);
    // Cursors are compared by the cache keys of their pixmaps.
    EXPECT_EQ(dialog.EmailLink()->cursor().pixmap().cacheKey(), AppResources().m_cursorHand.pixmap().cacheKey());

    int emails = 0;
    QObject::connect(&dialog, &CAboutDlg::emailClicked, [&]() { ++emails; });
    QTest::mouseClick(dialog.EmailLink(), Qt::LeftButton);
    EXPECT_EQ(emails, 1);
}

}  // namespace
}  // namespace vorlix
