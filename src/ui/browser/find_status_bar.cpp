/*
 * Draws a status strip with a stretching message pane on the left and three fixed panes on the
 * right, each followed by a separator image except the last. Text changes repaint only when the
 * text differs, and FitPane only ever widens a fixed pane. TextRect lays the panes out from the
 * right edge, less a scroll bar's width, and paintEvent tiles the strip background before drawing
 * separators and elided texts.
 */
#include "ui/browser/find_status_bar.h"

#include <QPainter>
#include <QStyle>

#include "ui/common/app_resources.h"

namespace vorlix {

namespace {
constexpr int STRIP_ROW = 64;
constexpr int TEXT_INSET = 4;
constexpr int SEPARATOR_GAP = 2;  // between a pane's text area and its separator
}  // namespace

CFindStatusBar::CFindStatusBar(QWidget* parent) : QWidget(parent)
{
    setFont(AppResources().m_fontRegular);
    setMinimumHeight(20);
    m_texts[0] = QLatin1String(kIdleMessage);
}

void CFindStatusBar::SetPaneText(int pane, const QString& text)
{
    // An unchanged text causes no repaint.
    if (m_texts[pane] == text)
        return;
    m_texts[pane] = text;
    update();
}

void CFindStatusBar::FitPane(int pane, const QStringList& usualTexts)
{
    // Pane 0 takes the leftover width, so it cannot be fitted.
    if (pane < 1 || pane > 3)
        return;
    for (const QString& text : usualTexts)
        m_widths[pane] = std::max(m_widths[pane], fontMetrics().horizontalAdvance(text) + 2 * TEXT_INSET + SEPARATOR_GAP);
    update();
}

QRect CFindStatusBar::TextRect(int pane) const
{
    // The last pane ends a scroll bar's width before the edge; the others
    // end where their separator starts.
    int right = width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // With a 1000-pixel bar, a 16-pixel scroll bar extent and the preset widths, pane 3 spans 864
    // to 984, pane 2 624 to 862, pane 1 344 to 622 and pane 0 0 to 342, before the insets.
    for (int later = 3; later > pane; --later)
        right -= m_widths[later];
    // A fixed pane stops at the left edge when the bar is too narrow.
    const int left = pane == 0 ? 0 : std::max(right - m_widths[pane], 0);
    if (pane < 3)
        right -= SEPARATOR_GAP;
    return QRect(left + TEXT_INSET, 0, right - left - 2 * TEXT_INSET, height());
}

void CFindStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap& strip = AppResources().m_stripBar;
    // The strip's rows from STRIP_ROW down are tiled in 8-pixel columns, cut to the bar's height.
    const int rows = std::min(height(), strip.height() - STRIP_ROW);
    for (int x = 0; x < width(); x += 8)
        painter.drawPixmap(x, 0, strip, 0, STRIP_ROW, 8, rows);
    for (int pane = 0; pane < 4; ++pane) {
        const QRect area = TextRect(pane);
        if (pane < 3)
            painter.drawPixmap(area.right() + TEXT_INSET + SEPARATOR_GAP, 0, strip, 8, STRIP_ROW + 1, 3, 22);
        if (m_texts[pane].isEmpty())
            continue;
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(m_texts[pane], Qt::ElideRight, area.width()));
    }
}

}  // namespace vorlix
