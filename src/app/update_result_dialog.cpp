/*
 * Builds the dialog shown when a check finds a newer version, using the checker's product name,
 * feed version, current version and description. Every value is copied into the widgets here, so
 * the dialog does not depend on the checker afterwards. The dialog only lays itself out; the
 * caller connects accepted to the download and reads the check box through AutoCheck.
 */
#include "app/update_result_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialog_link.h"
#include "app/product.h"
#include "net/update_checker.h"
#include "ui/common/app_resources.h"
#include "ui/controls/hyper_link.h"

namespace vorlix {

CUpdateResultDialog::CUpdateResultDialog(QWidget* parent, const CUpdateChecker& checker, const QString& productPage,
                                         bool autoCheck)
    : QDialog(parent)
{
    setWindowTitle(QLatin1String(kAppName));
    m_pHeadline = new QLabel(
        QStringLiteral("A newer version of %1 is available:").arg(QString::fromStdString(checker.m_strProductName)),
        this);
    const QFont& bold = AppResources().m_fontBold;
    // The feed version shows as a bold link to the product page, and Learn more below is a link to
    // the same page in the regular font.
    m_pVersionLink = MakeDialogLink(this, QString::fromStdString(checker.m_strFeedVersion), productPage, bold);
    m_pYourVersion = new QLabel(
        QStringLiteral("Your version is %1.").arg(QString::fromStdString(checker.m_strCurrentVersion)), this);
    m_pDescription = new QPlainTextEdit(QString::fromStdString(checker.m_strDescription), this);
    m_pDescription->setReadOnly(true);
    m_pDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pAutoCheck = new QCheckBox(QStringLiteral("Auto check for updates"), this);
    m_pAutoCheck->setChecked(autoCheck);
    m_pLearnMore = MakeDialogLink(this, QStringLiteral("Learn more about the new version"), productPage,
                            AppResources().m_fontRegular);

    m_pDownload = new QPushButton(QStringLiteral("Download New Version"), this);
    // Download carries AcceptRole and is the default button, so Enter or a click accepts; Cancel
    // rejects.
    m_pDownload->setDefault(true);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_pDownload, QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* headline = new QHBoxLayout;
    headline->addWidget(m_pHeadline);
    headline->addWidget(m_pVersionLink);
    headline->addStretch();
    auto* options = new QHBoxLayout;
    options->addWidget(m_pAutoCheck);
    options->addStretch();
    options->addWidget(m_pLearnMore);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(headline);
    layout->addWidget(m_pYourVersion);
    // Stretch factor 1 gives the description all the extra height when the dialog grows.
    layout->addWidget(m_pDescription, 1);
    layout->addLayout(options);
    layout->addWidget(buttons);
    resize(450, 260);  // 300x159 dialog units
}

}  // namespace vorlix
