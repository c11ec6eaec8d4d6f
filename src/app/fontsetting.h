#pragma once

#include <string>

// A font as the settings store it. The values are kept exactly as read so that
// saving writes back the same four values (a negative size stays negative).
struct FontSetting {
    std::string face;
    // Logical font height: negative asks for that character height in pixels,
    // positive for that cell height.
    int size = 0;
    int weight = 400;
    bool italic = false;

    bool operator==(const FontSetting&) const = default;
};
