/*
 * Builds the Export List dialog from an EXPORT_CHOICE, and Choice reads the user's answer back.
 * The format radio buttons come from kFormats, and each takes its ListFormat value as its
 * button-group id, so checkedId casts straight back to a format. The thumbnails box is enabled
 * only while HTML is checked, and Choice drops thumbnails for any other format.
 */
#include "ui/browser/export_list_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vorlix {

namespace {

// The order here is the order of the format buttons in the dialog.
const struct {
    ListFormat format;
    const char* text;
} kFormats[] = {
    {ListFormat::Csv, "CSV (comma-separated values, for spreadsheets)"},
    {ListFormat::Html, "HTML table (one page for a browser)"},
    {ListFormat::JsonLines, "JSON Lines (one object per line, for scripts)"},
};

}  // namespace

QString ListFormatExtension(ListFormat format)
{
    switch (format) {
    case ListFormat::Csv: return QStringLiteral("csv");
    case ListFormat::Html: return QStringLiteral("html");
    // JsonLines breaks out to the shared return, and so does any value that matches no case.
    case ListFormat::JsonLines: break;
    }
    return QStringLiteral("jsonl");
}

CExportListDlg::CExportListDlg(const EXPORT_CHOICE& choice, int selectedCount, int allCount, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Export List"));
    auto* items = new QGroupBox(QStringLiteral("Items"), this);
    m_pSelected = new QRadioButton(QStringLiteral("Selected items (%1)").arg(selectedCount), items);
    m_pAll = new QRadioButton(QStringLiteral("All items (%1)").arg(allCount), items);
    m_pSelected->setEnabled(selectedCount > 0);
    (choice.selectedOnly && selectedCount > 0 ? m_pSelected : m_pAll)->setChecked(true);
    auto* itemsLayout = new QVBoxLayout(items);
    itemsLayout->addWidget(m_pSelected);
    itemsLayout->addWidget(m_pAll);

    auto* formats = new QGroupBox(QStringLiteral("Format"), this);
    auto* formatsLayout = new QVBoxLayout(formats);
    m_pFormats = new QButtonGroup(this);
    for (const auto& format : kFormats) {
        auto* button = new QRadioButton(QString::fromLatin1(format.text), formats);
        m_pFormats->addButton(button, static_cast<int>(format.format));
        // Only the button that matches choice.format ends up checked, since a QButtonGroup is
        // exclusive by default.
        button->setChecked(format.format == choice.format);
        formatsLayout->addWidget(button);
    }
    m_pThumbnails = new QCheckBox(QStringLiteral("Embed thumbnails in the page"), formats);
    m_pThumbnails->setChecked(choice.thumbnails);
    formatsLayout->addWidget(m_pThumbnails);
    connect(m_pFormats, &QButtonGroup::idToggled, this, [this]() { UpdateThumbnailsBox(); });
    // The setChecked calls above ran before the signal was connected, so the box's enabled state
    // is set once here by hand.
    UpdateThumbnailsBox();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Export..."));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(items);
    layout->addWidget(formats);
    layout->addWidget(buttons);
}

QRadioButton* CExportListDlg::FormatButton(ListFormat format) const
{
    return static_cast<QRadioButton*>(m_pFormats->button(static_cast<int>(format)));
}

void CExportListDlg::UpdateThumbnailsBox()
{
    m_pThumbnails->setEnabled(m_pFormats->checkedId() == static_cast<int>(ListFormat::Html));
}

EXPORT_CHOICE CExportListDlg::Choice() const
{
    EXPORT_CHOICE choice;
    choice.format = static_cast<ListFormat>(m_pFormats->checkedId());
    // The box keeps its tick while disabled, so the tick counts only when HTML is the format.
    choice.thumbnails = choice.format == ListFormat::Html && m_pThumbnails->isChecked();
    choice.selectedOnly = m_pSelected->isChecked();
    return choice;
}

}  // namespace vorlix
