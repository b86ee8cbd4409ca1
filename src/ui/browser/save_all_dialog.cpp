/*
 * Saves the copied records on a worker thread while the dialog's event loop runs. exec starts the
 * worker, which calls SaveFilesIntoFolder with the shared cancel flag and a callback that stores
 * how many files are done. A 100 ms timer copies that count into the bar on the GUI thread. The
 * worker posts WM_WORKER_DONE when it returns; OnMessage joins it, stops the timer, shows the
 * final count and closes the dialog as Accepted or Rejected, depending on the cancel flag. Cancel
 * only sets the flag while the worker runs, and the destructor sets the closing state and waits.
 */
#include "ui/browser/save_all_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/browser/file_saver.h"

namespace vorlix {

namespace {
// The bar can trail the worker by up to this many milliseconds.
constexpr int PROGRESS_UPDATE_MS = 100;
}  // namespace

CSaveAllDialog::CSaveAllDialog(QWidget* parent, std::vector<std::unique_ptr<CFoundFile>> files, std::string folder,
                               bool replaceExisting, bool bySite)
    : QDialog(parent), m_files(std::move(files)), m_strFolder(std::move(folder)), m_bReplace(replaceExisting),
      m_bBySite(bySite)
{
    setWindowTitle(QStringLiteral("Save All"));
    m_pLabel = new QLabel(this);
    m_pLabel->setText(QStringLiteral("Saving %1 file(s) to %2").arg(m_files.size()).arg(QString::fromStdString(m_strFolder)));
    m_pLabel->setWordWrap(true);
    m_pBar = new QProgressBar(this);
    m_pBar->setRange(0, static_cast<int>(m_files.size()));
    m_pBar->setValue(0);
    m_pBar->setFormat(QStringLiteral("%v of %m"));
    m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pLabel);
    layout->addWidget(m_pBar);
    layout->addLayout(buttons);
    resize(420, sizeHint().height());
    connect(m_pCancel, &QPushButton::clicked, this, &CSaveAllDialog::reject);
    connect(&m_timer, &QTimer::timeout, this, &CSaveAllDialog::ShowProgress);
}

CSaveAllDialog::~CSaveAllDialog()
{
    if (m_pWorker) {
        m_nCancel.store(STOP_CLOSING, std::memory_order_relaxed);
        // The worker writes m_nSaved, m_failures and m_nDone, so it has to be joined in OnMessage
        // before these members are destroyed.
        WaitForMessage(WM_WORKER_DONE);
    }
}

int CSaveAllDialog::exec()
{
    // Only raw pointers go to the worker; m_files keeps ownership for the dialog's whole life,
    // which outlasts the worker because the destructor waits for it.
    std::vector<const CFoundFile*> files;
    for (const auto& file : m_files)
        files.push_back(file.get());
    m_pWorker = std::make_unique<std::thread>([this, files]() {
        // m_nSaved and m_failures are written here and read only after the join in OnMessage.
        m_nSaved = SaveFilesIntoFolder(files, m_strFolder, m_bReplace, nullptr, &m_failures, &m_nCancel,
                                       [this](size_t done) { m_nDone.store(done, std::memory_order_relaxed); },
                                       m_bBySite);
        // The worker posts rather than calls, so the join and the closing run on the GUI thread.
        PostMessage(this, WM_WORKER_DONE);
    });
    m_timer.start(PROGRESS_UPDATE_MS);
    return QDialog::exec();
}

void CSaveAllDialog::reject()
{
    // With no worker, before exec or after it ended, Cancel closes at once.
    if (!m_pWorker) {
        QDialog::reject();
        return;
    }
    m_nCancel.store(STOP_REQUESTED, std::memory_order_relaxed);
    m_pCancel->setEnabled(false);
    m_pLabel->setText(QStringLiteral("Stopping after the file being written..."));
}

void CSaveAllDialog::ShowProgress()
{
    m_pBar->setValue(static_cast<int>(m_nDone.load(std::memory_order_relaxed)));
}

bool CSaveAllDialog::event(QEvent* event)
{
    return HandleMessageEvent(event) || QDialog::event(event);
}

int64_t CSaveAllDialog::OnMessage(uint32_t message, WPARAM, LPARAM)
{
    // A done message that arrives after the worker was already reset is ignored.
    if (message != WM_WORKER_DONE || !m_pWorker)
        return 0;
    m_pWorker->join();
    m_pWorker.reset();
    m_timer.stop();
    // The final count is shown even when the timer never fired: three files saved within 100 ms
    // still read "3 of 3".
    ShowProgress();
    // Both STOP_REQUESTED from Cancel and STOP_CLOSING from the destructor end as Rejected.
    if (m_nCancel.load(std::memory_order_relaxed) != STOP_NONE)
        QDialog::reject();
    else
        accept();
    return 0;
}

}  // namespace vorlix
