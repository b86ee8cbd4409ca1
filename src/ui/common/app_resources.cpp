/*
 * Fills the shared CAppResources from the application font, resource images and the settings
 * store, and settles the program and component paths in SetProgramFolder. AppResources returns the
 * single function-local instance, which Build must be called on.
 */
#include "ui/common/app_resources.h"

#include <QApplication>
#include <QSettings>

#include "components/component_paths.h"

namespace vorlix {

namespace {

QCursor LoadCursor(const char* name, int hotX, int hotY)
{
    QPixmap pixmap(QString::fromLatin1(name));
    // A missing image falls back to the standard arrow.
    return pixmap.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(pixmap, hotX, hotY);
}

}  // namespace

bool CAppResources::Build(QSettings& store)
{
    m_fontRegular = QApplication::font();
    m_fontUnderline = m_fontRegular;
    m_fontUnderline.setUnderline(true);
    m_fontBold = m_fontRegular;
    m_fontBold.setWeight(QFont::Bold);
    m_fontLargeBold = m_fontBold;
    // The font size is set in either pixels or points; the code scales whichever is set by 4/3. A
    // 12 px font becomes 16 px, and integer division drops any fraction.
    if (m_fontRegular.pixelSize() > 0)
        m_fontLargeBold.setPixelSize(m_fontRegular.pixelSize() * 4 / 3);
    else
        m_fontLargeBold.setPointSizeF(m_fontRegular.pointSizeF() * 4 / 3);

    m_cursorHand = LoadCursor(":/ui/cursor_hand.png", 6, 1);
    m_cursorGrab = LoadCursor(":/ui/cursor_grab.png", 10, 10);
    m_cursorDrag = LoadCursor(":/ui/cursor_drag.png", 10, 10);
    m_cursorArrow = QCursor(Qt::ArrowCursor);

    m_stripBar = QPixmap(QStringLiteral(":/ui/strip_bar.png"));
    // Paths are set between the two strip loads; Build's result depends on the strips alone.
    SetProgramFolder(QCoreApplication::applicationDirPath(), store.value(QStringLiteral("AppFolder")).toString());
    m_stripList = QPixmap(QStringLiteral(":/ui/strip_list.png"));
    return !m_stripBar.isNull() && !m_stripList.isNull();
}

void CAppResources::SetProgramFolder(const QString& runningFolder, const QString& appFolder)
{
    // An empty "AppFolder" setting falls back to the running folder.
    m_strProgramFolder = appFolder.isEmpty() ? runningFolder : appFolder;
    // The Qt-free extraction and player code reads the same paths.
    SetComponentFolder(runningFolder.toStdString(), appFolder.toStdString());
    const COMPONENT_PATHS& paths = ComponentPaths();
    m_strProbePath = QString::fromStdString(paths.probe);
    m_strPlayerPath = QString::fromStdString(paths.player);
    m_strEncoderPath = QString::fromStdString(paths.encoder);
    // The encoder's folder; with a bare encoder name that is empty.
    const int slash = m_strEncoderPath.lastIndexOf(QLatin1Char('/'));
    // "tools/enc" gives "tools/Presets", and a bare "enc" gives "/Presets".
    m_strPresetsFolder = (slash < 0 ? QString() : m_strEncoderPath.left(slash)) + QStringLiteral("/Presets");
}

CAppResources& AppResources()
{
    // Constructed on first use, with initialization made thread-safe by the language. The members
    // stay default until Build runs.
    static CAppResources resources;
    return resources;
}

}  // namespace vorlix
