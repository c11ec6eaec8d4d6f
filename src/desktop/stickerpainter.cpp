/*
 * Draws desktop stickers onto a 32-bit wallpaper image. ResolveStickers first turns the active
 * stickers into skin contexts that carry each sticker's text and expiry. PaintStickers then loads
 * each skin bitmap, writes the wrapped text into it, places it by its alignment flags and mixes
 * its non-key pixels into the surface at the sticker's transparency. Text layout runs through
 * WrapText and FitLines, which need only font metrics.
 */
#include "desktop/stickerpainter.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QRect>

#include "desktop/desktopskins.h"
#include "desktop/dibimage.h"

namespace fs = std::filesystem;

namespace {

QRgb ToQRgb(std::uint32_t colorref) {
    return qRgb(static_cast<int>(colorref & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
                static_cast<int>((colorref >> 16) & 0xFF));
}

// Point sizes are meant for a 96-dpi screen, whatever the platform reports.
constexpr int kDotsPerMeter96Dpi = 3780;

}  // namespace

std::vector<CWPStickerContext> StickerPainter::ResolveStickers(
    const std::vector<ActiveSticker>& stickers, const DesktopSkins& skins) {
    std::vector<CWPStickerContext> contexts;
    for (std::size_t i = 0; i < stickers.size(); ++i) {
        const ActiveSticker& sticker = stickers[i];
        const std::vector<const CWPStickerContext*> found = skins.FindStickerSkins(sticker.skin);
        if (found.empty()) {
            continue;
        }
        // Counting identical stickers earlier in the list makes repeats rotate through the
        // matching skins: with two skins, the third identical sticker takes the first skin again.
        const auto occurrence = std::count(
            stickers.begin(), stickers.begin() + static_cast<std::ptrdiff_t>(i), sticker);
        // The skin's context is copied so that the text and expiry set below stay with this
        // sticker only.
        CWPStickerContext context = *found[static_cast<std::size_t>(occurrence) % found.size()];
        context.m_strText = sticker.text;
        context.m_dtExpiry = sticker.expiry;
        contexts.push_back(std::move(context));
    }
    return contexts;
}

void StickerPainter::PaintStickers(QImage& surface,
                                   const std::vector<CWPStickerContext>& stickers) {
    for (const CWPStickerContext& sticker : stickers) {
        PaintSticker(surface, sticker);
    }
}

QPoint StickerPainter::Position(const CWPStickerContext& sticker, int w, int h, int screenWidth,
                                int screenHeight) {
    const std::uint32_t align = sticker.m_nAlign;
    int x = 0;
    // Left wins over right, and right over centre, when several flags are set; with none, x stays
    // 0. Example: right alignment with shift 10 and width 200 on a 1920-wide screen gives x =
    // 1710.
    if (align & CWPStickerContext::kAlignLeft) {
        x = sticker.m_nXShift;
    } else if (align & CWPStickerContext::kAlignRight) {
        x = screenWidth - sticker.m_nXShift - w;
    } else if (align & CWPStickerContext::kAlignHCenter) {
        x = (screenWidth - w) / 2;
    }
    int y = 0;
    if (align & CWPStickerContext::kAlignTop) {
        y = sticker.m_nYShift;
    } else if (align & CWPStickerContext::kAlignBottom) {
        y = screenHeight - sticker.m_nYShift - h;
    } else if (align & CWPStickerContext::kAlignVCenter) {
        y = (screenHeight - h) / 2;
    }
    return {x, y};
}

int StickerPainter::Alpha(std::uint32_t transparency) {
    // Converts a percentage to a 0 to 255 weight: 50 gives 127 and 100 gives 255.
    return static_cast<int>((transparency * 255u) / 100u & 0xFFu);
}

int StickerPainter::Blend(int src, int dst, int alpha) {
    // Rounded mix: alpha 255 returns src and 0 returns dst.
    return (src * alpha + dst * (255 - alpha) + 127) / 255;
}

QStringList StickerPainter::WrapText(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    if (width <= 0) {
        return lines;
    }
    QString normalized = text;
    // Carriage returns are dropped so that CRLF text splits on newlines alone.
    normalized.remove(QLatin1Char('\r'));
    for (const QString& paragraph : normalized.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(candidate) <= width) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty()) {
                lines << line;
                line.clear();
            }
            // A single word too wide for the area is shortened with an ellipsis on its own line
            // rather than broken.
            if (metrics.horizontalAdvance(word) > width) {
                lines << metrics.elidedText(word, Qt::ElideRight, width);
            } else {
                line = word;
            }
        }
        // A blank paragraph still yields an empty line, so blank lines in the text keep their
        // vertical space.
        if (!line.isEmpty() || paragraph.trimmed().isEmpty()) {
            lines << line;
        }
    }
    return lines;
}

