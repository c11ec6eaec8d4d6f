#pragma once

#include <cstdint>

#include <QColor>
#include <QImage>
#include <QPoint>

// Where the analog clock's hands, cap and date are drawn, in the face's own
// 164 x 164 coordinates. On an image without a device pixel ratio the
// program's pixel rules hold exactly: anti-aliased lines by Wu's method,
// polygons and circles filled without smoothing. On an image with a ratio
// (a screen at double scale) the same shapes are drawn smoothly at the
// image's full resolution, each as wide as a face pixel, every integer
// coordinate standing for the centre of its face pixel as it does above.
// Colours are 0x00BBGGRR unless a QColor.
class ClockCanvas {
public:
    explicit ClockCanvas(QImage& image);

    QImage& Image() { return m_image; }
    bool IsScaled() const { return m_scaled; }

    // A line from the centre of pixel `from` to that of `to`, both included.
    void Line(QPoint from, QPoint to, std::uint32_t colorref);
    // A closed polygon filled and outlined in one colour.
    void FillPolygon(const QPoint* points, int count, std::uint32_t colorref);
    // A circle in the box from (left, top) up to but not including (right,
    // bottom), filled and outlined in one colour.
    void Circle(int left, int top, int right, int bottom, const QColor& color);

private:
    QImage& m_image;
    bool m_scaled = false;
};
