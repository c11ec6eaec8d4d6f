#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QSize>

// The stopwatch's picture: a small graphite case with a recessed display
// window, drawn to size rather than loaded, so it needs no file.
namespace stopwatchface {

inline constexpr QSize kSize(150, 80);
// Where the time is written, inside the display window.
inline constexpr QRect kDisplay(14, 31, 122, 24);
// The close button's square in the top-right corner.
inline constexpr QRect kCloseButton(122, 2, 26, 26);
// Behind the digits: the colour 0xAEAA96 (blue, green, red from the top byte
// down), a grey-green liquid-crystal tone.
inline constexpr QColor kDisplayColor(0x96, 0xAA, 0xAE);

// Paints the whole picture over a surface of kSize.
void Paint(QPainter& p);
// The case's outline with its rounded corners, as a window shape.
QRegion Shape();

}  // namespace stopwatchface
