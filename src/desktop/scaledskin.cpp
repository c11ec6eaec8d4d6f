/*
 * Turns a keyed skin into an alpha image scaled for a high-density screen, or returns it untouched
 * when no scaling applies.
 */
#include "desktop/scaledskin.h"

#include <QtMath>

QImage ScaledSkin(const QImage& skin, QRgb transparent, qreal ratio) {
    if (skin.isNull() || ratio <= 0 || qFuzzyCompare(ratio, 1.0)) {
        return skin;
    }
    QImage keyed = skin.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = transparent & 0xFFFFFF;
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            // Key matches become fully transparent black, and every other pixel is forced opaque,
            // whatever alpha it had.
            line[x] = (line[x] & 0xFFFFFF) == key ? 0 : (line[x] | 0xFF000000u);
        }
    }
    keyed.convertTo(QImage::Format_ARGB32_Premultiplied);
    // Sizes round up: 101 pixels at ratio 1.5 become 152.
    QImage scaled = keyed.scaled(qCeil(skin.width() * ratio), qCeil(skin.height() * ratio),
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.convertTo(QImage::Format_ARGB32_Premultiplied);
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}
