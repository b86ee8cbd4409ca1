/*
 * Turns off the desktop screen saver during playback through the freedesktop ScreenSaver service
 * on the D-Bus session bus. Inhibit returns a cookie, which is kept so UnInhibit can release that
 * same request later. The destructor releases any block still held.
 */
#include "ui/play/screen_saver_block.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

namespace vorlix {

namespace {

QDBusMessage ScreenSaverCall(const QString& method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                          QStringLiteral("/org/freedesktop/ScreenSaver"),
                                          QStringLiteral("org.freedesktop.ScreenSaver"), method);
}

}  // namespace

void CScreenSaverBlock::Block(bool block)
{
    // Repeated requests for the current state do nothing, so a block is never taken twice.
    if (block == IsBlocked())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // With no session bus, nothing changes, not even m_bBlocked. An unblock in that case leaves it
    // true.
    if (!bus.isConnected())
        return;
    if (block) {
        QDBusMessage call = ScreenSaverCall(QStringLiteral("Inhibit"));
        call << QStringLiteral("Vorlix") << QStringLiteral("Playing media");
        // Blocks for at most 1000 ms. If the reply fails or times out, the object stays unblocked
        // with cookie 0.
        const QDBusReply<uint32_t> reply = bus.call(call, QDBus::Block, 1000);
        m_bBlocked = reply.isValid();
        m_nCookie = m_bBlocked ? reply.value() : 0;
    } else {
        QDBusMessage call = ScreenSaverCall(QStringLiteral("UnInhibit"));
        call << m_nCookie;
        // The release does not wait for a reply, and the block counts as given back whatever the
        // service answers.
        bus.call(call, QDBus::NoBlock);
        m_bBlocked = false;
    }
}

}  // namespace vorlix
