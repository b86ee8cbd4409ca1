// The player bar's pictures, drawn once by code: button faces and their
// backs in five states, the slider tracks and thumbs, the bar's background
// and the busy dots.
#pragma once

#include "ui/controls/bar_items.h"

namespace vorlix {

enum PLAYER_ICON {
    ICON_SAVE, ICON_PREVIOUS, ICON_NEXT, ICON_PLAY, ICON_PAUSE, ICON_STOP, ICON_ZOOM, ICON_FULL_SCREEN,
    ICON_LEAVE_FULL_SCREEN, ICON_MUTED, ICON_VOLUME_OFF, ICON_VOLUME_LOW, ICON_VOLUME_HIGH, ICON_BACK
};

struct CPlayerArt {
    CImageStrip m_buttonBack;    // 28 x 23, one per state
    CImageStrip m_textButtonBack;  // 4 x 23, three per state (ends and middle)
    CImageStrip m_seekTrack;     // 16 x 16: empty, filled, thumb hovered, thumb pressed
    CImageStrip m_volumeTrack;   // 6 x 16, the same four
    QPixmap m_background;        // 8 x 32 tile
    QPixmap m_separator;         // 3 x 32
    CImageStrip m_busyDots;      // 9 x 9: unlit, lit

    // One image per state of an icon: 20 x 20 (back arrow 16 x 16).
    CImageStrip Icon(PLAYER_ICON icon) const;
};

const CPlayerArt& PlayerArt();

}  // namespace vorlix
