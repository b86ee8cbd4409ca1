// The folder chooser: DoModal gives 1 with a chosen folder, 2 otherwise.
#pragma once

#include <QString>

class QWidget;

namespace vorlix {

class CFolderDialog {
public:
    CFolderDialog(const QString& title, QWidget* owner);
    void SetStartFolder(const QString& path) { m_strStartFolder = path; }
    int DoModal();
    QString GetFolder() const { return m_strFolder; }

private:
    QString m_strStartFolder;
    QWidget* m_pOwner;
    QString m_strTitle;
    QString m_strFolder;
};

}  // namespace vorlix
