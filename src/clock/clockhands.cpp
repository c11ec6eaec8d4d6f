/*
 * Computes every coordinate of the hands on the face's integer grid. Clock positions become angles
 * and points through cosine and sine. Polygon hands are laid out pointing at 12 o'clock and then
 * turned by one row of a 60-entry table of sines and cosines in 6-degree steps. The table is built
 * once, on first use, and rounded to six decimals, and every coordinate is truncated toward zero
 * rather than rounded. The light and dark 3-D shading colours are derived from a hand colour here
 * too.
 */
#include "clock/clockhands.h"

#include <cmath>

namespace clockhands {

namespace {

// Truncation toward zero, as the integer coordinates of the face take it.
int Trunc(double v) {
    // -3.7 becomes -3 and 3.7 becomes 3.
    return static_cast<int>(v);
}

double Radians(double degrees) {
    return degrees * kPi / 180.0;
}

double SixDecimals(double v) {
    // The rounding removes tiny residues, so an entry such as the cosine at 90 degrees is exactly
    // 0.
    return std::round(v * 1e6) / 1e6;
}

std::array<Rotation, 60> MakeTable() {
    std::array<Rotation, 60> table{};
    for (int i = 0; i < 60; ++i) {
        table[i] = {SixDecimals(std::sin(Radians(i * 6.0))),
                    SixDecimals(std::cos(Radians(i * 6.0)))};
    }
    return table;
}

int Component(std::uint32_t colorref, int shift) {
    return static_cast<int>((colorref >> shift) & 0xFF);
}

std::uint32_t Rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b) << 16;
}

// Doubles a component within limits: 100 becomes 200, 130 becomes 255, and 40 or 64 becomes 128.
int Lighter(int c) {
    if (2 * c >= 256) {
        return 255;
    }
    if (c < 64) {
        return 128;
    }
    return 2 * c;
}

std::array<Quad, 2> Rotated(std::array<Quad, 2> quads, int row) {
    for (Quad& quad : quads) {
        for (QPoint& point : quad) {
            point = Rotate(point, row);
        }
    }
    return quads;
}

}  // namespace

double PositionAngle(int position) {
    // Position 0 gives 90 (straight up), position 15 gives 0 (3 o'clock), and position 30 gives
    // -90, which becomes 270.
    double a = 90.0 - 6.0 * position;
    if (a < 0) {
        a += 360.0;
    }
    return a;
}

QPoint PositionPoint(double r, int position) {
    const double a = Radians(PositionAngle(position));
    // The y term is subtracted because screen y grows downwards.
    return {Trunc(kCentre + r * std::cos(a)), Trunc(kCentre - r * std::sin(a))};
}

const std::array<Rotation, 60>& RotationTable() {
    static const std::array<Rotation, 60> table = MakeTable();
    return table;
}

int RotationRow(int degrees) {
    // Angles from the clock are 0-359; anything else wraps rather than
    // reading outside the table.
    const int row = (degrees / 6) % 60;
    // The C++ remainder keeps the sign of the dividend, so -6 degrees gives -1 here and row 59
    // after the correction; 360 degrees gives row 0.
    return row < 0 ? row + 60 : row;
}

QPoint Rotate(QPoint point, int row) {
    // Any row, even a negative one, is folded into 0-59 before the lookup.
    const Rotation& r = RotationTable()[((row % 60) + 60) % 60];
    const double x = point.x() - kCentre;
    const double y = point.y() - kCentre;
    // With screen y pointing down this turns clockwise: row 15 (sine 1, cosine 0) takes (82, 42),
    // 40 above the centre, to (122, 82), 40 to the right.
    return {kCentre + Trunc(x * r.cosine - y * r.sine), kCentre + Trunc(y * r.cosine + x * r.sine)};
}

int HourAngle(int hour24, int minute) {
    // The modulo folds afternoon hours onto the dial, and each minute adds half a degree,
    // truncated, so 14:31 gives 60 + 15 = 75 just as 14:30 does.
    return (hour24 * 30) % 360 + minute / 2;
}

int HourPosition(int hour24, int minute) {
    // Hours 13 to 23 lose 12; hour 0 stays 0, and hour 12 gives position 60, which points to 12
    // o'clock just as 0 does.
    const int hour = hour24 > 12 ? hour24 - 12 : hour24;
    return hour * 5 + minute / 12;
}

std::uint32_t LightColor(std::uint32_t colorref) {
    return Rgb(Lighter(Component(colorref, 0)), Lighter(Component(colorref, 8)),
               Lighter(Component(colorref, 16)));
}

std::uint32_t DarkColor(std::uint32_t colorref) {
    // Halves each component with truncation: 0xA0 becomes 0x50.
    return Rgb(Component(colorref, 0) / 2, Component(colorref, 8) / 2, Component(colorref, 16) / 2);
}

std::array<QLine, 5> LineHand(int length, int position, int dx, int dy) {
    const double a = Radians(PositionAngle(position));
    const double c = std::cos(a);
    const double s = std::sin(a);
    const QPoint centre(kCentre + dx, kCentre + dy);
    const QPoint tip(Trunc(length * c + kCentre) + dx, dy - Trunc(length * s - kCentre));
    const QPoint base(Trunc((length - 4) * c + kCentre) + dx,
                      Trunc((4 - length) * s + kCentre) + dy);
    // The modulo lets position 60 from HourPosition count as 0.
    const int p = position % 60;
    const bool nearHorizontal = (p >= 10 && p <= 20) || (p >= 40 && p <= 50);
    const QPoint across = nearHorizontal ? QPoint(0, 1) : QPoint(1, 0);
    return {QLine(tip, centre), QLine(base, centre - 2 * across), QLine(base, centre - across),
            QLine(base, centre + across), QLine(base, centre + 2 * across)};
}

std::array<Quad, 2> DiamondMinuteHand(int length, int row) {
    const int l = length;
    return Rotated(
        {Quad{QPoint(82, 82 - l), QPoint(84, 97 - l), QPoint(82, 82), QPoint(80, 97 - l)},
         Quad{QPoint(82, 84 - l), QPoint(83, 97 - l), QPoint(82, 77), QPoint(81, 97 - l)}},
        row);
}

std::array<Quad, 2> DiamondHourHand(int length, int row) {
    const int l = length;
    return Rotated(
        {Quad{QPoint(82, 82 - l), QPoint(85, 89 - l), QPoint(82, 82), QPoint(79, 89 - l)},
         Quad{QPoint(82, 83 - l), QPoint(84, 89 - l), QPoint(82, 77), QPoint(80, 89 - l)}},
        row);
}

namespace {

// From the middle column to each outer column, tip to tail, turned.
std::array<Quad, 2> Bar(int length, int row, int middle, int left, int right) {
    // The bar is laid out pointing at 12 o'clock and then turned; with length 57 it runs from y 25
    // to y 92.
    const int tip = kCentre - length;
    const int tail = kCentre + 10;
    return Rotated(
        {Quad{QPoint(middle, tip), QPoint(middle, tail), QPoint(left, tail), QPoint(left, tip)},
         Quad{QPoint(middle, tip), QPoint(middle, tail), QPoint(right, tail), QPoint(right, tip)}},
        row);
}

}  // namespace

std::array<Quad, 2> BarMinuteHand(int length, int row) {
    return Bar(length, row, 82, 81, 83);
}

std::array<Quad, 2> BarHourHand(int length, int row) {
    return Bar(length, row, 82, 80, 84);
}

}  // namespace clockhands
