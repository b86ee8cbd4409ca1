/*
 * Starts one update check and reports its outcome. StartUpdateCheck uses the stored start time to
 * decide whether an automatic check is due, stores the new start, and creates a CUpdateCheck owned
 * by `owner`. The check fetches on a worker thread and shows a progress dialog only when run by
 * hand. The worker then posts WM_WORKER_DONE, and OnMessage joins it, closes the dialog, shows the
 * outcome unless the check was cancelled, and deletes the check later.
 */
#include "app/update_check.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QMessageBox>
#include <QSettings>
#include <QUrl>
#include <QWidget>
#include <ctime>

#include "app/product.h"
#include "app/update_progress_dialog.h"
#include "app/update_result_dialog.h"
#include "net/update_checker.h"
#include "net/update_rules.h"
#include "ui/common/app_settings.h"

namespace vorlix {

namespace {

void ShowMessage(QWidget* owner, QMessageBox::Icon icon, const QString& text)
{
    // Shown modeless and deleted on close, so a message never blocks the caller.
    auto* box = new QMessageBox(icon, QLatin1String(kAppName), text, QMessageBox::Ok, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

}  // namespace

int StartUpdateCheck(QWidget* owner, const QString& feedURL, const QString& productPage, const QString& version,
                     int32_t every, bool automatic)
{
    const time_t now = std::time(nullptr);
    QSettings store(QStringLiteral("Ketrova"), QLatin1String(kAppName));
    store.beginGroup(QStringLiteral("Settings"));
    // A check by hand always runs; an automatic one returns 1 when IsCheckDue rejects the stored
    // start time.
    if (automatic) {
        // Stored as a DWORD like every other value.
        const time_t last =
            static_cast<int32_t>(static_cast<uint32_t>(store.value(QLatin1String(kLastUpdateCheck), 0).toLongLong()));
        if (!IsCheckDue(now, last, every))
            return 1;
    }
    // Counted from the start, whatever the outcome: a failed check waits for its next turn.
    store.setValue(QLatin1String(kLastUpdateCheck), static_cast<qint64>(static_cast<int32_t>(now)));
    store.sync();
    // Owned by `owner` as its QObject parent; the check deletes itself once the worker's message
    // arrives.
    new CUpdateCheck(owner,
                     std::make_unique<CUpdateChecker>(kAppName, version.toStdString(), feedURL.toStdString(),
                                                      automatic ? 1 : 0),
                     productPage);
    return 0;
}

CUpdateCheck::CUpdateCheck(QWidget* owner, std::unique_ptr<CUpdateChecker> checker, const QString& productPage)
    : QObject(owner), m_pOwner(owner), m_pChecker(std::move(checker)), m_strProductPage(productPage)
{
    if (!m_pChecker->m_bAutomatic) {
        m_pProgress = new CUpdateProgressDialog(owner, AppSettings().m_bAutoCheckUpdate != 0);
        m_pProgress->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_pProgress, &CUpdateProgressDialog::cancelRequested, this,
                [this]() { m_pChecker->m_nCancel.store(2, std::memory_order_relaxed); });
        m_pProgress->show();
    }
    // m_nResult is written before the message is posted, and OnMessage reads it only after the
    // join.
    m_worker = std::thread([this]() {
        m_nResult = m_pChecker->CheckForUpdate();
        PostMessage(this, WM_WORKER_DONE);
    });
}

CUpdateCheck::~CUpdateCheck()
{
    // Reached when the owner is destroyed mid-check: the fetch is asked to stop and is joined
    // before the checker is freed.
    if (m_worker.joinable()) {
        m_pChecker->m_nCancel.store(2, std::memory_order_relaxed);
        m_worker.join();
    }
    delete m_pProgress;
}

bool CUpdateCheck::event(QEvent* event)
{
    return HandleMessageEvent(event) || QObject::event(event);
}

int64_t CUpdateCheck::OnMessage(uint32_t message, WPARAM, LPARAM)
{
    // After the join the worker is no longer joinable, so a repeated message does nothing.
    if (message != WM_WORKER_DONE || !m_worker.joinable())
        return 0;
    m_worker.join();
    if (m_pProgress) {
        AppSettings().m_bAutoCheckUpdate = m_pProgress->AutoCheck()->isChecked() ? 1 : 0;
        m_pProgress->End();
    }
    // Both Cancel and the destructor set the value to 2, so a cancelled check shows nothing; the
    // progress dialog has still been closed above.
    if (m_pChecker->m_nCancel.load(std::memory_order_relaxed) == 0)
        ShowOutcome(m_nResult);
    deleteLater();
    return 0;
}

void CUpdateCheck::ShowOutcome(int result)
{
    const bool byHand = !m_pChecker->m_bAutomatic;
    // Below 0 is a failure, 0 means no newer version, and above 0 means a newer one; an automatic
    // check stays silent in the first two cases.
    if (result < 0) {
        if (byHand)
            ShowMessage(m_pOwner, QMessageBox::Warning,
                        QStringLiteral("Failed to get update information!\nPlease try again later."));
    } else if (result == 0) {
        if (byHand)
            ShowMessage(m_pOwner, QMessageBox::Information,
                        QStringLiteral("You are already using the newest version.\nPlease check again in future."));
    } else {
        // The dialog copies the checker's strings, and the URL is copied here, because this check
        // is deleted right after.
        auto* dialog = new CUpdateResultDialog(m_pOwner, *m_pChecker, m_strProductPage,
                                               AppSettings().m_bAutoCheckUpdate != 0);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        const QUrl download(QString::fromStdString(m_pChecker->m_strDownloadURL));
        QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, download]() {
            // The check box is taken only on Download; Cancel leaves the setting unchanged.
            AppSettings().m_bAutoCheckUpdate = dialog->AutoCheck()->isChecked() ? 1 : 0;
            if (!download.isEmpty())
                QDesktopServices::openUrl(download);
        });
        dialog->show();
    }
}

}  // namespace vorlix
