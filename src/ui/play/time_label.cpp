/*
 * Keeps a duration and a position in milliseconds and turns them into the time display's text.
 * Every setter re-renders through Refresh, and NextLook cycles which parts are shown.
 */
#include "ui/play/time_label.h"

namespace vorlix {

namespace {

QString Clock(int seconds)
{
    // Example: 3725 s gives "01:02:05", and 125 s gives "02:05" because the hours field is dropped
    // when it is zero.
    const int h = seconds / 3600, m = (seconds % 3600) / 60, s = seconds % 60;
    return h == 0 ? QString::asprintf("%02d:%02d", m, s) : QString::asprintf("%02d:%02d:%02d", h, m, s);
}

}  // namespace

void CTimeLabel::SetDuration(int durationMs)
{
    m_nDuration = std::max(durationMs, 0);
    // A shorter duration pulls the position down with it.
    m_nPosition = std::min(m_nPosition, m_nDuration);
    Refresh();
}

void CTimeLabel::SetPosition(int positionMs)
{
    if (m_nDuration == 0)
        return;
    m_nPosition = std::max(0, std::min(positionMs, m_nDuration));
    Refresh();
}

void CTimeLabel::NextLook()
{
    // Cycle of (remaining, total): (F,F) → (T,F) → (F,T) → (T,T) → (F,F). The total flag changes
    // only when leaving a remaining look.
    if (m_bRemaining)
        m_bShowTotal = !m_bShowTotal;
    m_bRemaining = !m_bRemaining;
    Refresh();
}

int CTimeLabel::Width() const
{
    // Hours count once the duration reaches 3600 s, even while the shown value is shorter.
    const bool hours = m_nDuration / 1000 >= 3600;
    if (m_bShowTotal)
        return hours ? 112 : 80;
    return hours ? 56 : 40;
}

QString CTimeLabel::TimeText() const
{
    // Whole seconds, truncated. For example, duration 90500 and position 30200 in the remaining
    // look give "-01:00", with " / 01:30" when the total is shown.
    const int seconds = (m_bRemaining ? m_nDuration - m_nPosition : m_nPosition) / 1000;
    QString text = (m_bRemaining ? QStringLiteral("-") : QString()) + Clock(seconds);
    if (m_bShowTotal)
        text += QStringLiteral(" / ") + Clock(m_nDuration / 1000);
    return text;
}

QColor CTimeLabel::TextColor(int state) const
{
    // Both values at zero mean no media, so the label draws in its disabled colour whatever its
    // state.
    if (m_nDuration == 0 && m_nPosition == 0)
        return m_colors.m_disabled;
    return CBarText::TextColor(state);
}

void CTimeLabel::Refresh()
{
    SetText(TimeText(), true);
}

}  // namespace vorlix
