// Export List: the list's rows written as one CSV, HTML or JSON Lines file.
#include <QFileInfo>
#include <cstring>

#include "core/export/list_export.h"
#include "platform/whole_file.h"
#include "ui/browser/file_view.h"
#include "ui/common/app_settings.h"

namespace vorlix {

QString SaveStartFolder(int32_t category);

void CFileView::ExportList(const std::vector<int>& selected)
{
    EXPORT_CHOICE choice = m_lastExport;
    choice.selectedOnly = !selected.empty();
    if (!m_chooseExport(choice, static_cast<int>(selected.size())))
        return;
    m_lastExport = choice;
    const std::vector<int> rows = choice.selectedOnly && !selected.empty() ? selected : AllRows();
    const QString chosen = m_chooseSaveTarget(SaveStartFolder(Category()) + QStringLiteral("/Media list.") +
                                              ListFormatExtension(choice.format));
    if (chosen.isEmpty())
        return;
    AppSettings().m_strLastFolder = QFileInfo(chosen).absolutePath();
    std::vector<const CFoundFile*> files;
    for (int row : rows)
        files.push_back(File(row));
    // The dialog asked before an existing file is replaced; the file appears
    // whole or not at all.
    const std::string target = chosen.toStdString();
    if (const int failure = WriteWholeFile(target, CListWriter(choice.format, choice.thumbnails).Document(files), true))
        m_reportFailures(QStringLiteral("Export List"),
                         QString::fromStdString("Could not write " + target + ":\n" + std::strerror(failure)));
}

}  // namespace vorlix
