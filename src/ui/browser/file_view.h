// The file list of one category of one application: the owner of the found
// records of that category. For now it shows them as a plain list.
#pragma once

#include <memory>

#include "ui/browser/find_view.h"

namespace vorlix {

class CFoundFile;
class CScanView;

class CFileView : public CFindView {
    Q_OBJECT
public:
    CFileView(CFindFrame* frame, CFilterTreeNode* node);

    // The item takes the record; on the UI thread.
    void AddFile(std::unique_ptr<CFoundFile> file);
    const CFoundFile* File(int index) const;
    void RemoveAllItems();

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& cmdUI) override;

private:
    CScanView* ScanView() const;
};

}  // namespace vorlix
