/*
 * Sends each shape to one of two drawing modes, chosen once at construction from the image's
 * device pixel ratio. Lines go to DrawWuLine on an unscaled image and to an anti-aliased QPainter
 * otherwise; polygons and circles always use QPainter, smoothed only when scaled. Every call opens
 * its own painter on the referenced image, so no pen or transform carries over between calls, and
 * the image must outlive the canvas.
 */
#include "clock/clockcanvas.h"

#include <QPainter>
#include <QPen>
#include <QRect>
#include <QRectF>

#include "clock/wuline.h"

namespace {

QColor ToColor(std::uint32_t colorref) {
    return QColor(static_cast<int>(colorref & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
                  static_cast<int>((colorref >> 16) & 0xFF));
}

// A painter for the scaled drawing: smooth, with integer coordinates at the
// centres of the face's pixels and pens one face pixel wide.
void PrepareScaled(QPainter& p, const QColor& color) {
    p.setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel shift puts integer coordinate x at the centre of face pixel x; the painter on
    // a ratio image works in face pixels, so the pen of width 1.0 is one face pixel wide.
    p.translate(0.5, 0.5);
    p.setPen(QPen(color, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(color);
}

}  // namespace

ClockCanvas::ClockCanvas(QImage& image)
    : m_image(image), m_scaled(!qFuzzyCompare(image.devicePixelRatio(), 1.0)) {}

void ClockCanvas::Line(QPoint from, QPoint to, std::uint32_t colorref) {
    if (!m_scaled) {
        DrawWuLine(m_image, from, to, colorref);
        return;
    }
    QPainter p(&m_image);
    PrepareScaled(p, ToColor(colorref));
    p.drawLine(from, to);
}

void ClockCanvas::FillPolygon(const QPoint* points, int count, std::uint32_t colorref) {
    QPainter p(&m_image);
    if (m_scaled) {
        PrepareScaled(p, ToColor(colorref));
    } else {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(ToColor(colorref), 1));
        p.setBrush(ToColor(colorref));
    }
    p.drawPolygon(points, count);
}

void ClockCanvas::Circle(int left, int top, int right, int bottom, const QColor& color) {
    QPainter p(&m_image);
    if (m_scaled) {
        PrepareScaled(p, color);
        // For the box (80, 80) to (85, 85) the rectangle is 80 to 84, and after the shift and the
        // half-pixel pen its edge covers face pixels 80 to 84, stopping short of 85.
        p.drawEllipse(QRectF(left, top, right - left - 1, bottom - top - 1));
    } else {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(color, 1));
        p.setBrush(color);
        p.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
    }
}
