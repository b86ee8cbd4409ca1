/*
 * Builds the About dialog's widgets once, in the constructor, and keeps pointers to the labels and
 * links for the header's accessors. The web link opens its own address. The e-mail link gets no
 * address, so its click is re-emitted as emailClicked for the owner to handle.
 */
#include "app/about_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialog_link.h"
#include "app/product.h"
#include "ui/common/app_resources.h"
#include "ui/controls/hyper_link.h"

namespace vorlix {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    const QString name = QLatin1String(kAppName);
    setWindowTitle(QStringLiteral("About ") + name);

    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap(QStringLiteral(":/ui/app_icon_48.png")));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // The title shows only the major version; the full version goes on the line below.
    m_pTitle = new QLabel(QStringLiteral("%1 %2").arg(name, QLatin1String(kMajorVersion)), this);
    m_pTitle->setFont(AppResources().m_fontLargeBold);
    m_pVersion = new QLabel(QStringLiteral("Version %1").arg(QLatin1String(kVersion)), this);
    m_pDescription = new QLabel(QStringLiteral("Find, play and save cached videos in your web browser cache."), this);
    m_pDescription->setWordWrap(true);
    m_pMaker = new QLabel(QStringLiteral("Made by %1.").arg(QLatin1String(kMaker)), this);

    const QFont& font = AppResources().m_fontRegular;
    m_pWebLink = MakeDialogLink(this, QLatin1String(kWebSite), QLatin1String(kWebSite), font);
    // An empty address leaves the click to the dialog, which forwards it through emailClicked.
    m_pEmailLink = MakeDialogLink(this, QLatin1String(kSupportEmail), QString(), font);
    connect(m_pEmailLink, &CHyperLink::linkClicked, this, &CAboutDlg::emailClicked);

    auto* links = new QGridLayout;
    links->addWidget(new QLabel(QStringLiteral("Web Site:"), this), 0, 0);
    links->addWidget(m_pWebLink, 0, 1, Qt::AlignLeft);
    links->addWidget(new QLabel(QStringLiteral("Email:"), this), 1, 0);
    links->addWidget(m_pEmailLink, 1, 1, Qt::AlignLeft);
    // Only the link column stretches, so the captions keep their width.
    links->setColumnStretch(1, 1);

    auto* text = new QVBoxLayout;
    text->addWidget(m_pTitle);
    text->addWidget(m_pVersion);
    text->addSpacing(8);
    text->addWidget(m_pDescription);
    text->addWidget(m_pMaker);
    text->addSpacing(8);
    text->addLayout(links);
    text->addStretch();

    auto* body = new QHBoxLayout;
    body->addWidget(icon);
    body->addSpacing(12);
    // Stretch factor 1 gives the text column all the spare width beside the icon.
    body->addLayout(text, 1);

    // OK is the only button; it accepts, so exec returns Accepted.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
    resize(375, 245);  // 250x150 dialog units
}

}  // namespace vorlix
