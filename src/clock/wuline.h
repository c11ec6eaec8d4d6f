#pragma once

#include <cstdint>

#include <QImage>
#include <QPoint>

// Draws an anti-aliased line (Wu's method) into a 32-bit image: both
// endpoints take the line colour; every pixel between them is shared by the
// two pixels nearest the exact line, each blended with what is there by its
// share of the line. The result does not depend on which endpoint comes
// first. Pixels outside the image are skipped. The colour is 0x00BBGGRR.
void DrawWuLine(QImage& image, QPoint from, QPoint to, std::uint32_t colorref);
