/*
 * Registers a gtest global environment that, before any test runs, selects Qt's offscreen
 * platform, makes a temporary folder and points XDG_CONFIG_HOME into it, then creates the one
 * QApplication. After all tests it deletes the application before the folder. TempFolder hands out
 * that folder's path. NextMenu arms a timer before calling `open`, and the timer reads and closes
 * whatever popup is up by then.
 */
#include "qt_environment.h"

#include <QApplication>
#include <QAction>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace vorlix::test {

namespace {

// QApplication keeps references to argc and argv, so these live at namespace scope for the whole
// program rather than on SetUp's stack.
int g_argc = 1;
char g_name[] = "ui_test";
char* g_argv[] = {g_name, nullptr};

class CQtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Both variables are set before the QApplication is built, because the platform and the
        // settings folder are read when it starts.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_pDir = new QTemporaryDir;
        // Nothing a test writes may reach the user's own settings.
        qputenv("XDG_CONFIG_HOME", m_pDir->filePath(QStringLiteral("config")).toLocal8Bit());
        m_pApp = new QApplication(g_argc, g_argv);
    }
    void TearDown() override
    {
        delete m_pApp;
        delete m_pDir;
    }
    QTemporaryDir* m_pDir = nullptr;
    QApplication* m_pApp = nullptr;
};

// Registered during static initialisation, so the environment is in place before RUN_ALL_TESTS
// runs; gtest takes ownership of the object.
CQtEnvironment* const g_environment =
    static_cast<CQtEnvironment*>(::testing::AddGlobalTestEnvironment(new CQtEnvironment));

}  // namespace

QString TempFolder()
{
    return g_environment->m_pDir->path();
}

QStringList NextMenu(const std::function<void()>& open)
{
    QStringList texts;
    // The timer is armed before open() because open() waits inside the popup; after 50 ms the
    // lambda runs from that wait. If no popup is active by then, the list comes back empty.
    QTimer::singleShot(50, [&texts]() {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            for (QAction* action : popup->actions())
                texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
            popup->close();
        }
    });
    open();
    return texts;
}

}  // namespace vorlix::test
