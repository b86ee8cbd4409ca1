// Keeps the desktop's screen saver off while media plays, through the
// freedesktop screen-saver service on the session bus.
#pragma once

#include <cstdint>

namespace vorlix {

class CScreenSaverBlock {
public:
    ~CScreenSaverBlock() { Block(false); }
    // Asks for (or gives back) the block; nothing when it is already so, or
    // when there is no service.
    void Block(bool block);
    bool IsBlocked() const { return m_bBlocked; }

private:
    bool m_bBlocked = false;
    uint32_t m_nCookie = 0;
};

}  // namespace vorlix
