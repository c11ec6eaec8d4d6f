#pragma once

#include <QPoint>
#include <QRect>

// Fixed positions of the main view and its calendar. Screens set to other
// than 96 dots per inch (large fonts) get wider navigation controls, a taller
// weekday header and the calendar further right.
struct ViewMetrics {
    int headerHeight = 46;    // calendar top to the bottom of the weekday header
    int monthListWidth = 82;  // drop-down month list
    int yearFieldWidth = 40;  // year text, without its arrows
    int nextButtonX = 164;    // left of the next-month button
    int calendarLeft = 172;   // calendar's distance from the view's left edge
    int calendarTop = 5;

    static constexpr int kStripHeight = 22;  // navigation strip at the calendar's top
    static constexpr int kButtonWidth = 21;  // previous and next buttons
    static constexpr int kPreviousButtonX = 2;
    static constexpr int kSpinArrowsWidth = 14;
    static constexpr int kCellsLeft = 8;
    static constexpr int kEdge = 2;  // 3-D edge width beside the cells

    static ViewMetrics For(bool largeFonts);
    static bool IsLargeFontDpi(double dpiX, double dpiY);

    // Day cell `index` (row by row) of cx x cy pixels.
    QRect CellRect(int index, int cx, int cy) const;
    // Weekday header box of column `column`.
    QRect HeaderBox(int column, int cx) const;
    // The calendar window: room for seven columns and six rows.
    QSize CalendarSize(int cx, int cy) const;
    // The clock's placeholder: 108 x 104 dialog units at (2, 3), in pixels
    // for dialog base units baseX x baseY (character width and height).
    static QRect ClockRect(int baseX, int baseY);
};
