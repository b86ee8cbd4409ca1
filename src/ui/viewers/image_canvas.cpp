/*
 * Keeps a picture and draws it scaled in a scrolling window, either at a zoom percentage or fitted
 * to the window. SetImage, SetZoom and SetFit decide the displayed width and height. ApplyZoom
 * passes that size to the scroll canvas as its content, so scroll bars appear, while ApplyFit
 * keeps the content at 0 x 0 and ImageOrigin centres the picture itself. paintEvent fills the
 * background, then draws the message while no picture is loaded, or the picture at ImageOrigin in
 * the displayed size. A resize refits through OnClientResized.
 */
#include "ui/viewers/image_canvas.h"

#include <QPainter>
#include <algorithm>

namespace vorlix {

namespace {

// At or below this displayed width or height, zooming out is refused, so a picture cannot shrink
// out of sight.
constexpr int kSmallestShrinkable = 8;

// Truncated, as the zoom steps promise (75 % of 333 is 249), but never 0.
int Scaled(int size, int64_t percent)
{
    // The product is taken in 64 bits, so a large picture at 1000 % cannot overflow before the
    // division; a 1-pixel side at 5 % gives 0, raised to 1.
    return static_cast<int>(std::max<int64_t>(size * percent / 100, 1));
}

}  // namespace

CImageCanvas::CImageCanvas(QWidget* parent) : CScrollCanvas(parent) {}

void CImageCanvas::SetImage(const QImage& image)
{
    m_image = image;
    m_strMessage.clear();
    // The size is reset before the mode is applied again, so a null image leaves nothing to scroll
    // and nothing to draw but the message.
    m_nDisplayedWidth = m_nDisplayedHeight = 0;
    SetContentSize(0, 0);
    if (m_image.isNull())
        return;
    // The current mode carries over to the new picture: the same zoom, or a fresh fit.
    if (m_bFit)
        SetFit(true);
    else
        SetZoom(m_nZoom);
}

void CImageCanvas::SetMessage(const QString& message)
{
    m_strMessage = message;
    viewport()->update();
}

void CImageCanvas::SetFrame(const QImage& frame)
{
    m_image = frame;
    viewport()->update();
}

bool CImageCanvas::SetZoom(int percent)
{
    m_bFit = false;
    if (percent <= 0)
        return false;
    // Only zooming out is refused; zooming in, or to the same percentage, goes through. With no
    // picture loaded, the percentage is kept for the next one.
    if (IsLoaded() && percent < m_nZoom &&
        (m_nDisplayedWidth <= kSmallestShrinkable || m_nDisplayedHeight <= kSmallestShrinkable))
        return false;
    m_nZoom = percent;
    SetCentre(true);
    ApplyZoom();
    return true;
}

void CImageCanvas::SetFit(bool fit)
{
    m_bFit = fit;
    if (!fit) {
        SetCentre(true);
        // Leaving fit returns to 100 %, not to the zoom used before fit.
        SetZoom(100);
        return;
    }
    // In fit mode ImageOrigin does the centring, so the scroll canvas's own centring is turned
    // off.
    SetCentre(false);
    ApplyFit();
}

void CImageCanvas::ApplyZoom()
{
    if (!IsLoaded())
        return;
    m_nDisplayedWidth = Scaled(m_image.width(), m_nZoom);
    m_nDisplayedHeight = Scaled(m_image.height(), m_nZoom);
    SetContentSize(m_nDisplayedWidth, m_nDisplayedHeight);
}

void CImageCanvas::ApplyFit()
{
    if (!IsLoaded())
        return;
    // No scroll bars first, so the whole window is the client.
    SetContentSize(0, 0);
    const QSize client = ClientSize();
    // The smaller ratio decides, so the whole picture fits, and a small picture is enlarged: 1600
    // x 800 in an 800 x 600 client gives rx 0.5 and ry 0.75, so it is shown at 800 x 400.
    const double rx = double(client.width()) / m_image.width();
    const double ry = double(client.height()) / m_image.height();
    if (rx >= ry) {
        m_nDisplayedHeight = client.height();
        m_nDisplayedWidth = std::max(static_cast<int>(m_image.width() * ry), 1);
    } else {
        m_nDisplayedWidth = client.width();
        m_nDisplayedHeight = std::max(static_cast<int>(m_image.height() * rx), 1);
    }
    viewport()->update();
}

QPoint CImageCanvas::ImageOrigin() const
{
    if (IsCentre())
        return ContentOrigin();
    const QSize client = ClientSize();
    // Fit mode: half the spare room on each side. The content is 0 x 0 here, so there is no scroll
    // offset to add.
    return {(client.width() - m_nDisplayedWidth) / 2, (client.height() - m_nDisplayedHeight) / 2};
}

void CImageCanvas::SetBackground(int mode)
{
    m_nBackground = std::clamp(mode, int(BACKGROUND_WHITE), int(BACKGROUND_HATCH));
    viewport()->update();
}

void CImageCanvas::OnClientResized()
{
    if (m_bFit)
        ApplyFit();
}

void CImageCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QRect client(QPoint(0, 0), ClientSize());
    painter.fillRect(client, m_nBackground == BACKGROUND_BLACK ? Qt::black : Qt::white);
    if (m_nBackground == BACKGROUND_HATCH) {
        // The pattern scrolls with the picture.
        const QPoint scroll = ScrollPosition();
        // Only the offset within one 8-pixel step matters, so the remainder is enough to keep the
        // pattern moving with the scroll position.
        painter.setBrushOrigin(-(scroll.x() % 8), -(scroll.y() % 8));
        painter.fillRect(client, m_brushHatch);
    }
    if (!IsLoaded()) {
        painter.setPen(m_nBackground == BACKGROUND_BLACK ? Qt::lightGray : Qt::darkGray);
        painter.drawText(client, Qt::AlignCenter | Qt::TextWordWrap, m_strMessage);
        return;
    }
    const QRect target(ImageOrigin(), QSize(m_nDisplayedWidth, m_nDisplayedHeight));
    // Smooth when shrinking; enlarged pixels stay sharp squares.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_nDisplayedWidth < m_image.width());
    painter.drawImage(target, m_image);
}


}  // namespace vorlix
