#include "app/tray/trayicondrawing.h"

#include "app/tray/dayleaf.h"
#include "model/dayinfo.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>

uint32_t TrayDayColour(int kind) {
    switch (kind) {
        case CDayInfo::Note:
        case CDayInfo::ToDo:
            return 0x5C5C5C;
        case CDayInfo::Anniversary:
            return 0x008000;
        case CDayInfo::Weekend:
        case CDayInfo::DayOff:
            return 0x0000FF;
        default:
            return 0x000000;
    }
}

namespace {

// Smoothing pays off only where a stroke is several pixels wide.
constexpr int kSmoothFrom = 24;
constexpr int kNarrowestStretch = 50;

void DrawNumber(QImage& image, const QFont& font, const QColor& ink, const QString& text,
                QPoint baseline) {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(baseline, text);
}

// The box the number's pixels cover when its baseline starts at the origin;
// empty when nothing is drawn.
QRect MeasureInk(const QFont& font, const QString& text, int size) {
    // Room on every side, so ink far outside the icon is seen too.
    const QPoint origin(2 * size, 3 * size);
    QImage probe(6 * size, 5 * size, QImage::Format_ARGB32);
    probe.fill(Qt::transparent);
    DrawNumber(probe, font, Qt::black, text, origin);
    QRect ink;
    for (int y = 0; y < probe.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(probe.constScanLine(y));
        for (int x = 0; x < probe.width(); ++x) {
            if (qAlpha(row[x]) != 0) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink.translated(-origin);
}

bool Fits(const QRect& ink, const QRect& area) {
    return ink.width() <= area.width() && ink.height() <= area.height();
}

}  // namespace

QImage DrawDayIcon(int day, uint32_t colour, int size) {
    if (day < 1 || day > 31 || size < 16)
        return {};
    const QString text = QString::number(day);
    const DayLeaf leaf = DayLeaf::ForSize(size);
    const QRect area = leaf.digits;

    // The tray font is Arial bold. Whatever face the system resolved "Arial"
    // to, the number must fit the page: the largest size whose pixels fit is
    // taken, and a face too wide even at the smallest size is condensed.
    QFont font(QStringLiteral("Arial"));
    font.setWeight(QFont::Bold);
    font.setKerning(false);
    font.setStyleStrategy(size < kSmoothFrom ? QFont::NoAntialias : QFont::PreferAntialias);
    // Digits stand about 0.7 of the font size tall: start a little above
    // what fills the page and go down.
    const int largest = int(std::ceil(area.height() * 1.6));
    const int smallest = std::max(6, area.height() / 2);
    QRect ink;
    for (int pixels = largest; pixels >= smallest; --pixels) {
        font.setPixelSize(pixels);
        ink = MeasureInk(font, text, size);
        if (ink.isEmpty() || Fits(ink, area))
            break;
    }
    for (int stretch = 95; !ink.isEmpty() && !Fits(ink, area) && stretch >= kNarrowestStretch;
         stretch -= 5) {
        font.setStretch(stretch);
        ink = MeasureInk(font, text, size);
    }
    if (ink.isEmpty() || !Fits(ink, area))
        return {};

    // The pixels, not the font's cell, are centred on the page, so faces
    // with odd bearings sit in the middle too.
    const QPoint baseline(area.left() + (area.width() - ink.width()) / 2 - ink.left(),
                          area.top() + (area.height() - ink.height()) / 2 - ink.top());
    QImage image = leaf.Draw();
    const QColor pen(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
    DrawNumber(image, font, pen, text, baseline);
    return image;
}
