// The time display of the player's bar: elapsed or remaining time, with or
// without the total, cycled by a click; its width follows the look.
#pragma once

#include "ui/controls/bar_items.h"

namespace vorlix {

class CTimeLabel : public CBarText {
public:
    using CBarText::CBarText;

    // Milliseconds. A position is held to the duration and ignored while
    // there is no duration.
    void SetDuration(int durationMs);
    void SetPosition(int positionMs);
    int Duration() const { return m_nDuration; }
    int Position() const { return m_nPosition; }
    // elapsed -> remaining -> elapsed / total -> remaining / total -> elapsed.
    void NextLook();
    bool IsRemaining() const { return m_bRemaining; }
    bool IsShowingTotal() const { return m_bShowTotal; }
    // The width the look needs: 40, 56 with hours, 80 with the total, 112 with both.
    int Width() const;
    QString TimeText() const;

protected:
    QColor TextColor(int state) const override;

private:
    void Refresh();

    int m_nDuration = 0;
    int m_nPosition = 0;
    bool m_bRemaining = false;
    bool m_bShowTotal = false;
};

}  // namespace vorlix
