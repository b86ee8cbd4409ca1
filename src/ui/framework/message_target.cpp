/*
 * Carries window-style messages as a custom QEvent type and lets a target run nested event loops
 * until a chosen message has been handled. A per-message count of handled messages decides when
 * each wait ends. Every loop waiting on a message is told to quit when that message arrives.
 */
#include "ui/framework/message_target.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>
#include <algorithm>

namespace vorlix {

CMessageEvent::CMessageEvent(uint32_t message, WPARAM wParam, LPARAM lParam)
    : QEvent(EventType()), m_nMessage(message), m_wParam(wParam), m_lParam(lParam)
{
}

// The type is registered once, on the first call, so every message event shares the same type
// value.
QEvent::Type CMessageEvent::EventType()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostMessage(QObject* target, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    QCoreApplication::postEvent(target, new CMessageEvent(message, wParam, lParam));
}

void SendToThread(QObject* context, const std::function<void()>& call)
{
    // A blocking queued call to an object on the calling thread would deadlock, so that case calls
    // directly.
    if (QThread::currentThread() == context->thread())
        call();
    else
        QMetaObject::invokeMethod(context, call, Qt::BlockingQueuedConnection);
}

// Example: if 3 of these messages were handled when the wait starts, the loop keeps running until
// the count reaches 4.
void CMessageTarget::WaitForMessage(uint32_t message)
{
    const uint64_t start = m_handledCounts[message];
    QEventLoop loop;
    m_waits.emplace_back(message, &loop);
    // The handler quits the loop; a message handled by an inner wait before
    // this loop runs is caught by the count.
    while (m_handledCounts[message] == start)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_waits.erase(std::find(m_waits.begin(), m_waits.end(), std::make_pair(message, &loop)));
}

bool CMessageTarget::HandleMessageEvent(QEvent* event)
{
    if (event->type() != CMessageEvent::EventType())
        return false;
    const auto* msg = static_cast<const CMessageEvent*>(event);
    OnMessage(msg->m_nMessage, msg->m_wParam, msg->m_lParam);
    ++m_handledCounts[msg->m_nMessage];
    for (const auto& [waited, loop] : m_waits)
        if (waited == msg->m_nMessage)
            loop->quit();
    return true;
}

}  // namespace vorlix
