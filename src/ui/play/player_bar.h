// The media player's control bar: twelve windowless items on a tiled
// background (Go Back, Save, Previous, Next, Play/Pause, Stop, the seek bar,
// the time display, Mute, the volume bar, Zoom, Full screen), their
// tooltips, their enable states from the view's commands, and the menus of
// its four regions.
#pragma once

#include <QTimer>
#include <QWidget>
#include <array>

#include "ui/controls/bar_items.h"

namespace vorlix {

class CMediaView;
class CTimeLabel;

class CPlayerBar : public QWidget, public CBarOwner {
    Q_OBJECT
public:
    static constexpr int HEIGHT = 32;
    enum ITEM { GO_BACK, SAVE, PREVIOUS, NEXT, PLAY, STOP, SEEK, TIME, MUTE, VOLUME, ZOOM, FULL_SCREEN, ITEM_COUNT };

    explicit CPlayerBar(CMediaView* view);

    // The items' rectangles in a bar of this client rectangle, with a time
    // display `timeWidth` wide.
    static std::array<QRect, ITEM_COUNT> Layout(const QRect& client, int timeWidth);
    void RecalcLayout();

    CBarItem* Item(ITEM item) const { return m_items.At(item); }
    CBarSlider* SeekBar() const;
    CBarSlider* VolumeBar() const;
    CTimeLabel* TimeLabel() const;
    // The Play/Pause face and the time and seek bar for a player state.
    void ShowState(int state);
    void RefreshMuteIcon();
    void SetFullScreen(bool fullScreen);
    // The enable states of the items from the view's commands.
    void UpdateItems();
    // The tooltip text of an item at a point ("" none).
    QString TipAt(QPoint point) const;

    QWidget* OwnerWidget() override { return this; }
    void OnItemCommand(int command) override;
    void OnSliderChanged(CBarSlider* slider, int position) override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CMediaView* m_pView;
    CBarItemList m_items;
    QTimer m_updateTimer;
};

}  // namespace vorlix
