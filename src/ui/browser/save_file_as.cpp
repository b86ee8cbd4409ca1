#include "ui/browser/save_file_as.h"

#include <QDialog>

#include "core/model/found_file.h"
#include "core/save/save_body.h"
#include "core/save/save_name.h"
#include "ui/controls/oc_file_dialog.h"

namespace vorlix {

bool SaveFileAs(QWidget* parent, const CFoundFile& file, const std::function<void(const QString&)>& report)
{
    // Never an empty or hidden name like ".swf".
    COCFileDialog dialog(false, QString(), QString::fromStdString(SaveFileName(file)),
                         QStringLiteral("All Files (*.*)|*.*||"), parent);
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    // The dialog asked before an existing file is replaced.
    const std::string target = dialog.GetPathName().toStdString();
    std::string error;
    if (SaveBody(file, target, true, nullptr, &error) == SAVE_OK)
        return true;
    report(QString::fromStdString("Could not save " + file.m_strPath + " to " + target + ":\n" + error));
    return false;
}

}  // namespace vorlix
