#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

// The small calendar leaf the tray's day number stands on: a light page with
// a coloured top edge and a grey rim, drawn by the program itself so the
// number reads the same on a light panel and on a dark one. Every part scales
// with the icon: at 16 pixels the rim is 1 pixel and the top edge 3 rows.
struct DayLeaf {
    // The page, light enough for every note colour of the day number.
    static constexpr QRgb kPage = qRgb(0xFA, 0xFA, 0xF6);
    static constexpr QRgb kTopEdge = qRgb(0x2F, 0x6D, 0xB5);
    static constexpr QRgb kRim = qRgb(0x80, 0x80, 0x80);

    int size = 16;  // the icon is size x size pixels
    int rim = 1;    // width of the rim, and of the cut corners
    QRect topEdge;  // the coloured band across the top, rim included
    QRect page;     // the light page inside the rim, below the top edge
    QRect digits;   // where the number's pixels must stay: the page less a
                    // gap of one rim width all round

    // The leaf for an icon of `size` pixels (16 or more).
    static DayLeaf ForSize(int size);

    // A size x size image holding the leaf alone; the four corner squares of
    // rim width are left clear, so the leaf has rounded-off corners.
    QImage Draw() const;
};
