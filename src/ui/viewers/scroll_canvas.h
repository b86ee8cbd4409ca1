// A window whose content may be larger than itself: scroll bars that follow
// the content and client sizes, line steps of a tenth of the client, and
// content that is centred in a direction where it is smaller than the window.
#pragma once

#include <QAbstractScrollArea>

namespace vorlix {

class CScrollCanvas : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CScrollCanvas(QWidget* parent = nullptr);

    // 0 x 0: nothing to scroll.
    void SetContentSize(int width, int height);
    QSize ContentSize() const { return {m_nContentWidth, m_nContentHeight}; }
    QSize ClientSize() const { return viewport()->size(); }
    QPoint ScrollPosition() const;

    void SetCentre(bool centre);
    bool IsCentre() const { return m_bCentre; }

    // One line step forward (down/right) or back, vertically or horizontally.
    void ScrollLine(Qt::Orientation direction, bool forward);

protected:
    // Where the content's top-left corner is in the window.
    QPoint ContentOrigin() const;
    // The client size changed (scroll bars already follow).
    virtual void OnClientResized() {}

    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateScrollBars();

    int m_nContentWidth = 0;
    int m_nContentHeight = 0;
    bool m_bCentre = true;
};

}  // namespace vorlix
