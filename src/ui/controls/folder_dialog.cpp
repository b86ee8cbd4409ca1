/*
 * Wraps QFileDialog::getExistingDirectory with the constructed title, owner and start folder; the
 * chosen path is read through GetFolder after DoModal.
 */
#include "ui/controls/folder_dialog.h"

#include <QFileDialog>

namespace vorlix {

CFolderDialog::CFolderDialog(const QString& title, QWidget* owner) : m_pOwner(owner), m_strTitle(title) {}

int CFolderDialog::DoModal()
{
    m_strFolder.clear();
    m_strFolder = QFileDialog::getExistingDirectory(m_pOwner, m_strTitle, m_strStartFolder);
    return m_strFolder.isEmpty() ? 2 : 1;
}

}  // namespace vorlix
