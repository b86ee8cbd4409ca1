// The base of every view of the play window: which file of which list is
// shown, the walk through that list (one item, the selected items, all
// items), Next and Previous, saving the shown file and the mouse wheel.
// A view per category (image, video/audio, Flash) derives from it; the play
// frame creates each on first need and keeps it.
#pragma once

#include <QWidget>
#include <cstdint>

#include "ui/framework/command_router.h"

namespace vorlix {

class CFileView;
class CFoundFile;
class CPlayFrame;

enum : int32_t { NAV_SINGLE = 0, NAV_SELECTED = 1, NAV_ALL = 2 };

class CPlayView : public QWidget, public ICommandTarget {
    Q_OBJECT
public:
    explicit CPlayView(CPlayFrame* frame);

    // The three ways in; each returns what ShowItem returns.
    virtual int OpenItem(CFileView* list, int index);
    virtual int PlaySelected(CFileView* list);
    virtual int PlayAll(CFileView* list);
    // 0 (nothing changes) for an index outside the list or an item without
    // record; otherwise the item becomes the shown file and OpenFile's
    // result is returned.
    virtual int ShowItem(int index);

    // Shows File(); non-zero when it is being shown.
    virtual int OpenFile() { return 0; }
    // Stops showing (the window goes back to the list or another view takes
    // over). 1.
    virtual int Close() { return 1; }
    // The shown file changed, before OpenFile.
    virtual void OnFileChanged() {}
    // Places the child windows in the view's rectangle.
    virtual void OnLayout() {}
    // The main window entered or left full screen.
    virtual void SetFullScreen(bool fullScreen) { (void)fullScreen; }

    int GetNextIndex() const;
    int GetPrevIndex() const;
    // After a played file ended by itself: the next item to play, or -1.
    int GetAutoNextIndex() const;

    CPlayFrame* Frame() const { return m_pFrame; }
    CFileView* List() const { return m_pList; }
    const CFoundFile* File() const { return m_pFile; }
    int Index() const { return m_nIndex; }
    int Mode() const { return m_nMode; }

    // Save This File, Next, Previous; a view overrides what it does itself.
    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& cmdUI) override;

    // Asks for a target and writes the shown file's clean body there.
    void SaveFile();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    CPlayFrame* m_pFrame;
    CFileView* m_pList = nullptr;
    int m_nMode = NAV_SINGLE;
    const CFoundFile* m_pFile = nullptr;
    int m_nIndex = -1;
};

}  // namespace vorlix
