/*
 * Shows a looping progress bar for a check made by hand. Cancel does not close the dialog: reject
 * marks it cancelled, stops the bar, disables the button and emits cancelRequested once. End,
 * called when the worker has finished, closes the dialog with Rejected after a cancel and Accepted
 * otherwise.
 */
#include "app/update_progress_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/product.h"

namespace vorlix {

namespace {
constexpr int TIMER_STEP_MS = 100;
constexpr int STEP = 2;
}  // namespace

CUpdateProgressDialog::CUpdateProgressDialog(QWidget* parent, bool autoCheck) : QDialog(parent)
{
    setWindowTitle(QLatin1String(kAppName));
    m_pText = new QLabel(QStringLiteral("Checking for updates..."), this);
    m_pBar = new QProgressBar(this);
    m_pBar->setRange(0, 100);
    m_pBar->setValue(0);
    m_pBar->setTextVisible(false);
    m_pAutoCheck = new QCheckBox(QStringLiteral("Auto check for updates"), this);
    m_pAutoCheck->setChecked(autoCheck);
    m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(m_pCancel, &QPushButton::clicked, this, &CUpdateProgressDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_pAutoCheck);
    bottom->addStretch();
    bottom->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pText);
    layout->addWidget(m_pBar);
    layout->addLayout(bottom);
    resize(360, 110);  // 240x68 dialog units

    connect(&m_timer, &QTimer::timeout, this, &CUpdateProgressDialog::Step);
    m_timer.start(TIMER_STEP_MS);
}

void CUpdateProgressDialog::Step()
{
    // The bar adds 2 every 100 ms and wraps to 0 once past 100. From 0 it fills in 50 ticks, or 5
    // s, and the 51st tick, which would give 102, resets it.
    const int next = m_pBar->value() + STEP;
    m_pBar->setValue(next > 100 ? 0 : next);
}

void CUpdateProgressDialog::reject()
{
    // A second Escape or close-box click emits nothing more.
    if (m_bCancelled)
        return;
    m_bCancelled = true;
    m_timer.stop();
    m_pCancel->setEnabled(false);
    emit cancelRequested();
}

void CUpdateProgressDialog::End()
{
    m_timer.stop();
    done(m_bCancelled ? QDialog::Rejected : QDialog::Accepted);
}

}  // namespace vorlix
