/*
 * Pure functions that turn a stored window position and the primary screen's size into a
 * rectangle. Each window type has its own rule for positions that fall off the screen.
 */
#include "app/windowplacement.h"

#include <algorithm>

namespace {

// A screen that reports no resolution is treated as the standard 96 dpi.
int Scale(int pixels, int dpi) {
    // Integer arithmetic: 420 pixels at 144 dpi gives 420 * 144 / 96 = 630. The product is taken
    // before dividing, so the fraction is dropped only once.
    return dpi > 0 ? pixels * dpi / 96 : pixels;
}

}  // namespace

WindowPlacement WindowPlacement::ForMainFrame(int storedX, int storedY, const ScreenInfo& screen) {
    return ForMainFrame(storedX, storedY, Scale(420, screen.dpiX), Scale(450, screen.dpiY), screen);
}

WindowPlacement WindowPlacement::ForMainFrame(int storedX, int storedY, int width, int height,
                                              const ScreenInfo& screen) {
    WindowPlacement p;
    p.width = width;
    p.height = height;
    // A left edge at the screen width would put the whole frame off screen, so
    // it counts as outside too.
    p.left = storedX < 0 || storedX >= screen.width ? screen.width / 2 - 150 : storedX;
    p.top = storedY < 0 || storedY >= screen.height ? 50 : storedY;
    // min comes before max, so a frame wider than the screen lands at 0. For width 2000 on 1920:
    // min(x, -80) is -80, then max gives 0.
    p.left = std::max(0, std::min(p.left, screen.width - width));
    p.top = std::max(0, std::min(p.top, screen.height - height));
    return p;
}

WindowPlacement WindowPlacement::ForClock(int storedX, int storedY, const ScreenInfo& screen) {
    WindowPlacement p;
    p.width = 400;
    p.height = 30;
    // Nothing is clamped here, so a negative stored position is kept as it is.
    p.left = storedX >= screen.width ? screen.width / 2 - 100 : storedX;
    p.top = storedY >= screen.height ? screen.height - 100 : storedY;
    return p;
}

WindowPlacement WindowPlacement::ForText(int storedX, int storedY, const ScreenInfo& screen) {
    WindowPlacement p;
    p.left = storedX >= screen.width ? 0 : storedX;
    p.top = storedY >= screen.height ? screen.height - 120 : storedY;
    // The width is whatever remains to the right edge, so a negative left makes it wider than the
    // screen.
    p.width = screen.width - p.left;
    p.height = 120;
    return p;
}

int WindowPlacement::TopClearing(int top, int height, int obstacleTop, int obstacleBottom,
                                 int screenHeight) {
    constexpr int kGap = 4;
    // obstacleBottom is inclusive, so +1 is the first free row. An obstacle from 100 to 200 gives
    // 205.
    const int below = obstacleBottom + 1 + kGap;
    if (below + height <= screenHeight) {
        return below;
    }
    const int above = obstacleTop - kGap - height;
    // When the window fits neither below nor above the obstacle, it stays at `top` and may still
    // cover it.
    return above >= 0 ? above : top;
}
