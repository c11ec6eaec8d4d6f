/*
 * Builds the analog clock image. Apply copies a look's colours, sizes and switches into the
 * painter's public fields, and every Paint reads them. Paint lays the face over the background,
 * either pixel for pixel at 164 x 164 or through ScaledFace at a device pixel ratio. It then hands
 * a ClockCanvas over that image to DrawOverFace, which draws the date, the minute and hour hands,
 * the cap and the second hand in that order. Hand shapes come from clockhands; the canvas decides
 * whether they are drawn as Wu lines and hard fills or smoothly at full resolution.
 */
#include "clock/analogclockpainter.h"

#include <algorithm>

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QtMath>

#include "clock/clockcanvas.h"
#include "clock/clockhands.h"
#include "skin/analogclocklook.h"

using clockhands::kFaceSize;
using clockhands::Quad;

namespace {

// Reads a 0x00BBGGRR value low byte first: 0x0000FF is red and 0xFF0000 is blue.
QColor ToColor(std::uint32_t colorref) {
    return QColor(static_cast<int>(colorref & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
                  static_cast<int>((colorref >> 16) & 0xFF));
}

// The see-through colour of the face: magenta, each component up to 16 off.
bool IsSeeThrough(QRgb pixel) {
    // Pure magenta 0xFF00FF matches, and so does (240, 16, 240); (239, 0, 255) does not.
    return qRed(pixel) >= 0xF0 && qGreen(pixel) <= 0x10 && qBlue(pixel) >= 0xF0;
}

// A closed run of lines, each drawn twice, the second time a pixel to the
// right, so the outline is two pixels wide.
void Outline(ClockCanvas& canvas, const Quad& quad, QPoint shift, std::uint32_t colorref) {
    // The modulo closes the outline: with four corners the last line runs from corner 3 back to
    // corner 0.
    for (std::size_t i = 0; i < quad.size(); ++i) {
        const QPoint a = quad[i] + shift;
        const QPoint b = quad[(i + 1) % quad.size()] + shift;
        canvas.Line(a, b, colorref);
        canvas.Line(a + QPoint(1, 0), b + QPoint(1, 0), colorref);
    }
}

void Fill(ClockCanvas& canvas, const Quad& quad, std::uint32_t colorref) {
    canvas.FillPolygon(quad.data(), static_cast<int>(quad.size()), colorref);
}

}  // namespace

// Copies the look into the fields that the next Paint reads; nothing is drawn here, and m_clrBack
// is not among the values taken.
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
                                  const ClockFaceTime& time, qreal ratio) const {
    // A ratio of 1, or one that is zero or negative, takes the plain 164 x 164 path below; any
    // other positive ratio takes the scaled one.
    if (!qFuzzyCompare(ratio, 1.0) && ratio > 0) {
        // The face's colours reach to the edge of its coverage, where they
        // are averaged from the visible pixels alone; the date and the hands
        // go over them, and the coverage becomes the alpha at the end.
        const QImage coverage = ScaledFace(face, ratio);
        // Opaque from the start, so the canvas draws on solid colour; only the last pass brings
        // transparency back.
        QImage image(coverage.size(), QImage::Format_RGB32);
        image.fill(ToColor(m_clrBack));
        for (int y = 0; y < image.height(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(coverage.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(from[x]) != 0) {
                    // The coverage is premultiplied, so an edge pixel at half alpha holds half its
                    // colour; unpremultiplying restores the full colour, e.g. (64, 0, 0, 128) back
                    // to about (127, 0, 0), which is then made opaque. Pixels with no coverage
                    // keep the background.
                    to[x] = qUnpremultiply(from[x]) | 0xFF000000u;
                }
            }
        }
        // Set before the canvas is made, so the canvas sees the ratio and draws smoothly, and
        // painters on the image still work in face coordinates.
        image.setDevicePixelRatio(ratio);
        ClockCanvas canvas(image);
        DrawOverFace(canvas, dateFont, time);

        // Each pixel keeps the drawn colour and takes its alpha from the coverage, so anything the
        // date or hands put outside the face's shape ends fully transparent.
        QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < out.height(); ++y) {
            const auto* drawn = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            const auto* cover = reinterpret_cast<const QRgb*>(coverage.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x) {
                const QRgb c = drawn[x];
                to[x] = qPremultiply(qRgba(qRed(c), qGreen(c), qBlue(c), qAlpha(cover[x])));
            }
        }
        out.setDevicePixelRatio(ratio);
        return out;
    }

    // Unscaled: the face's pixels are copied over the background one for one, with no alpha in the
    // result.
    QImage image(kFaceSize, kFaceSize, QImage::Format_RGB32);
    image.fill(ToColor(m_clrBack));
    if (!face.isNull()) {
        const QImage source = face.convertToFormat(QImage::Format_RGB32);
        // A face larger than 164 pixels is cut at the right and bottom; a smaller one leaves
        // background beyond it.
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
    ClockCanvas canvas(image);
    DrawOverFace(canvas, dateFont, time);
    return image;
}