QStringList StickerPainter::FitLines(const QString& text, const QFontMetrics& metrics, int width,
                                     int height) {
    QStringList lines = WrapText(text, metrics, width);
    // At least one line is kept: height 50 with 16-pixel lines gives room for 3.
    const int room = std::max(1, height / std::max(1, metrics.height()));
    if (lines.size() <= room) {
        return lines;
    }
    lines.erase(lines.begin() + room, lines.end());
    const QString ellipsis(QChar(0x2026));
    QString last = lines.back();
    // Characters are chopped until the line plus the ellipsis fits, so the line may end up as the
    // ellipsis alone.
    while (!last.isEmpty() && metrics.horizontalAdvance(last + ellipsis) > width) {
        last.chop(1);
    }
    lines.back() = last.trimmed() + ellipsis;
    return lines;
}

void StickerPainter::DrawText(QImage& skin, const CWPStickerContext& sticker) {
    // Fonts need the GUI application; a program without one paints the bare skins.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr ||
        sticker.m_strText.empty()) {
        return;
    }
    const auto& rc = sticker.m_rcText;
    // Right and bottom are exclusive: left 10 and right 110 give a width of 100.
    const QRect area(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    if (area.width() <= 0 || area.height() <= 0) {
        return;
    }
    QFont font(QString::fromStdString(sticker.m_strFontName));
    if (sticker.m_nFontSize > 0) {
        // The size is in tenths of a point, so 120 gives 12.0; zero or less keeps the font's
        // default size.
        font.setPointSizeF(sticker.m_nFontSize / 10.0);
    }
    font.setWeight((sticker.m_nFontStyle & CWPStickerContext::kFontBold) ? QFont::Bold
                                                                         : QFont::Normal);
    font.setItalic((sticker.m_nFontStyle & CWPStickerContext::kFontItalic) != 0);
    font.setUnderline((sticker.m_nFontStyle & CWPStickerContext::kFontUnderline) != 0);

    // The resolution is set before the painter opens, since the painter's font metrics are taken
    // from the device it paints on.
    skin.setDotsPerMeterX(kDotsPerMeter96Dpi);
    skin.setDotsPerMeterY(kDotsPerMeter96Dpi);
    QPainter painter(&skin);
    painter.setFont(font);
    painter.setPen(QColor(ToQRgb(sticker.m_clrText)));
    // Clipping keeps glyphs from spilling outside the text area.
    painter.setClipRect(area);
    const QFontMetrics metrics = painter.fontMetrics();
    const int lineHeight = std::max(1, metrics.height());
    int top = area.top();
    for (const QString& line : FitLines(QString::fromStdString(sticker.m_strText), metrics,
                                        area.width(), area.height())) {
        painter.drawText(QRect(area.left(), top, area.width(), lineHeight),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, line);
        top += lineHeight;
    }
}

bool StickerPainter::PaintSticker(QImage& surface, const CWPStickerContext& sticker) {
    const std::string& path = sticker.m_strSkinPath;
    std::error_code ec;
    // A missing path, or one that is not a regular file, paints nothing; the error code keeps the
    // check from throwing.
    if (path.empty() || !fs::is_regular_file(path, ec)) {
        return false;
    }
    CDibImage bitmap;
    if (bitmap.LoadByExtension(path) == 0 || bitmap.IsEmpty() || surface.isNull() ||
        surface.depth() != 32) {
        return false;
    }
    // RGB32 gives one QRgb word per pixel, which the blend loop reads directly.
    QImage skin = bitmap.ToQImage().convertToFormat(QImage::Format_RGB32);
    if (skin.isNull()) {
        return false;
    }
    DrawText(skin, sticker);

    const int w = skin.width();
    const int h = skin.height();
    const QPoint at = Position(sticker, w, h, surface.width(), surface.height());
    const int alpha = Alpha(sticker.m_nTransparency);
    const QRgb transparent = ToQRgb(sticker.m_clrTransparent) & 0xFFFFFF;
    // Only the part that lies on the wallpaper is mixed.
    const int fromY = std::max(0, -at.y());
    const int toY = std::min(h, surface.height() - at.y());
    const int fromX = std::max(0, -at.x());
    const int toX = std::min(w, surface.width() - at.x());
    for (int sy = fromY; sy < toY; ++sy) {
        const auto* source = reinterpret_cast<const QRgb*>(skin.constScanLine(sy));
        auto* target = reinterpret_cast<QRgb*>(surface.scanLine(at.y() + sy));
        for (int sx = fromX; sx < toX; ++sx) {
            const QRgb s = source[sx];
            // Pixels exactly equal to the skin's transparent colour leave the wallpaper untouched.
            if ((s & 0xFFFFFF) == transparent) {
                continue;
            }
            QRgb& d = target[at.x() + sx];
            d = qRgb(Blend(qRed(s), qRed(d), alpha), Blend(qGreen(s), qGreen(d), alpha),
                     Blend(qBlue(s), qBlue(d), alpha));
        }
    }
    return true;
}
