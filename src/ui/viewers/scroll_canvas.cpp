/*
 * Gives a QAbstractScrollArea subclass a content size in pixels and lets subclasses paint it
 * themselves. SetContentSize and resizes rebuild the scroll bars from the content and viewport
 * sizes. ContentOrigin turns the scroll position, plus centring when enabled, into the place where
 * content is drawn. OnClientResized lets a subclass react to a new size after the bars are
 * updated.
 */
#include "ui/viewers/scroll_canvas.h"

#include <QScrollBar>
#include <algorithm>

namespace vorlix {

CScrollCanvas::CScrollCanvas(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // With no content yet, both ranges start at 0, so no bar is needed.
    UpdateScrollBars();
}

void CScrollCanvas::SetContentSize(int width, int height)
{
    m_nContentWidth = std::max(width, 0);
    m_nContentHeight = std::max(height, 0);
    UpdateScrollBars();
    viewport()->update();
}

QPoint CScrollCanvas::ScrollPosition() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CScrollCanvas::SetCentre(bool centre)
{
    m_bCentre = centre;
    viewport()->update();
}

void CScrollCanvas::ScrollLine(Qt::Orientation direction, bool forward)
{
    QScrollBar* bar = direction == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
    bar->triggerAction(forward ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
}

QPoint CScrollCanvas::ContentOrigin() const
{
    const QSize client = ClientSize();
    // Example: content 500 wide in an 800 client with centring gives x = 150; wider content starts
    // at minus the scroll offset.
    QPoint origin = -ScrollPosition();
    if (m_bCentre && m_nContentWidth < client.width())
        origin.setX((client.width() - m_nContentWidth) / 2);
    if (m_bCentre && m_nContentHeight < client.height())
        origin.setY((client.height() - m_nContentHeight) / 2);
    return origin;
}

void CScrollCanvas::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    // A zero-sized window is not reported, so subclasses never lay out for an empty client.
    if (width() > 0 && height() > 0)
        OnClientResized();
}

void CScrollCanvas::scrollContentsBy(int, int)
{
    // Nothing is moved: paint code reads ScrollPosition, so a full repaint is enough.
    viewport()->update();
}

void CScrollCanvas::UpdateScrollBars()
{
    // The visible part may be scrolled up to the content's last page.
    const QSize client = ClientSize();
    const std::pair<QScrollBar*, std::pair<int, int>> bars[] = {
        {horizontalScrollBar(), {m_nContentWidth, client.width()}},
        {verticalScrollBar(), {m_nContentHeight, client.height()}},
    };
    for (const auto& [bar, sizes] : bars) {
        const auto [content, page] = sizes;
        // Content 1000 high in a 400-pixel client gives range 0 to 600, page step 400 and line
        // step 40. Content that fits gives range 0, so nothing scrolls.
        bar->setRange(0, std::max(content - page, 0));
        bar->setPageStep(std::max(page, 1));
        bar->setSingleStep(std::max(page / 10, 1));
    }
}

}  // namespace vorlix
