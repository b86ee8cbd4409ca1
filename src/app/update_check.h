// One update check as the window runs it: by hand with a progress dialog and
// a message for every outcome, or automatically after start-up, silent unless
// a newer version exists. The feed is fetched on a worker thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <thread>

#include "ui/framework/message_target.h"

class QWidget;

namespace vorlix {

class CUpdateChecker;
class CUpdateProgressDialog;

// Where the check keeps the time of its last start, seconds since 1970.
inline constexpr char kLastUpdateCheck[] = "LastUpdateCheck";

// 1 when an automatic check was not due, 0 when a check started. Its
// dialogs and messages belong to `owner`, and so does the check.
int StartUpdateCheck(QWidget* owner, const QString& feedURL, const QString& productPage, const QString& version,
                     int32_t every, bool automatic);

class CUpdateCheck : public QObject, public CMessageTarget {
    Q_OBJECT
public:
    CUpdateCheck(QWidget* owner, std::unique_ptr<CUpdateChecker> checker, const QString& productPage);
    // Cancels a running fetch and waits for it.
    ~CUpdateCheck() override;

protected:
    bool event(QEvent* event) override;
    int64_t OnMessage(uint32_t message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowOutcome(int result);

    QWidget* m_pOwner;
    std::unique_ptr<CUpdateChecker> m_pChecker;
    QString m_strProductPage;
    std::thread m_worker;
    int m_nResult = -1;
    QPointer<CUpdateProgressDialog> m_pProgress;
};

}  // namespace vorlix
