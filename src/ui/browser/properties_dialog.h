// "Properties": the details of one found file as rows of names and values,
// with the full path above them.
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

class QLineEdit;
class QTreeWidget;

namespace vorlix {

class CFoundFile;

struct PROPERTY_ROW {
    QString name;
    QString value;  // empty when not available; the row is still shown
};

// The rows in order: name, size, format, the picture size of an image, the
// details and streams of a video or audio file once they were read; for a
// body inside a cache entry also its URL, content type, the bytes the cache
// stored and whether they make the whole body.
std::vector<PROPERTY_ROW> PropertyRows(const CFoundFile& file);

class CPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    // The record is not owned and must outlive the dialog.
    CPropertiesDlg(const CFoundFile* file, QWidget* parent);

    int DoModal() { return exec(); }
    void Fill();

    QTreeWidget* List() const { return m_pList; }
    QLineEdit* PathEdit() const { return m_pPath; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const CFoundFile* m_pFile;
    QLineEdit* m_pPath;
    QTreeWidget* m_pList;
};

}  // namespace vorlix
