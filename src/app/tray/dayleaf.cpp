/*
 * Lays out the calendar leaf as whole-pixel rectangles scaled from a 16-pixel base. It paints rim,
 * page and top edge in that order, then clears the corners.
 */
#include "app/tray/dayleaf.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

DayLeaf DayLeaf::ForSize(int size) {
    DayLeaf leaf;
    // Sizes below 16 are raised to 16. At 32 the scale is 2, giving a rim of 2 and a top edge of 6
    // rows.
    leaf.size = std::max(16, size);
    const double scale = leaf.size / 16.0;
    leaf.rim = std::max(1, int(std::lround(scale)));
    const int topRows = std::max(2, int(std::lround(3 * scale)));
    leaf.topEdge = QRect(0, 0, leaf.size, topRows);
    leaf.page = QRect(leaf.rim, topRows, leaf.size - 2 * leaf.rim, leaf.size - topRows - leaf.rim);
    leaf.digits = leaf.page.adjusted(leaf.rim, leaf.rim, -leaf.rim, -leaf.rim);
    return leaf;
}

QImage DayLeaf::Draw() const {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Whole pixels only: the rim and the edge stay crisp at every size.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The rim colour fills everything first; the page and top edge cover it except along the sides
    // and bottom.
    p.fillRect(image.rect(), QColor(kRim));
    p.fillRect(page, QColor(kPage));
    p.fillRect(topEdge, QColor(kTopEdge));
    // Clear mode erases the corner squares to transparent, whatever colour the fill names.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    for (const QPoint corner : {QPoint(0, 0), QPoint(size - rim, 0), QPoint(0, size - rim),
                                QPoint(size - rim, size - rim)}) {
        p.fillRect(QRect(corner, QSize(rim, rim)), Qt::transparent);
    }
    return image;
}
