#pragma once

#include <cstdint>

#include <QImage>
#include <QRegion>

// The shape of a window cut from a bitmap: every pixel whose red, green and
// blue each lie in [key, min(key + tolerance, 255)] is transparent, the rest
// is the window. Colours are 0x00BBGGRR (red in the low byte). The region is
// in window coordinates with the bitmap's top-left at (0, 0); a bitmap without
// an opaque pixel gives an empty region.
QRegion RegionFromBitmap(const QImage& bitmap, std::uint32_t key, std::uint32_t tolerance);

// The notifier reads its skin as rows of whole 32-bit words of 24-bit pixels,
// so only the width rounded down to a multiple of 4 belongs to the window.
int NotifierShapeWidth(int bitmapWidth);

// The notifier's shape: the skin's first NotifierShapeWidth columns less every
// pixel exactly equal to the transparent colour (0x00BBGGRR).
QRegion NotifierShapeRegion(const QImage& skin, std::uint32_t transparent);
