// Window messages on Qt: a posted event carrying (message, wParam, lParam) to
// a QObject of the UI thread, "sent" calls from workers, and the wait that
// runs the UI's events until a given message has been handled.
#pragma once

#include <QEvent>
#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "ui/framework/messages.h"

class QEventLoop;

namespace vorlix {

class CMessageEvent : public QEvent {
public:
    CMessageEvent(uint32_t message, WPARAM wParam, LPARAM lParam);
    static QEvent::Type EventType();

    uint32_t m_nMessage;
    WPARAM m_wParam;
    LPARAM m_lParam;
};

// Posts a message to a QObject that derives from CMessageTarget; any thread.
void PostMessage(QObject* target, uint32_t message, WPARAM wParam = 0, LPARAM lParam = 0);

// Runs `call` on the thread of `context` and returns when it has run: a
// blocking queued call from a worker, a plain call on the UI thread itself.
void SendToThread(QObject* context, const std::function<void()>& call);

// Base of every window that receives messages. The QObject's event() hands
// its events to HandleMessageEvent first.
class CMessageTarget {
public:
    virtual ~CMessageTarget() = default;

    // Runs the UI's events, user input excluded, until this target has handled
    // one more `message` than it had when the wait began.
    void WaitForMessage(uint32_t message);

protected:
    virtual int64_t OnMessage(uint32_t message, WPARAM wParam, LPARAM lParam) = 0;
    // True when the event was a message (then it has been handled).
    bool HandleMessageEvent(QEvent* event);

private:
    std::map<uint32_t, uint64_t> m_handledCounts;
    std::vector<std::pair<uint32_t, QEventLoop*>> m_waits;
};

}  // namespace vorlix
