#include "app/tray/trayicondrawing.h"

#include "model/dayinfo.h"

#include <QFont>
#include <QFontMetrics>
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

QImage DrawDayIcon(int day, uint32_t colour) {
    if (day < 1 || day > 31)
        return {};

    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);

    // The tray font: Arial bold, 16 pixels high. The height is the whole line
    // (ascent plus descent), not the em size: at em 16 two bold digits are
    // wider than the icon. No antialiasing, so every pixel is either the note
    // colour or clear, as with a mask bitmap.
    QFont font(QStringLiteral("Arial"));
    font.setWeight(QFont::Bold);
    font.setStyleStrategy(QFont::NoAntialias);
    for (int pixels = 16; pixels > 8; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() <= 16)
            break;
    }

    const QColor ink(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
    QPainter painter;
    if (!painter.begin(&image))
        return {};
    painter.setFont(font);
    painter.setPen(ink);
    // Top-centre alignment at (8, -1): a wide rectangle centred on x = 8.
    painter.drawText(QRect(8 - 32, -1, 64, 32), Qt::AlignHCenter | Qt::AlignTop,
                     QString::number(day));
    painter.end();

    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return image;
    return {};
}
