// The player's video window: an X11 child of the program's play window that
// mpv draws into and the program moves and sizes.
#pragma once

#include <cstdint>
#include <string>

typedef struct _XDisplay Display;

namespace vorlix {

class CVideoWindow {
public:
    CVideoWindow() = default;
    ~CVideoWindow();
    CVideoWindow(const CVideoWindow&) = delete;
    CVideoWindow& operator=(const CVideoWindow&) = delete;

    // Creates a window covering `parent`. False with a message when there is
    // no display or no such parent.
    bool Create(uint64_t parent, std::string& error);
    uint32_t Id() const { return static_cast<uint32_t>(m_window); }
    // True when the pointer came into the window since the last call; the
    // mouse's clicks and moves themselves are left to the program's window.
    bool TakePointerEntered();

private:
    Display* m_pDisplay = nullptr;
    unsigned long m_window = 0;
};

}  // namespace vorlix
