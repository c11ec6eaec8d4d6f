#include "clock/deviceimage.h"

#include <QtMath>

QImage BlackDeviceImage(QSize logical, qreal ratio) {
    const QSize size = logical.expandedTo(QSize(1, 1));
    QImage image(qCeil(size.width() * ratio), qCeil(size.height() * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    return image;
}
