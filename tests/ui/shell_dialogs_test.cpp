#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

#include "app/about_dialog.h"
#include "qt_environment.h"
#include "ui/common/app_resources.h"
#include "ui/controls/hyper_link.h"

namespace vorlix {
namespace {

class ShellDialogsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QSettings store(test::TempFolder() + QStringLiteral("/resources.conf"), QSettings::IniFormat);
        ASSERT_TRUE(AppResources().Build(store));
    }
};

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
    EXPECT_TRUE(dialog.EmailLink()->URL().isEmpty()) << "the e-mail link runs Email Us instead";
    EXPECT_EQ(dialog.EmailLink()->TextFont(), AppResources().m_fontRegular);

    int emails = 0;
    QObject::connect(&dialog, &CAboutDlg::emailClicked, [&]() { ++emails; });
    QTest::mouseClick(dialog.EmailLink(), Qt::LeftButton);
    EXPECT_EQ(emails, 1);
}

}  // namespace
}  // namespace vorlix
