#include "app/tray/trayicondrawing.h"

#include "app/tray/dayleaf.h"
#include "app/tray/daynumberfit.h"
#include "model/dayinfo.h"

#include <QFont>
#include <QPainter>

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

}  // namespace

QImage DrawDayIcon(int day, uint32_t colour, int size) {
    return DrawDayIconFittedBy(day, colour, size, FitDayNumber);
}

QImage DrawDayIconFittedBy(int day, uint32_t colour, int size, DayNumberFitter fit) {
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
    QRect ink = fit(font, text, area, size);
    for (int stretch = 95; !DayNumberFits(ink, area) && stretch >= kNarrowestStretch;
         stretch -= 5) {
        font.setStretch(stretch);
        ink = DayNumberInk(font, text, size);
    }
    if (ink.isEmpty() || !DayNumberFits(ink, area))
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
