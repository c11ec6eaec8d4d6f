#pragma once

#include <QByteArrayList>

class QWindow;

// The states an X11 window manager keeps for one of our top-level windows
// (_NET_WM_STATE: above, skip taskbar, skip pager...). Nothing is done on
// other platforms (offscreen, Wayland without XWayland).
class X11WindowState {
public:
    // Asks for `states` (atom names such as "_NET_WM_STATE_SKIP_TASKBAR") on
    // top of those the window has. A window that is not mapped carries them
    // in its property, which the window manager reads when the window is
    // mapped (Qt adds its own states to what it finds there); a mapped one
    // asks the window manager, as the window manager then owns the property.
    static void Add(QWindow* window, const QByteArrayList& states);
};
