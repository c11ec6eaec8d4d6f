#include "app/tray/trayicondrawing.h"

#include "model/dayinfo.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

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

constexpr int kIconSize = 16;
// Columns kept clear at each side, so the number never touches the edges.
constexpr int kSideMargin = 1;
constexpr int kSmallestPixelSize = 8;
constexpr int kNarrowestStretch = 50;

// The columns the number's pixels cover when drawn with `font`, its top
// centre at (8 + shift, -1); empty when nothing is drawn.
struct InkColumns {
    int left = kIconSize;
    int right = -1;
    bool Empty() const { return right < left; }
    int Width() const { return right - left + 1; }
};

void DrawNumber(QImage& image, const QFont& font, const QColor& ink, const QString& text,
                int shift) {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(ink);
    // Top-centre alignment at (8, -1): a wide rectangle centred on x = 8.
    painter.drawText(QRect(8 - 32 + shift, -1, 64, 32), Qt::AlignHCenter | Qt::AlignTop, text);
}

InkColumns MeasureInk(const QFont& font, const QString& text) {
    // Drawn wider than the icon, so ink beyond its sides is seen too.
    constexpr int kPad = 16;
    QImage probe(kIconSize + 2 * kPad, kIconSize, QImage::Format_ARGB32);
    probe.fill(Qt::transparent);
    DrawNumber(probe, font, Qt::black, text, kPad);
    InkColumns ink;
    for (int y = 0; y < probe.height(); ++y)
        for (int x = 0; x < probe.width(); ++x)
            if (qAlpha(probe.pixel(x, y)) != 0) {
                ink.left = std::min(ink.left, x - kPad);
                ink.right = std::max(ink.right, x - kPad);
            }
    return ink;
}

bool FitsBetweenTheSides(const InkColumns& ink) {
    return ink.Width() <= kIconSize - 2 * kSideMargin;
}

}  // namespace

QImage DrawDayIcon(int day, uint32_t colour) {
    if (day < 1 || day > 31)
        return {};
    const QString text = QString::number(day);

    // The tray font: Arial bold, 16 pixels high. The height is the whole line
    // (ascent plus descent), not the em size: at em 16 two bold digits are
    // wider than the icon. No antialiasing, so every pixel is either the note
    // colour or clear, as with a mask bitmap.
    QFont font(QStringLiteral("Arial"));
    font.setWeight(QFont::Bold);
    font.setStyleStrategy(QFont::NoAntialias);
    int pixels = kIconSize;
    for (; pixels > kSmallestPixelSize; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() <= kIconSize)
            break;
    }
    font.setPixelSize(pixels);

    // Whatever face the system resolved "Arial" to, the number must fit inside
    // the icon: a wider face is drawn smaller, and condensed when even the
    // smallest size is too wide.
    InkColumns ink = MeasureInk(font, text);
    while (!ink.Empty() && !FitsBetweenTheSides(ink) && pixels > kSmallestPixelSize) {
        font.setPixelSize(--pixels);
        ink = MeasureInk(font, text);
    }
    for (int stretch = 95;
         !ink.Empty() && !FitsBetweenTheSides(ink) && stretch >= kNarrowestStretch; stretch -= 5) {
        font.setStretch(stretch);
        ink = MeasureInk(font, text);
    }
    if (ink.Empty())
        return {};

    // Centred as placed; moved in only where a side would be touched.
    int shift = 0;
    if (ink.left < kSideMargin)
        shift = kSideMargin - ink.left;
    else if (ink.right > kIconSize - 1 - kSideMargin)
        shift = kIconSize - 1 - kSideMargin - ink.right;

    QImage image(kIconSize, kIconSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QColor pen(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
    DrawNumber(image, font, pen, text, shift);
    return image;
}
