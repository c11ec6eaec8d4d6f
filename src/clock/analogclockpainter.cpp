#include "clock/analogclockpainter.h"

#include <algorithm>

#include <QColor>
#include <QPainter>
#include <QPolygon>
#include <QRect>
#include <QString>

#include "clock/clockhands.h"
#include "clock/wuline.h"
#include "skin/analogclocklook.h"

using clockhands::kFaceSize;
using clockhands::Quad;

namespace {

QColor ToColor(std::uint32_t colorref) {
    return QColor(static_cast<int>(colorref & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
                  static_cast<int>((colorref >> 16) & 0xFF));
}

// The see-through colour of the face: magenta, each component up to 16 off.
bool IsSeeThrough(QRgb pixel) {
    return qRed(pixel) >= 0xF0 && qGreen(pixel) <= 0x10 && qBlue(pixel) >= 0xF0;
}

// A closed run of lines, each drawn twice, the second time a pixel to the
// right, so the outline is two pixels wide.
void Outline(QImage& image, const Quad& quad, QPoint shift, std::uint32_t colorref) {
    for (std::size_t i = 0; i < quad.size(); ++i) {
        const QPoint a = quad[i] + shift;
        const QPoint b = quad[(i + 1) % quad.size()] + shift;
        DrawWuLine(image, a, b, colorref);
        DrawWuLine(image, a + QPoint(1, 0), b + QPoint(1, 0), colorref);
    }
}

void Fill(QImage& image, const Quad& quad, std::uint32_t colorref) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(ToColor(colorref), 1));
    p.setBrush(ToColor(colorref));
    p.drawPolygon(quad.data(), static_cast<int>(quad.size()));
}

// A circle in the box from (left, top) up to but not including (right,
// bottom), filled and outlined in one colour.
void Circle(QPainter& p, int left, int top, int right, int bottom, const QColor& color) {
    p.setPen(QPen(color, 1));
    p.setBrush(color);
    p.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

}  // namespace

void CAnalogClockPainter::Apply(const AnalogClockLook& look) {
    m_clrHands = look.handsColor;
    m_clrMinuteHand = look.minuteHandColor;
    m_clrSecondHand = look.secondHandColor;
    m_clrDate = look.dateColor;
    m_bSecondPresent = look.secondPresent;
    m_bDatePresent = look.datePresent;
    m_b3DHands = look.hands3D;
    m_ptDate = QPoint(look.dateX, look.dateY);
    m_nHandType = look.handType;
    m_nSecondSize = look.secondSize;
    m_nMinuteSize = look.minuteSize;
    m_nHourSize = look.hourSize;
}

QImage CAnalogClockPainter::Paint(const QImage& face, const QFont& dateFont,
                                  const ClockFaceTime& time) const {
    QImage image(kFaceSize, kFaceSize, QImage::Format_RGB32);
    image.fill(ToColor(m_clrBack));
    if (!face.isNull()) {
        const QImage source = face.convertToFormat(QImage::Format_RGB32);
        const int width = std::min(source.width(), kFaceSize);
        const int height = std::min(source.height(), kFaceSize);
        for (int y = 0; y < height; ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                if (!IsSeeThrough(from[x])) {
                    to[x] = from[x];
                }
            }
        }
    }

    if (m_bDatePresent) {
        DrawDate(image, dateFont, time.day);
    }

    const int hourAngle = clockhands::HourAngle(time.hour, time.minute);
    const int hourRow = clockhands::RotationRow(hourAngle);
    if (m_nHandType == 2) {
        DrawLineHand(image, m_nMinuteSize, time.minute, m_clrMinuteHand);
        DrawLineHand(image, m_nHourSize, clockhands::HourPosition(time.hour, time.minute),
                     m_clrHands);
    } else if (m_nHandType == 1) {
        DrawPolygonHand(image, clockhands::DiamondMinuteHand(m_nMinuteSize, time.minute), true,
                        m_clrMinuteHand);
        DrawPolygonHand(image, clockhands::DiamondHourHand(m_nHourSize, hourRow), true, m_clrHands);
    } else {
        DrawPolygonHand(image, clockhands::BarMinuteHand(m_nMinuteSize, time.minute), false,
                        m_clrMinuteHand);
        DrawPolygonHand(image, clockhands::BarHourHand(m_nHourSize, hourRow), false, m_clrHands);
    }

    DrawCap(image);
    if (m_bSecondPresent) {
        DrawSecondHand(image, time.second);
    }
    return image;
}

void CAnalogClockPainter::DrawDate(QImage& image, const QFont& font, int day) const {
    QPainter p(&image);
    p.setFont(font);
    p.setPen(ToColor(m_clrDate));
    p.drawText(QRect(m_ptDate, QSize(kFaceSize, kFaceSize)), Qt::AlignLeft | Qt::AlignTop,
               QString::asprintf("%2d", day));
}

void CAnalogClockPainter::DrawLineHand(QImage& image, int length, int position,
                                       std::uint32_t colorref) const {
    const auto draw = [&](int dx, int dy, std::uint32_t color) {
        for (const QLine& line : clockhands::LineHand(length, position, dx, dy)) {
            DrawWuLine(image, line.p1(), line.p2(), color);
        }
    };
    if (m_b3DHands) {
        draw(-1, -1, clockhands::LightColor(colorref));
        draw(1, 1, clockhands::DarkColor(colorref));
    }
    draw(0, 0, colorref);
}

void CAnalogClockPainter::DrawPolygonHand(QImage& image, const std::array<Quad, 2>& quads,
                                          bool fillInnerOnly, std::uint32_t colorref) const {
    // Diamonds: the outer polygon gives the outline and its shading, the
    // inner one the solid core. Bars: both halves are outlined and filled.
    const std::size_t outlines = fillInnerOnly ? 1 : 2;
    for (std::size_t i = 0; i < outlines; ++i) {
        if (m_b3DHands) {
            Outline(image, quads[i], QPoint(-1, -1), clockhands::LightColor(colorref));
            Outline(image, quads[i], QPoint(1, 1), clockhands::DarkColor(colorref));
        }
        Outline(image, quads[i], QPoint(0, 0), colorref);
    }
    for (std::size_t i = fillInnerOnly ? 1 : 0; i < quads.size(); ++i) {
        Fill(image, quads[i], colorref);
    }
}

void CAnalogClockPainter::DrawCap(QImage& image) const {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (m_b3DHands) {
        Circle(p, 79, 79, 84, 84, Qt::white);
        Circle(p, 81, 81, 86, 86, Qt::black);
    }
    Circle(p, 80, 80, 85, 85, ToColor(m_clrHands));
}

void CAnalogClockPainter::DrawSecondHand(QImage& image, int second) const {
    const QPoint tip = clockhands::PositionPoint(m_nSecondSize, second);
    const QPoint inner = clockhands::PositionPoint(5, second);
    DrawWuLine(image, tip, inner, m_clrSecondHand);
    DrawWuLine(image, tip + QPoint(1, 0), inner + QPoint(1, 0), m_clrSecondHand);
}
