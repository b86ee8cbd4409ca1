/*
 * Wraps QFileDialog for opening or saving and translates a pipe-separated filter string into Qt
 * name filters. The stored path is replaced by the chosen file only when the dialog is accepted
 * with a selection.
 */
#include "ui/controls/oc_file_dialog.h"

#include <QFileDialog>

namespace vorlix {

COCFileDialog::COCFileDialog(bool open, const QString& defaultExtension, const QString& fileName,
                             const QString& filter, QWidget* owner)
    : m_bOpen(open), m_strDefaultExtension(defaultExtension), m_strPath(fileName), m_strFilter(filter),
      m_pOwner(owner)
{
}

QString COCFileDialog::NameFilters() const
{
    const QStringList parts = m_strFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Walks description and pattern pairs; an unpaired trailing part, such as the empty one after
    // a final '|', is dropped. Example: "Text|*.txt|All files (*.*)|*.*|" gives "Text (*.txt);;All
    // files (*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // A pair with an empty description is skipped entirely, patterns included.
        if (parts[i].isEmpty())
            continue;
        // A description that shows its patterns already ("All Files (*.*)")
        // gets them once; "*.*" would hide every name without a dot here.
        QString description = parts[i];
        if (description.endsWith(QLatin1Char(')')) && description.contains(QLatin1String(" (")))
            description.truncate(description.lastIndexOf(QLatin1String(" (")));
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

int COCFileDialog::DoModal()
{
    QFileDialog dialog(m_pOwner, QString(), m_strPath, NameFilters());
    dialog.setAcceptMode(m_bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(m_bOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(m_strDefaultExtension);
    if (!m_strPath.isEmpty())
        dialog.selectFile(m_strPath);
    // Rejecting the dialog, or accepting it with nothing selected, returns 2 and leaves the stored
    // path unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return 2;
    m_strPath = dialog.selectedFiles().first();
    return 1;
}

}  // namespace vorlix
