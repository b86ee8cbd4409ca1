// The play window: the second page of the main window. It shows one found
// file at a time in the view of the file's category, with the hint band on
// top while "ShowTips" counts, and the keys and double-click that go back
// to the file list.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "ui/framework/command_router.h"

namespace vorlix {

class CFileView;
class CPlayView;

// Makes the view of a category (1 image, 2 video, 3 audio, 4 Flash) as a
// child of the frame; null when there is none.
using PlayViewFactory = std::function<CPlayView*(int category, class CPlayFrame* frame)>;

class CPlayFrame : public QWidget, public ICommandTarget {
    Q_OBJECT
public:
    static constexpr int HINT_BAND_HEIGHT = 20;
    // A double-click on this many pixels at the bottom (the player's control
    // bar) does not go back.
    static constexpr int BAR_HEIGHT = 32;

    CPlayFrame(QWidget* parent, PlayViewFactory factory);
    ~CPlayFrame() override;

    // Shows the view of the category, creating it first: 0, -1 for an
    // unknown category, and leaves ActiveView null when it cannot be made.
    int ShowViewFor(int category);
    // The view's same-named call on the list's category: its result, or 0
    // when there is no view.
    int OpenItem(CFileView* list, int index);
    int PlaySelected(CFileView* list);
    int PlayAll(CFileView* list);

    // Every view stops showing.
    void StopAll();
    // StopAll, then the file list comes back when this page is shown.
    void GoBack();

    CPlayView* ActiveView() const { return m_pActiveView; }
    // The view of a category when it was made, else null.
    CPlayView* ViewOf(int category) const;
    CCommandRouter* Router() { return &m_router; }
    // Commands nobody on the frame's route handles go to these, in order.
    void SetOuterTargets(std::vector<ICommandTarget*> targets) { m_outerTargets = std::move(targets); }
    // The rectangle views fill: the page below the hint band (the whole
    // page in full screen).
    QRect ViewRect() const;
    // The main window entered or left full screen: the hint band goes or
    // comes back, the views hear of it.
    void SetFullScreen(bool fullScreen);

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& cmdUI) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RecalcLayout();
    bool IsOwnEvent(QObject* watched) const;
    // A double-click back: one fewer showing of the hint band.
    void CountDownTips();

    PlayViewFactory m_factory;
    CCommandRouter m_router;
    std::vector<ICommandTarget*> m_outerTargets;
    CPlayView* m_views[3] = {nullptr, nullptr, nullptr};  // image, video and audio, Flash
    CPlayView* m_pActiveView = nullptr;
    bool m_bFullScreen = false;
};

}  // namespace vorlix
