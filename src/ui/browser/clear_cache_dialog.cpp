/*
 * Shows the applications whose caches may be cleared as a checklist and, on Clear, clears the
 * checked ones on a worker thread while a spinner turns. OnClear starts the worker. RunWorker
 * reads each checked row through SendToThread, calls ClearCaches with the shared stop flag,
 * collects failures and posts WM_WORKER_DONE. OnMessage joins the worker, reports any failures and
 * closes the dialog, accepting it only when no stop was asked for. While the worker runs, reject
 * and the destructor set the stop flag instead of closing at once.
 */
#include "ui/browser/clear_cache_dialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/sources/cache_app.h"
#include "ui/browser/app_view.h"
#include "ui/browser/failure_text.h"
#include "ui/browser/filter_tree_node.h"
#include "ui/controls/image_static.h"

namespace vorlix {

namespace {
constexpr int ANIMATION_FRAMES = 13;
constexpr int TIMER_ANIMATION_MS = 200;
}  // namespace

CClearCacheDialog::CClearCacheDialog(CAppView* appList, CFilterTreeNode* preselected)
    : QDialog(appList), m_pAppList(appList)
{
    setWindowTitle(QStringLiteral("Clear Cache"));
    m_pList = new QListWidget(this);
    m_pList->setIconSize(QSize(16, 16));
    m_pClear = new QPushButton(QStringLiteral("Clear"), this);
    m_pClear->setDefault(true);
    m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_pAnimation = new CImageStatic(this);
    m_pAnimation->setFixedSize(16, 16);
    std::vector<QPixmap> frames;
    // Frame names are zero-padded to two digits, so frame 3 loads ":/ui/spinner_03.png".
    for (int i = 0; i < ANIMATION_FRAMES; ++i)
        frames.emplace_back(QStringLiteral(":/ui/spinner_%1.png").arg(i, 2, 10, QLatin1Char('0')));
    m_pAnimation->SetImageList(std::move(frames), -1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pAnimation);
    buttons->addStretch();
    buttons->addWidget(m_pClear);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList);
    layout->addLayout(buttons);
    resize(375, 245);  // 250x150 dialog units

    // Rows follow the tile order of the application list. Nodes that are not applications, and
    // applications flagged APP_NO_CLEAR, get no row.
    for (int i = 0; i < appList->count(); ++i) {
        CFilterTreeNode* node = appList->ItemNode(i);
        if (!node || node->m_nKind != NODE_APPLICATION || (node->m_pApp->m_dwFlags & APP_NO_CLEAR))
            continue;
        auto* item = new QListWidgetItem(QIcon(node->m_iconSmall), node->m_strName, m_pList);
        // The row keeps its node pointer so that RunWorker can reach the application straight from
        // the row.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(node)));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A folder shared with running programs is cleared only when asked for.
        const bool ticked = preselected ? node == preselected : !(node->m_pApp->m_dwFlags & APP_SHARED_FOLDER);
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        // The current item becomes the first ticked row.
        if (ticked && !m_pList->currentItem())
            m_pList->setCurrentItem(item);
    }
    // The keyboard starts on the first ticked application.
    m_pList->setFocus();
    m_reportFailures = [this](const QString& text) {
        QMessageBox::warning(this, QStringLiteral("Clear Cache"), text);
    };
    connect(m_pClear, &QPushButton::clicked, this, &CClearCacheDialog::OnClear);
    connect(m_pCancel, &QPushButton::clicked, this, &CClearCacheDialog::reject);
    // Each tick moves one frame on and wraps to 0 after the last of the ANIMATION_FRAMES frames.
    connect(&m_timer, &QTimer::timeout, this,
            [this]() { m_pAnimation->SetImage((m_pAnimation->Image() + 1) % ANIMATION_FRAMES); });
}

CClearCacheDialog::~CClearCacheDialog()
{
    // A running worker uses this dialog, so the stop is marked as a closing one and the destructor
    // waits for the done message before the members go away.
    if (m_pWorker) {
        m_nCancel.store(STOP_CLOSING, std::memory_order_relaxed);
        WaitForMessage(WM_WORKER_DONE);
    }
}

void CClearCacheDialog::OnClear()
{
    // A second click while clearing does nothing.
    if (m_pWorker)
        return;
    m_pWorker = std::make_unique<std::thread>([this]() { RunWorker(); });
    m_pClear->setText(QStringLiteral("Clearing"));
    m_pList->setEnabled(false);
    m_pClear->setEnabled(false);
    m_pCancel->setFocus();
    m_pAnimation->SetImage(0);
    m_timer.start(TIMER_ANIMATION_MS);
}

void CClearCacheDialog::RunWorker()
{
    int count = 0;
    SendToThread(this, [&]() { count = m_pList->count(); });
    // The stop flag is checked before each application. ClearCaches also gets the flag, so it can
    // stop partway through one.
    for (int i = 0; i < count && m_nCancel.load(std::memory_order_relaxed) == 0; ++i) {
        // The list is read on its own thread; the dialog waits in its modal loop.
        CCacheApp* app = nullptr;
        SendToThread(this, [&]() {
            const QListWidgetItem* item = m_pList->item(i);
            if (item->checkState() == Qt::Checked)
                app = static_cast<CFilterTreeNode*>(item->data(Qt::UserRole).value<void*>())->m_pApp;
        });
        if (app)
            app->ClearCaches(&m_nCancel, [this](const std::string& path, const std::string& reason) {
                m_failures.push_back(path + " (" + reason + ")");
            });
    }
    // Posted whether the loop ran out or was stopped; OnMessage finishes the job on the dialog's
    // thread.
    PostMessage(this, WM_WORKER_DONE, 0);
}

void CClearCacheDialog::reject()
{
    if (!m_pWorker) {
        QDialog::reject();
        return;
    }
    // While clearing, Cancel (and Escape, which QDialog routes to reject) only asks the worker to
    // stop. The dialog stays open until OnMessage closes it.
    m_nCancel.store(STOP_REQUESTED, std::memory_order_relaxed);
    m_timer.stop();
}

bool CClearCacheDialog::event(QEvent* event)
{
    return HandleMessageEvent(event) || QDialog::event(event);
}

int64_t CClearCacheDialog::OnMessage(uint32_t message, WPARAM, LPARAM)
{
    // Ignores other messages, and a done message that arrives when there is no worker.
    if (message != WM_WORKER_DONE || !m_pWorker)
        return 0;
    // Joining before m_failures is read ensures the worker has stopped writing to it. The reset
    // makes IsClearing false.
    m_pWorker->join();
    m_pWorker.reset();
    m_timer.stop();
    const int32_t cancel = m_nCancel.load(std::memory_order_relaxed);
    // What stayed before a Cancel stayed all the same; only a closing window asks nothing.
    if (!m_failures.empty() && cancel != STOP_CLOSING)
        m_reportFailures(QString::fromStdString(
            FailureText("Could not delete " + std::to_string(m_failures.size()) + " entries:", m_failures)));
    // Any stop, whether requested or closing, ends with reject; a run that went through ends with
    // accept.
    if (cancel != STOP_NONE)
        QDialog::reject();
    else
        accept();
    return 0;
}

}  // namespace vorlix
