// Save of one found file: the Save naming rules propose the name, the dialog
// asks before an existing file is replaced, and the clean body is written.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vorlix {

class CFoundFile;

// False when nothing was written: cancelled, or a failure handed to `report`
// with what and why.
bool SaveFileAs(QWidget* parent, const CFoundFile& file, const std::function<void(const QString&)>& report);

}  // namespace vorlix
