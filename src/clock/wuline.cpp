#include "clock/wuline.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

QRgb ToRgb(std::uint32_t colorref) {
    return qRgb(static_cast<int>(colorref & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
                static_cast<int>((colorref >> 16) & 0xFF));
}

int Mix(int under, int over, double share) {
    return static_cast<int>(std::lround(under + share * (over - under)));
}

// Moves the pixel toward the line colour by the line's share of it.
void Blend(QImage& image, int x, int y, QRgb line, double share) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height() || share <= 0.0) {
        return;
    }
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    const QRgb under = row[x];
    row[x] = qRgb(Mix(qRed(under), qRed(line), share), Mix(qGreen(under), qGreen(line), share),
                  Mix(qBlue(under), qBlue(line), share));
}

// Floor division for a positive divisor.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

void DrawWuLine(QImage& image, QPoint from, QPoint to, std::uint32_t colorref) {
    if (image.isNull()) {
        return;
    }
    if (image.depth() != 32) {
        image = image.convertToFormat(QImage::Format_RGB32);
    }
    const QRgb line = ToRgb(colorref);
    Blend(image, from.x(), from.y(), line, 1.0);
    Blend(image, to.x(), to.y(), line, 1.0);

    const bool xMajor = std::abs(to.x() - from.x()) >= std::abs(to.y() - from.y());
    // Walk along the major axis from its smaller end, and work in that frame
    // with the minor axis as "y": the exact minor coordinate of each step is
    // then the same whichever endpoint was given first.
    QPoint a = xMajor ? from : from.transposed();
    QPoint b = xMajor ? to : to.transposed();
    if (a.x() > b.x()) {
        std::swap(a, b);
    }
    const int major = b.x() - a.x();
    const int minor = b.y() - a.y();
    for (int step = 1; step < major; ++step) {
        const int num = step * minor;
        const int whole = FloorDiv(num, major);
        const double frac = static_cast<double>(num - whole * major) / major;
        const int u = a.x() + step;
        const int v = a.y() + whole;
        if (xMajor) {
            Blend(image, u, v, line, 1.0 - frac);
            Blend(image, u, v + 1, line, frac);
        } else {
            Blend(image, v, u, line, 1.0 - frac);
            Blend(image, v + 1, u, line, frac);
        }
    }
}
