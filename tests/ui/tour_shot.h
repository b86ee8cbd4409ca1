// The screenshot tours' grab: a moment for the window to settle, then the
// whole screen into FOLDER/NAME.
#pragma once

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTest>

inline void Shoot(const QString& folder, const char* name)
{
    QTest::qWait(600);
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + QLatin1String(name));
}
