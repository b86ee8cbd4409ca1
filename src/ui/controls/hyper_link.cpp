/*
 * A text button that, when clicked, opens its URL with the desktop's default handler, or emits
 * linkClicked when no URL is set. Entering and leaving set a hover flag and repaint only when that
 * flag changes. Painting fills the background unless transparent, draws the text elided on one
 * line with TextFont and TextColor, and adds the style's focus frame when the widget has focus.
 */
#include "ui/controls/hyper_link.h"

#include <QDesktopServices>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QUrl>
#include <cmath>

namespace vorlix {

CHyperLink::CHyperLink(QWidget* parent) : QAbstractButton(parent)
{
    m_colorBackground = palette().color(QPalette::Base);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &CHyperLink::OnClicked);
}

void CHyperLink::SetURL(const QString& url, const QString& text)
{
    m_strURL = url;
    // An empty text keeps the current caption, so only the URL changes.
    if (!text.isEmpty())
        setText(text);
    update();
}

void CHyperLink::SizeToText()
{
    // Rounded up: a width rounded down makes the painted text end in an ellipsis.
    resize(static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))) + 2, height());
}

void CHyperLink::OnClicked()
{
    if (m_strURL.isEmpty())
        emit linkClicked();
    else
        QDesktopServices::openUrl(QUrl(m_strURL));
}

void CHyperLink::enterEvent(QEnterEvent*)
{
    if (!m_bHover) {
        m_bHover = true;
        update();
    }
}

void CHyperLink::leaveEvent(QEvent*)
{
    if (m_bHover) {
        m_bHover = false;
        update();
    }
}

void CHyperLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_bTransparent)
        painter.fillRect(rect(), m_colorBackground);
    if (!text().isEmpty()) {
        // Inset by one pixel on each side, which the 2 pixels added in SizeToText account for.
        const QRect area = rect().adjusted(1, 0, -1, 0);
        painter.setFont(TextFont());
        painter.setPen(TextColor());
        painter.drawText(area, m_alignment | Qt::AlignVCenter | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

}  // namespace vorlix
