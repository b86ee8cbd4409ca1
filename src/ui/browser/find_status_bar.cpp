#include "ui/browser/find_status_bar.h"

#include <QPainter>
#include <QStyle>

#include "ui/common/app_resources.h"

namespace vorlix {

namespace {
const int kPaneWidths[4] = {0, 280, 240, 120};  // pane 0 stretches
constexpr int STRIP_ROW = 64;
}  // namespace

CFindStatusBar::CFindStatusBar(QWidget* parent) : QWidget(parent)
{
    setFont(AppResources().m_fontRegular);
    setMinimumHeight(20);
    m_texts[0] = QLatin1String(kIdleMessage);
}

void CFindStatusBar::SetPaneText(int pane, const QString& text)
{
    if (m_texts[pane] == text)
        return;
    m_texts[pane] = text;
    update();
}

void CFindStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap& strip = AppResources().m_stripBar;
    const int rows = std::min(height(), strip.height() - STRIP_ROW);
    for (int x = 0; x < width(); x += 8)
        painter.drawPixmap(x, 0, strip, 0, STRIP_ROW, 8, rows);
    // The last pane ends a scroll bar's width before the edge.
    int right = width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int edges[5];
    edges[4] = right;
    for (int pane = 3; pane >= 1; --pane)
        edges[pane] = edges[pane + 1] - kPaneWidths[pane];
    edges[0] = 0;
    for (int pane = 0; pane < 4; ++pane) {
        const int left = std::max(edges[pane], 0);
        int textRight = edges[pane + 1];
        if (pane < 3) {
            painter.drawPixmap(textRight - 1, 0, strip, 8, STRIP_ROW + 1, 3, 22);
            textRight -= 2;
        }
        if (m_texts[pane].isEmpty())
            continue;
        const QRect area(left + 4, 0, textRight - left - 8, height());
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(m_texts[pane], Qt::ElideRight, area.width()));
    }
}

}  // namespace vorlix
