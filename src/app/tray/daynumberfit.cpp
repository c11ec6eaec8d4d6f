/*
 * Measures the day number's ink by drawing it into a large probe image and scanning the alpha of
 * every pixel. FitDayNumber measures at the largest size, estimates a size from the overshoot
 * ratio, then steps one pixel size at a time.
 */
#include "app/tray/daynumberfit.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

DayNumberSizes DayNumberSizesFor(const QRect& area) {
    // An area 10 high gives 6 to 16: half is 5, raised to the floor of 6, and 10 × 1.6 is 16.
    return {std::max(6, area.height() / 2), int(std::ceil(area.height() * 1.6))};
}

QRect DayNumberInk(const QFont& font, const QString& text, int iconSize) {
    // With the baseline at (2s, 3s) in a 6s by 5s image, the text has 2 icon sizes to the left, 3
    // above, 4 to the right and 2 below.
    const QPoint origin(2 * iconSize, 3 * iconSize);
    QImage probe(6 * iconSize, 5 * iconSize, QImage::Format_ARGB32);
    probe.fill(Qt::transparent);
    {
        QPainter painter(&probe);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(origin, text);
    }
    QRect ink;
    for (int y = 0; y < probe.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(probe.constScanLine(y));
        for (int x = 0; x < probe.width(); ++x) {
            if (qAlpha(row[x]) != 0) {
                // Each inked pixel widens the union; the union with an empty rectangle is the
                // other one.
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    // The box is made relative to the baseline origin.
    return ink.translated(-origin);
}

bool DayNumberFits(const QRect& ink, const QRect& area) {
    // Only the width and height are compared; where the ink sits is left to the caller.
    return ink.isEmpty() || (ink.width() <= area.width() && ink.height() <= area.height());
}

QRect FitDayNumber(QFont& font, const QString& text, const QRect& area, int iconSize) {
    const DayNumberSizes sizes = DayNumberSizesFor(area);
    const auto inkAt = [&](int pixels) {
        font.setPixelSize(pixels);
        return DayNumberInk(font, text, iconSize);
    };
    const QRect largestInk = inkAt(sizes.largest);
    // When the largest size fits, or there is no room below it, the font stays at the largest
    // size.
    if (DayNumberFits(largestInk, area) || sizes.largest <= sizes.smallest)
        return largestInk;

    // Ink grows about in proportion to the size: scale to the tighter of the
    // two directions, then correct for hinting and rounding by single steps.
    const double scale = std::min(double(area.width()) / largestInk.width(),
                                  double(area.height()) / largestInk.height());
    // For example, largest 16, ink 12 wide and area 9 wide give a scale of 0.75 and a size of 12.
    // The clamp keeps the size below the largest, which is known not to fit.
    int pixels =
        std::clamp(int(std::floor(sizes.largest * scale)), sizes.smallest, sizes.largest - 1);
    QRect ink = inkAt(pixels);
    if (DayNumberFits(ink, area)) {
        // Stepping up stops before the largest size, which is already known not to fit.
        while (pixels + 1 < sizes.largest) {
            const QRect larger = inkAt(pixels + 1);
            if (!DayNumberFits(larger, area))
                break;
            ++pixels;
            ink = larger;
        }
    } else {
        // Stepping down stops at the smallest size even if the ink still does not fit.
        while (pixels > sizes.smallest && !DayNumberFits(ink, area))
            ink = inkAt(--pixels);
    }
    // inkAt may have left the font one size larger, at the last size tried, so the chosen size is
    // set again.
    font.setPixelSize(pixels);
    return ink;
}
