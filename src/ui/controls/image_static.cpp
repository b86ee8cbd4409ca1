/*
 * Draws one pixmap from a stored list, centred, over an optional background fill. Every setter
 * calls update() so the next paint shows the change. An index outside the list draws only the
 * background.
 */
#include "ui/controls/image_static.h"

#include <QPainter>

namespace vorlix {

CImageStatic::CImageStatic(QWidget* parent) : QWidget(parent) {}

void CImageStatic::SetImageList(std::vector<QPixmap> images, int index)
{
    m_images = std::move(images);
    m_nImage = index;
    // The centring size comes from the first image only; an empty list keeps the previous size.
    if (!m_images.empty())
        m_sizeImage = m_images.front().size();
    update();
}

void CImageStatic::SetImage(int index)
{
    if (index == m_nImage)
        return;
    m_nImage = index;
    update();
}

void CImageStatic::SetBkColor(const QColor& colour)
{
    m_colorBackground = colour;
    update();
}

void CImageStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_colorBackground.isValid())
        painter.fillRect(rect(), m_colorBackground);
    if (m_nImage >= 0 && m_nImage < static_cast<int>(m_images.size()))
        painter.drawPixmap((width() - m_sizeImage.width()) / 2, (height() - m_sizeImage.height()) / 2,
                           m_images[m_nImage]);
}

}  // namespace vorlix
