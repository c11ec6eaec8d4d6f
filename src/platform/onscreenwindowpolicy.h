#pragma once

#include "platform/sessionkind.h"

// How the program's on-screen windows (the clock, the alarm text) are made so
// that they show at their own places and in their own shapes on the session's
// desktop. They are X11 windows: on a Wayland session, XWayland's.
class OnScreenWindowPolicy {
public:
    // Whether the windows bypass the window manager (override-redirect).
    //
    // wlroots compositors (sway and the others that name no GNOME or KDE
    // desktop) place every new managed X11 window themselves, sway in the
    // middle of the output, and ignore the place the program asks for. An
    // override-redirect window is drawn where the X server has it, at once
    // and after every move, and above all managed windows on every
    // workspace, which is what the clock and the alarm text need. GNOME and
    // KDE keep the places and the "above" of managed XWayland windows, so
    // there (and on every X11 session) the window manager keeps managing
    // them.
    static bool BypassesWindowManager(const SessionKind& session);

    // Whether the windows draw with an alpha channel, see-through outside
    // their shape. A compositor draws what the window's pixels hold and does
    // not cut them to the X shape: XWayland's windows always go through one,
    // and on X11 so do all windows once a compositing manager runs
    // (`compositingManager`). Without one the X shape alone cuts the window
    // and an opaque window is cheaper.
    static bool Translucent(const SessionKind& session, bool compositingManager);
};
