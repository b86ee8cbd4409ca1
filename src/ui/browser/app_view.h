// The application list: one tile per present application.
#pragma once

#include <QString>
#include <functional>

#include "ui/browser/tile_view.h"

namespace vorlix {

class CAppView : public CTileView {
    Q_OBJECT
public:
    CAppView(CFindFrame* frame, CFilterTreeNode* rootNode);

    void OnInitialUpdate() override;

    // Posts "Stop" to every application's scan list.
    void StopAll();
    // True while any application's scan list is busy.
    bool AnyScanning() const;
    // The Clear Cache dialog with that application checked, or all with none.
    void ClearCache(CFilterTreeNode* appNode);
    // "Custom Folder...": a folder of the user's joins the list (and the
    // settings), scanned like any cache; one already listed is selected.
    void AddCustomFolder();
    // Takes a custom folder out of the list and the settings.
    void RemoveCustomFolder(CFilterTreeNode* appNode);

    // The folder chooser of "Custom Folder..." (empty when cancelled);
    // replaceable for tests.
    std::function<QString()> m_chooseFolder;

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& cmdUI) override;
    void UpdateInformation() override;

    QPixmap TileImage(int index) const override;
    QString TileLabel(int index) const override;

protected:
    std::vector<int> ItemMenu() const override;
    std::vector<int> BackMenu() const override;
};

}  // namespace vorlix
