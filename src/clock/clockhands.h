#pragma once

#include <array>
#include <cstdint>

#include <QLine>
#include <QPoint>

// Geometry of the analog clock's hands on its 164 x 164 face. A clock
// position counts in minute units (0-59, 0 = 12 o'clock); its angle is
// measured counter-clockwise from 3 o'clock in degrees. Screen y grows
// downwards. Colours are 0x00BBGGRR.
namespace clockhands {

constexpr int kFaceSize = 164;
constexpr int kCentre = 82;
constexpr double kPi = 3.1415926535;

using Quad = std::array<QPoint, 4>;

// 90 - 6p, with 360 added when that is negative.
double PositionAngle(int position);
// The point r pixels from the centre toward `position`, each coordinate
// truncated toward zero.
QPoint PositionPoint(double r, int position);

// Sine and cosine of 0, 6, ... 354 degrees, to six decimals.
struct Rotation {
    double sine;
    double cosine;
};
const std::array<Rotation, 60>& RotationTable();
// The row for `degrees` (6-degree steps, truncated).
int RotationRow(int degrees);
// Turns a point clockwise about the centre by the row's angle; the offsets
// from the centre are truncated toward zero.
QPoint Rotate(QPoint point, int row);

// The hour hand of the polygon hands, in degrees clockwise from 12:
// (hour * 30) mod 360 + minute / 2.
int HourAngle(int hour24, int minute);
// The hour hand of the line hands as a clock position: the hour on the
// 12-hour dial times 5, plus minute / 12.
int HourPosition(int hour24, int minute);

// The 3-D shading colours: the light one doubles each component (255 from
// 128 on, 128 below 64), the dark one halves it.
std::uint32_t LightColor(std::uint32_t colorref);
std::uint32_t DarkColor(std::uint32_t colorref);

// Line hands: the centre-to-tip line, then four lines from 4 pixels short of
// the tip to points beside the centre, spread across the hand (vertically
// when the hand lies near horizontal, positions 10-20 and 40-50), all moved
// by (dx, dy).
std::array<QLine, 5> LineHand(int length, int position, int dx, int dy);

// Diamond hands: the outer and inner polygon of the minute or hour hand,
// turned by the rotation row.
std::array<Quad, 2> DiamondMinuteHand(int length, int row);
std::array<Quad, 2> DiamondHourHand(int length, int row);

// Bar hands (any other type): a bar from the tip to 10 pixels beyond the
// centre, 3 (minute) or 5 (hour) pixels wide, as two quadrilaterals from the
// middle column to each outer column, so together they cover the bar.
std::array<Quad, 2> BarMinuteHand(int length, int row);
std::array<Quad, 2> BarHourHand(int length, int row);

}  // namespace clockhands