QImage CAnalogClockPainter::ScaledFace(const QImage& face, qreal ratio) {
    // Starts fully transparent, so magenta pixels and any area the bitmap does not reach stay at
    // alpha 0.
    QImage keyed(kFaceSize, kFaceSize, QImage::Format_ARGB32_Premultiplied);
    keyed.fill(Qt::transparent);
    if (!face.isNull()) {
        const QImage source = face.convertToFormat(QImage::Format_RGB32);
        const int width = std::min(source.width(), kFaceSize);
        const int height = std::min(source.height(), kFaceSize);
        for (int y = 0; y < height; ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(keyed.scanLine(y));
            for (int x = 0; x < width; ++x) {
                if (!IsSeeThrough(from[x])) {
                    // Forces full alpha on every kept pixel, making it opaque in the premultiplied
                    // image.
                    to[x] = from[x] | 0xFF000000u;
                }
            }
        }
    }
    // The side rounds up: ratio 1.5 gives 246, ratio 1.1 gives 180.4 and so 181.
    const int side = qCeil(kFaceSize * ratio);
    if (side == kFaceSize) {
        return keyed;
    }
    // Premultiplied, the transparent magenta adds nothing to the colours
    // next to it while they are blended.
    return keyed.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void CAnalogClockPainter::DrawOverFace(ClockCanvas& canvas, const QFont& dateFont,
                                       const ClockFaceTime& time) const {
    // The date goes first, so the hands pass over it.
    if (m_bDatePresent) {
        DrawDate(canvas.Image(), dateFont, time.day);
    }

    // The polygon hands turn by a row of the rotation table: 14:30 gives 60 + 15 = 75 degrees,
    // which is row 12.
    const int hourAngle = clockhands::HourAngle(time.hour, time.minute);
    const int hourRow = clockhands::RotationRow(hourAngle);
    // Line hands take clock positions instead: 14:30 puts the hour hand at 2 * 5 + 30 / 12 = 12,
    // and the minute is already its own position.
    if (m_nHandType == 2) {
        DrawLineHand(canvas, m_nMinuteSize, time.minute, m_clrMinuteHand);
        DrawLineHand(canvas, m_nHourSize, clockhands::HourPosition(time.hour, time.minute),
                     m_clrHands);
    } else if (m_nHandType == 1) {
        // The minute is passed straight in as the row, since a minute and a table row both stand
        // for 6 degrees.
        DrawPolygonHand(canvas, clockhands::DiamondMinuteHand(m_nMinuteSize, time.minute), true,
                        m_clrMinuteHand);
        DrawPolygonHand(canvas, clockhands::DiamondHourHand(m_nHourSize, hourRow), true,
                        m_clrHands);
    } else {
        DrawPolygonHand(canvas, clockhands::BarMinuteHand(m_nMinuteSize, time.minute), false,
                        m_clrMinuteHand);
        DrawPolygonHand(canvas, clockhands::BarHourHand(m_nHourSize, hourRow), false, m_clrHands);
    }

    // The cap goes after both hands and covers their roots at the centre; the second hand comes
    // last and lies over everything.
    DrawCap(canvas);
    if (m_bSecondPresent) {
        DrawSecondHand(canvas, time.second);
    }
}

void CAnalogClockPainter::DrawDate(QImage& image, const QFont& font, int day) const {
    // A painter of its own on the canvas image; on a scaled image its coordinates are still the
    // face's, so the date lands at m_ptDate there too.
    QPainter p(&image);
    p.setFont(font);
    p.setPen(ToColor(m_clrDate));
    // The "%2d" width pads days 1 to 9 with a leading space, so a single digit sits in the
    // right-hand column of a two-digit date.
    p.drawText(QRect(m_ptDate, QSize(kFaceSize, kFaceSize)), Qt::AlignLeft | Qt::AlignTop,
               QString::asprintf("%2d", day));
}

void CAnalogClockPainter::DrawLineHand(ClockCanvas& canvas, int length, int position,
                                       std::uint32_t colorref) const {
    const auto draw = [&](int dx, int dy, std::uint32_t color) {
        for (const QLine& line : clockhands::LineHand(length, position, dx, dy)) {
            canvas.Line(line.p1(), line.p2(), color);
        }
    };
    // In 3-D the light copy is drawn a pixel up and left and the dark one a pixel down and right,
    // both before the hand itself, so the base colour covers their overlap and only the rims show.
    if (m_b3DHands) {
        draw(-1, -1, clockhands::LightColor(colorref));
        draw(1, 1, clockhands::DarkColor(colorref));
    }
    draw(0, 0, colorref);
}

void CAnalogClockPainter::DrawPolygonHand(ClockCanvas& canvas, const std::array<Quad, 2>& quads,
                                          bool fillInnerOnly, std::uint32_t colorref) const {
    // Diamonds: the outer polygon gives the outline and its shading, the
    // inner one the solid core. Bars: both halves are outlined and filled.
    const std::size_t outlines = fillInnerOnly ? 1 : 2;
    for (std::size_t i = 0; i < outlines; ++i) {
        if (m_b3DHands) {
            Outline(canvas, quads[i], QPoint(-1, -1), clockhands::LightColor(colorref));
            Outline(canvas, quads[i], QPoint(1, 1), clockhands::DarkColor(colorref));
        }
        Outline(canvas, quads[i], QPoint(0, 0), colorref);
    }
    for (std::size_t i = fillInnerOnly ? 1 : 0; i < quads.size(); ++i) {
        Fill(canvas, quads[i], colorref);
    }
}

void CAnalogClockPainter::DrawCap(ClockCanvas& canvas) const {
    // The cap's shading uses fixed white and black, not colours derived from the hand colour.
    if (m_b3DHands) {
        canvas.Circle(79, 79, 84, 84, Qt::white);
        canvas.Circle(81, 81, 86, 86, Qt::black);
    }
    // The box from 80 to 85 puts the cap over pixels 80 to 84, around the centre at 82.
    canvas.Circle(80, 80, 85, 85, ToColor(m_clrHands));
}

void CAnalogClockPainter::DrawSecondHand(ClockCanvas& canvas, int second) const {
    const QPoint tip = clockhands::PositionPoint(m_nSecondSize, second);
    // The hand starts 5 pixels out, beyond the cap's edge 2 pixels from the centre.
    const QPoint inner = clockhands::PositionPoint(5, second);
    canvas.Line(tip, inner, m_clrSecondHand);
    // The copy one pixel to the right makes the hand two pixels wide.
    canvas.Line(tip + QPoint(1, 0), inner + QPoint(1, 0), m_clrSecondHand);
}
