// The open or save file dialog: DoModal gives 1 when a file was chosen, 2 when cancelled.
#pragma once

#include <QString>

class QWidget;

namespace vorlix {

class COCFileDialog {
public:
    // `filter` as "Text|*.txt|All files|*.*|"; pairs of description and patterns.
    COCFileDialog(bool open, const QString& defaultExtension, const QString& fileName, const QString& filter,
                  QWidget* owner);
    int DoModal();
    QString GetPathName() const { return m_strPath; }
    // The filter in the form of the platform's dialog ("Text (*.txt);;All files (*.*)").
    QString NameFilters() const;

private:
    bool m_bOpen;
    QString m_strDefaultExtension;
    QString m_strPath;
    QString m_strFilter;
    QWidget* m_pOwner;
};

}  // namespace vorlix
