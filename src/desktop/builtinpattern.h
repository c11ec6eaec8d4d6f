#pragma once

#include <QImage>

// The tile of the pattern background when the user has not chosen one: a
// 16 x 16 two-tone diagonal weave that repeats seamlessly in both directions.
class BuiltinPattern {
public:
    static constexpr int kSize = 16;
    static constexpr QRgb kLight = 0xFFB4B4B4;
    static constexpr QRgb kDark = 0xFF7C7C7C;

    // A 32-bit (QImage::Format_RGB32) tile.
    static QImage Make();
};
