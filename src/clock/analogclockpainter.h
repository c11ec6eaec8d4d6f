#pragma once

#include <array>
#include <cstdint>

#include <QFont>
#include <QImage>
#include <QPoint>

struct AnalogClockLook;
class ClockCanvas;

// The time the clock shows: 24-hour clock and the day of the month.
struct ClockFaceTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int day = 1;
};

// Draws the analog clock: the face, the day of the month, the minute and
// hour hands in one of three shapes (1 diamonds, 2 lines, anything else
// bars), the centre cap and the second hand, into one 164 x 164 image.
// Colours are 0x00BBGGRR.
class CAnalogClockPainter {
public:
    // Every value of the look but the face.
    void Apply(const AnalogClockLook& look);

    // The face goes in at the top-left; where it is magenta (the part cut out
    // of the window) or missing, the background colour shows.
    //
    // At a device pixel ratio other than 1 the image is that many times
    // larger (its ratio set) and see-through outside the face: the face is
    // scaled smoothly from its bitmap (ScaledFace), date, hands, cap and
    // second hand are drawn at full resolution over it, and everything takes
    // the scaled face's coverage as its alpha, so the magenta-keyed outline
    // stays exact and smooth, with no magenta or background at its edge.
    QImage Paint(const QImage& face, const QFont& dateFont, const ClockFaceTime& time,
                 qreal ratio = 1.0) const;

    // The face's visible part (all but its magenta) at `ratio`: the bitmap
    // cut to 164 x 164, made transparent where magenta and scaled smoothly,
    // premultiplied. Its alpha is the clock's shape at that ratio.
    static QImage ScaledFace(const QImage& face, qreal ratio);

    std::uint32_t m_clrBack = 0xF0F0F0;
    std::uint32_t m_clrMinuteHand = 0xA0A0A0;
    std::uint32_t m_clrSecondHand = 0xA0A0A0;
    std::uint32_t m_clrHands = 0xA0A0A0;  // hour hand and centre cap
    int m_nHandType = 10;
    int m_nHourSize = 37;
    int m_nSecondSize = 57;
    int m_nMinuteSize = 57;
    QPoint m_ptDate{105, 76};  // top-left of the day of the month
    bool m_bDatePresent = false;
    bool m_bSecondPresent = true;
    bool m_b3DHands = true;
    std::uint32_t m_clrDate = 0x000000;

private:
    // Date, hands, cap and second hand over the face already on the canvas.
    void DrawOverFace(ClockCanvas& canvas, const QFont& dateFont, const ClockFaceTime& time) const;
    void DrawDate(QImage& image, const QFont& font, int day) const;
    void DrawLineHand(ClockCanvas& canvas, int length, int position, std::uint32_t colorref) const;
    void DrawPolygonHand(ClockCanvas& canvas, const std::array<std::array<QPoint, 4>, 2>& quads,
                         bool fillInnerOnly, std::uint32_t colorref) const;
    void DrawCap(ClockCanvas& canvas) const;
    void DrawSecondHand(ClockCanvas& canvas, int second) const;
};
