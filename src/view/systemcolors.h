#pragma once

#include <cstdint>

class QPalette;

// The desktop's colours of the kinds skins fall back to, as 0x00BBGGRR.
// Taken from the palette when a skin is applied, so a changed desktop theme
// shows at the next skin.
struct SystemColors {
    std::uint32_t buttonFace = 0xF0F0F0;
    std::uint32_t buttonShadow = 0xA0A0A0;
    std::uint32_t buttonHighlight = 0xFFFFFF;
    std::uint32_t window = 0xFFFFFF;
    std::uint32_t windowText = 0x000000;
    std::uint32_t highlight = 0xFF0000;
    std::uint32_t highlightText = 0xFFFFFF;

    static SystemColors FromPalette(const QPalette& palette);
    // The application's current palette.
    static SystemColors Current();
};
