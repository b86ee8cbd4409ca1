/*
 * Makes pixmaps for application tiles. AppIcon tries theme icon names found from the application's
 * name, or "folder" for a custom folder, and uses the first the desktop theme has. Otherwise it
 * falls back to the catalog art, converted by PixmapFromImage and scaled to the asked size.
 */
#include "ui/browser/app_icons.h"

#include <QHash>
#include <QIcon>
#include <QImage>

#include "core/sources/cache_app.h"

namespace vorlix {

namespace {

// Theme icon names the installed browsers register.
QStringList ThemeNames(const std::string& name)
{
    // Keys must match the application name exactly, case included; any other name yields an empty
    // list, so only the catalog art is tried.
    static const QHash<QString, QStringList> kNames = {
        {QStringLiteral("Google Chrome"), {QStringLiteral("google-chrome")}},
        {QStringLiteral("Microsoft Edge"), {QStringLiteral("microsoft-edge")}},
        {QStringLiteral("Firefox"), {QStringLiteral("firefox"), QStringLiteral("firefox-esr")}},
        {QStringLiteral("Opera"), {QStringLiteral("opera")}},
        {QStringLiteral("eMule"), {QStringLiteral("amule")}},
        {QStringLiteral("Chromium"), {QStringLiteral("chromium"), QStringLiteral("chromium-browser")}},
        {QStringLiteral("Brave"), {QStringLiteral("brave-browser")}},
        {QStringLiteral("Vivaldi"), {QStringLiteral("vivaldi")}},
    };
    return kNames.value(QString::fromStdString(name));
}

}  // namespace

QPixmap PixmapFromImage(const CImage& image)
{
    if (!image.IsValid())
        return {};
    // This QImage only wraps the CImage's buffer; copy() gives the pixmap its own pixels, so it
    // stays valid after the CImage changes or goes away.
    const QImage view(image.Bits(), image.Width(), image.Height(), image.BytesPerLine(),
                      QImage::Format_RGBA8888);
    return QPixmap::fromImage(view.copy());
}

QPixmap AppIcon(const CCacheApp& app, int size)
{
    // A custom folder is named after the folder, not after a program.
    const QStringList names = app.m_dwFlags & APP_CUSTOM_FOLDER ? QStringList{QStringLiteral("folder")}
                                                                : ThemeNames(app.m_strName);
    for (const QString& name : names)
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name).pixmap(size, size);
    // Sizes up to 16 use the small image. A 32-pixel large image asked for at 64 is scaled to 64
    // keeping its aspect ratio; an image already of that width is returned as is.
    const QPixmap own = PixmapFromImage(size <= 16 ? app.m_imageSmall : app.m_imageLarge);
    return own.isNull() || own.width() == size ? own : own.scaled(size, size, Qt::KeepAspectRatio,
                                                                     Qt::SmoothTransformation);
}

}  // namespace vorlix
