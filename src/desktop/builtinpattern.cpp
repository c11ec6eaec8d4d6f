#include "desktop/builtinpattern.h"

QImage BuiltinPattern::Make() {
    QImage tile(kSize, kSize, QImage::Format_RGB32);
    for (int y = 0; y < kSize; ++y) {
        auto* row = reinterpret_cast<QRgb*>(tile.scanLine(y));
        for (int x = 0; x < kSize; ++x) {
            // Two families of diagonal strands, 4 pixels wide every 8, cross
            // over and under in alternate 8 x 8 quarters; 8 divides the tile
            // size, so the edges meet without a seam.
            const bool rising = ((x + y) & 7) < 4;
            const bool falling = ((x - y + kSize) & 7) < 4;
            const bool overRising = (((x >> 3) + (y >> 3)) & 1) == 0;
            const bool light = overRising ? rising : falling;
            row[x] = light ? kLight : kDark;
        }
    }
    return tile;
}
