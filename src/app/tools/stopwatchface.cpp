#include "app/tools/stopwatchface.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace stopwatchface {

namespace {

// Small enough that the corner keeps the tip of the close triangle.
constexpr double kCornerRadius = 6;

QPainterPath Outline() {
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(kSize)), kCornerRadius, kCornerRadius);
    return path;
}

void PaintCase(QPainter& p) {
    const QRectF outer = QRectF(QPointF(0, 0), QSizeF(kSize)).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient body(0, 0, 0, kSize.height());
    body.setColorAt(0.0, QColor(0x55, 0x5D, 0x66));
    body.setColorAt(0.45, QColor(0x38, 0x3E, 0x46));
    body.setColorAt(1.0, QColor(0x22, 0x26, 0x2B));
    p.setPen(QPen(QColor(0x14, 0x16, 0x19), 1));
    p.setBrush(body);
    p.drawRoundedRect(outer, kCornerRadius, kCornerRadius);

    // A thin highlight along the top edge, as on brushed metal.
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(outer.adjusted(1.5, 1.5, -1.5, -1.5), kCornerRadius - 1, kCornerRadius - 1);
}

// The two push-buttons on the top edge of a real stopwatch.
void PaintPushers(QPainter& p) {
    for (const int x : {16, 44}) {
        const QRectF pusher(x, 7, 20, 9);
        QLinearGradient metal(pusher.topLeft(), pusher.bottomLeft());
        metal.setColorAt(0.0, QColor(0xC9, 0xCE, 0xD3));
        metal.setColorAt(1.0, QColor(0x74, 0x7B, 0x83));
        p.setPen(QPen(QColor(0x1C, 0x1F, 0x23), 1));
        p.setBrush(metal);
        p.drawRoundedRect(pusher, 3, 3);
    }
}

void PaintDisplayWindow(QPainter& p) {
    const QRectF bezel = QRectF(kDisplay).adjusted(-4, -4, 4, 4);
    QLinearGradient rim(bezel.topLeft(), bezel.bottomLeft());
    rim.setColorAt(0.0, QColor(0x12, 0x14, 0x17));
    rim.setColorAt(1.0, QColor(0x6A, 0x72, 0x7B));
    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    p.drawRoundedRect(bezel, 5, 5);

    p.setBrush(kDisplayColor);
    p.drawRoundedRect(QRectF(kDisplay).adjusted(-2, -2, 2, 2), 3, 3);
    // A faint shade under the top edge, as the glass sits below the case.
    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    p.drawLine(QPointF(kDisplay.left() - 1, kDisplay.top() - 1.5),
               QPointF(kDisplay.right() + 1, kDisplay.top() - 1.5));
}

// Minute marks along the bottom, twelve short and every third a little longer.
void PaintScale(QPainter& p) {
    const int left = kDisplay.left() + 2;
    const int right = kDisplay.right() - 2;
    const int top = kDisplay.bottom() + 9;
    for (int i = 0; i <= 12; ++i) {
        const double x = left + (right - left) * i / 12.0;
        const bool major = i % 3 == 0;
        p.setPen(QPen(QColor(0xB8, 0xBF, 0xC6, major ? 200 : 110), 1));
        p.drawLine(QPointF(x + 0.5, top), QPointF(x + 0.5, top + (major ? 7 : 4)));
    }
}

}  // namespace

void Paint(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    PaintCase(p);
    PaintPushers(p);
    PaintDisplayWindow(p);
    PaintScale(p);
    p.restore();
}

QRegion Shape() {
    return QRegion(Outline().toFillPolygon().toPolygon());
}

}  // namespace stopwatchface
