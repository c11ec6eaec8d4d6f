#pragma once

#include "app/screeninfo.h"

// Where a window is made from its stored position. Stored positions that fall
// off the primary screen are pulled back onto it; each window has its own rule.
struct WindowPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    // 420 x 450 scaled to the screen's logical resolution, placed as below.
    static WindowPlacement ForMainFrame(int storedX, int storedY, const ScreenInfo& screen);
    // The main frame at its real size: a left or top that is negative or not
    // on the screen is replaced (screen width / 2 - 150, top 50); then a
    // window that would still reach past the right or bottom edge (a position
    // kept from a larger screen or a smaller scale) is moved in until it is
    // whole on the screen, or to the left or top edge when it is larger.
    static WindowPlacement ForMainFrame(int storedX, int storedY, int width, int height,
                                        const ScreenInfo& screen);
    // 400 x 30. Only positions at or beyond the right or bottom edge are
    // replaced; negative ones are kept (a monitor left of the primary one).
    static WindowPlacement ForClock(int storedX, int storedY, const ScreenInfo& screen);
    // 120 high, reaching to the right edge of the screen; replaced like the clock.
    static WindowPlacement ForText(int storedX, int storedY, const ScreenInfo& screen);

    // The top at which a window of `height` that would cover an on-screen
    // window from `obstacleTop` to `obstacleBottom` (inclusive) clears it:
    // just below it when it fits on the screen, else just above it, else
    // where it was.
    static int TopClearing(int top, int height, int obstacleTop, int obstacleBottom,
                           int screenHeight);

    bool operator==(const WindowPlacement&) const = default;
};
