/*
 * Makes black images sized in device pixels and draws them onto a painter in horizontal bands, so
 * that no single drawing call spans many device rows. BlackDeviceImage gives the canvas.
 * DrawImageInBands draws it through a logical region. DrawOnWidget splits a widget's system clip
 * of many rectangles into bands of device rows and maps each one back to widget units.
 */
#include "clock/deviceimage.h"

#include <QPaintEngine>
#include <QPainter>
#include <QtMath>

#include <algorithm>

QImage BlackDeviceImage(QSize logical, qreal ratio) {
    const QSize size = logical.expandedTo(QSize(1, 1));
    // Sizes round up, so the image covers the whole window: 101 logical pixels at ratio 1.5 give
    // qCeil(151.5) = 152 device pixels.
    QImage image(qCeil(size.width() * ratio), qCeil(size.height() * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    return image;
}

int UnthreadedRows(qreal ratio) {
    // This is 64 device rows in logical rows. At ratio 1.5 it is qFloor(42.67) = 42, and a ratio
    // above 64 still gives 1.
    return std::max(1, qFloor(64 / ratio));
}

void DrawImageInBands(QPainter& painter, const QImage& image, const QRegion& region) {
    const qreal ratio = image.devicePixelRatio();
    const int bandRows = UnthreadedRows(ratio);
    for (const QRect& r : region) {
        for (int top = r.top(); top <= r.bottom(); top += bandRows) {
            const QRect band(r.left(), top, r.width(), std::min(bandRows, r.bottom() + 1 - top));
            painter.drawImage(QPointF(band.topLeft()), image,
                              QRectF(band.x() * ratio, band.y() * ratio, band.width() * ratio,
                                     band.height() * ratio));
        }
    }
}

void DrawOnWidget(QPainter& painter, const QImage& image) {
    const QPaintEngine* engine = painter.paintEngine();
    const QRegion clip = engine != nullptr ? engine->systemClip() : QRegion();
    const QTransform toDevice = painter.deviceTransform();
    if (clip.rectCount() <= 1 || !toDevice.isInvertible()) {
        painter.drawImage(0, 0, image);
        return;
    }
    // The clip counts the device's pixels; the image is placed in the
    // widget's own units, at the image's ratio.
    const QTransform toWidget = toDevice.inverted();
    const qreal ratio = image.devicePixelRatio();
    constexpr int kBandRows = 64;
    for (const QRect& r : clip) {
        for (int top = r.top(); top <= r.bottom(); top += kBandRows) {
            const QRect band(r.left(), top, r.width(), std::min(kBandRows, r.bottom() + 1 - top));
            const QRectF target = toWidget.mapRect(QRectF(band));
            painter.drawImage(target, image,
                              QRectF(target.topLeft() * ratio, target.size() * ratio));
        }
    }
}
