// "Export List": which items (the selected ones or all), the document's
// format, and whether an HTML table shows the thumbnails.
#pragma once

#include <QDialog>
#include <QString>

#include "core/export/list_export.h"

class QButtonGroup;
class QCheckBox;
class QRadioButton;

namespace vorlix {

struct EXPORT_CHOICE {
    ListFormat format = ListFormat::Csv;
    bool thumbnails = false;
    bool selectedOnly = false;
};

// "csv", "html" or "jsonl".
QString ListFormatExtension(ListFormat format);

class CExportListDlg : public QDialog {
    Q_OBJECT
public:
    // Starts from `choice`; "Selected items" only when some are selected.
    CExportListDlg(const EXPORT_CHOICE& choice, int selectedCount, int allCount, QWidget* parent);

    EXPORT_CHOICE Choice() const;

    QRadioButton* FormatButton(ListFormat format) const;
    QRadioButton* SelectedButton() const { return m_pSelected; }
    QCheckBox* ThumbnailsBox() const { return m_pThumbnails; }

private:
    void UpdateThumbnailsBox();

    QRadioButton* m_pSelected;
    QRadioButton* m_pAll;
    QButtonGroup* m_pFormats;
    QCheckBox* m_pThumbnails;
};

}  // namespace vorlix
