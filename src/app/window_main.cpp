// vorlix-window: the window that `vorlix` starts when it is given no sub-command.
#include <QApplication>
#include <QIcon>

#include "app/finder_app.h"
#include "platform/process_runner.h"

int main(int argc, char** argv)
{
    vorlix::RestoreChildSignal();
    QApplication application(argc, argv);
    // An installed window goes with its launcher entry and icon
    // (share/applications/vorlix.desktop, share/icons/hicolor).
    QGuiApplication::setDesktopFileName(QStringLiteral("vorlix"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("vorlix")));
    int result = 1;
    {
        vorlix::CFinderApp finder;
        if (finder.InitInstance())
            result = application.exec();
        finder.ExitInstance();
    }
    return result;
}
