#include "video_window.h"

#include <X11/Xlib.h>

namespace vorlix {

namespace {

// Xlib's default handler ends the process on any error; a parent window that
// vanished must be a failure we report instead.
bool g_xError = false;

int RecordError(Display*, XErrorEvent*)
{
    g_xError = true;
    return 0;
}

}  // namespace

CVideoWindow::~CVideoWindow()
{
    if (m_pDisplay) {
        if (m_window)
            XDestroyWindow(m_pDisplay, m_window);
        XCloseDisplay(m_pDisplay);
    }
}

bool CVideoWindow::Create(uint64_t parent, std::string& error)
{
    m_pDisplay = XOpenDisplay(nullptr);
    if (!m_pDisplay) {
        error = "no X display";
        return false;
    }
    XSetErrorHandler(&RecordError);
    g_xError = false;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(m_pDisplay, parent, &attributes) || g_xError) {
        error = "no play window " + std::to_string(parent);
        return false;
    }
    unsigned long black = BlackPixel(m_pDisplay, DefaultScreen(m_pDisplay));
    m_window = XCreateSimpleWindow(m_pDisplay, parent, 0, 0, attributes.width > 0 ? attributes.width : 1,
                                   attributes.height > 0 ? attributes.height : 1, 0, black, black);
    // Only crossings: buttons and motion pass on to the play window.
    XSelectInput(m_pDisplay, m_window, EnterWindowMask);
    XMapWindow(m_pDisplay, m_window);
    XSync(m_pDisplay, False);
    if (g_xError) {
        error = "cannot create the video window";
        return false;
    }
    return true;
}

bool CVideoWindow::TakePointerEntered()
{
    bool entered = false;
    while (m_pDisplay && XPending(m_pDisplay) > 0) {
        XEvent event;
        XNextEvent(m_pDisplay, &event);
        entered = entered || event.type == EnterNotify;
    }
    return entered;
}

}  // namespace vorlix
