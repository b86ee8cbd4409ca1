#include "cli/command_line.h"
#include "platform/process_runner.h"

#ifdef VORLIX_HAS_WINDOW
#include <QApplication>
#include <QIcon>

#include "app/finder_app.h"
#else
#include <cstdio>
#endif

int main(int argc, char** argv)
{
    // Whoever started us may have left SIGCHLD ignored: the tools' exit codes need it back.
    vorlix::RestoreChildSignal();
    // With arguments Vorlix is the headless command line: no Qt application at all.
    if (argc > 1)
        return vorlix::RunCommandLine(argc, argv);
#ifdef VORLIX_HAS_WINDOW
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
#else
    std::fputs("vorlix: built without the window; see vorlix --help for the sub-commands.\n", stderr);
    return 1;
#endif
}
