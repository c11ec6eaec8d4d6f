#pragma once

// How an on-screen window (the clock, the alarm text) is made on the screen
// this program shows on: see OnScreenWindowPolicy for the reasons.
struct OnScreenSurface {
    // Made override-redirect: the window manager neither places nor stacks it.
    bool bypassWindowManager = false;
    // Drawn with an alpha channel, see-through outside its shape.
    bool translucent = false;

    // For the session and the Qt platform of this program. Only X11 windows
    // bypass a window manager; Qt's offscreen platform has neither.
    static OnScreenSurface Current();
    // Whether a compositing manager runs on the program's X screen (it owns
    // the screen's _NET_WM_CM_Sn selection); false off X11.
    static bool XCompositingManagerRuns();
};
