#pragma once

#include <cstdint>

// What the settings and window placement need to know about the primary screen.
// The application fills it from the desktop; tests fill it by hand.
struct ScreenInfo {
    int width = 1024;  // pixels
    int height = 768;
    int dpiX = 96;  // logical dots per inch
    int dpiY = 96;
    uint32_t desktopColor = 0x000000;  // desktop background, 0x00BBGGRR
    // The screen's pixels per logical pixel (2 at double scale): stored
    // positions count the screen's own pixels.
    double ratio = 1.0;
};
