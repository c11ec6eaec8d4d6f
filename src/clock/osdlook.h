#pragma once

#include <cstdint>
#include <string>

class CTextStatic;

// How one on-screen text window looks: its font as the settings store it,
// its colours (0x00BBGGRR), gradient and shadow. The clock and the alarm
// text each have one; the OSD settings page edits both.
struct OsdLook {
    std::string face;
    int size = 0;  // logical font height (see textfonts.h)
    int weight = 400;
    bool italic = false;
    std::uint32_t color = 0;
    std::uint32_t gradColor = 0;
    std::uint32_t shadowColor = 0;
    bool vertGrad = false;
    bool grad = false;
    bool shadow = false;
    int shadowX = 1;
    int shadowY = 1;

    bool operator==(const OsdLook&) const = default;
};

// Gives `window` every part of `look`.
void ApplyOsdLook(CTextStatic& window, const OsdLook& look);
