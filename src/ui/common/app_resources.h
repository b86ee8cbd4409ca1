// Shared drawing resources and paths, built once at start-up.
#pragma once

#include <QBrush>
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QPen>
#include <QPixmap>
#include <QString>

class QSettings;

namespace vorlix {

class CAppResources {
public:
    // Fonts, cursors, the two strips, the program folder and component paths.
    // False when a strip cannot be loaded: the program cannot draw its bars.
    bool Build(QSettings& store);

    // The program folder is the "AppFolder" setting when set, else the folder
    // of the running program; the components are looked for by the rule of
    // components/component_paths.h.
    void SetProgramFolder(const QString& runningFolder, const QString& appFolder = {});

    bool m_bThemes = true;  // Qt's style always draws themed controls
    QFont m_fontRegular;
    QFont m_fontUnderline;
    QFont m_fontBold;
    QFont m_fontLargeBold;
    QCursor m_cursorHand;   // 800: clickable thumbnails and links
    QCursor m_cursorGrab;   // 801
    QCursor m_cursorDrag;   // 802
    QCursor m_cursorArrow;
    QPixmap m_stripBar;     // cells of 12x108: bar backgrounds and separators
    QPixmap m_stripList;    // cells of 4x24: the file list's header
    QBrush m_brushSelect{QColor(224, 240, 255)};
    QPen m_penSelect{QColor(160, 208, 255), 1};
    QString m_strProgramFolder;
    QString m_strProbePath;
    QString m_strPlayerPath;
    QString m_strEncoderPath;
    QString m_strPresetsFolder;
};

// The process-wide resources every window reads.
CAppResources& AppResources();

}  // namespace vorlix
