#include "view/viewmetrics.h"

#include <cmath>

#include <QSize>

ViewMetrics ViewMetrics::For(bool largeFonts) {
    ViewMetrics m;
    if (largeFonts) {
        m.headerHeight = 50;
        m.monthListWidth = 100;
        m.yearFieldWidth = 50;
        m.nextButtonX = kPreviousButtonX + 202;
        m.calendarLeft = 240;
    }
    return m;
}

bool ViewMetrics::IsLargeFontDpi(double dpiX, double dpiY) {
    return std::lround(dpiX) != 96 || std::lround(dpiY) != 96;
}

QRect ViewMetrics::CellRect(int index, int cx, int cy) const {
    const int column = index % 7;
    const int row = index / 7;
    // The first row sits 16 pixels below the header's bottom less one row.
    return QRect(kCellsLeft + column * cx, headerHeight - cy + 16 + row * cy, cx, cy);
}

QRect ViewMetrics::HeaderBox(int column, int cx) const {
    const int top = headerHeight - (cx + 1);
    return QRect(kCellsLeft + column * (cx + 1), top, cx + 3, headerHeight - top);
}

QSize ViewMetrics::CalendarSize(int cx, int cy) const {
    return QSize(2 * kEdge + 16 + 7 * cx, headerHeight + 6 * cy + 8);
}

QRect ViewMetrics::ClockRect(int baseX, int baseY) {
    // Dialog units: a quarter of the character width, an eighth of its height.
    return QRect(2 * baseX / 4, 3 * baseY / 8, 108 * baseX / 4, 104 * baseY / 8);
}
