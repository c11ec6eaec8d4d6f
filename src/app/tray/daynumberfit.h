#pragma once

#include <QFont>
#include <QRect>
#include <QString>

// How large the tray's day number is drawn (see DrawDayIcon): the largest
// pixel size at which its pixels fit the leaf's digit area.

// The pixel sizes a number may take in `area`. Digits stand about 0.7 of the
// font size tall: from a little above what fills the area down to half of it.
struct DayNumberSizes {
    int smallest = 0;
    int largest = 0;
};
DayNumberSizes DayNumberSizesFor(const QRect& area);

// The box the pixels of `text` cover when drawn in `font` with its baseline
// at the origin; empty when nothing is drawn. The ink is looked for several
// times `iconSize` around the origin, so ink far outside the icon is seen too.
QRect DayNumberInk(const QFont& font, const QString& text, int iconSize);

// Whether ink of that box fits the area (empty ink counts as fitting).
bool DayNumberFits(const QRect& ink, const QRect& area);

// Sets `font` to the largest size of DayNumberSizesFor(area) at which `text`
// fits `area` (or where nothing is drawn), or to the smallest when none fits,
// and returns the ink at that size.
using DayNumberFitter = QRect (*)(QFont& font, const QString& text, const QRect& area,
                                  int iconSize);

// The fitter the tray uses. Qt keeps a font engine and its glyph cache for
// every size ever drawn, so it measures a few sizes, not the whole range:
// one measurement at the largest size gives the scale, and the search steps
// from there to the size where the next larger one no longer fits. That is
// the largest fitting size wherever the ink grows with the size, as it does
// for the usual faces.
QRect FitDayNumber(QFont& font, const QString& text, const QRect& area, int iconSize);
