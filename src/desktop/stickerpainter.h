#pragma once

#include <cstdint>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "alarm/activesticker.h"
#include "desktop/wpstickercontext.h"

class DesktopSkins;
class QFontMetrics;

// Paints desktop stickers into the composed wallpaper: each sticker's skin
// bitmap with its text drawn on it, placed by the skin's alignment, its
// transparent colour left out and the rest mixed with the wallpaper beneath.
class StickerPainter {
public:
    // The contexts to paint for the active stickers, in list order. A skin
    // name that several skins share gives one sticker per skin, each pushed
    // right after the other, so the n-th of a run of equal stickers takes the
    // n-th skin of that name. Stickers whose skin is gone are left out.
    static std::vector<CWPStickerContext> ResolveStickers(
        const std::vector<ActiveSticker>& stickers, const DesktopSkins& skins);

    // Paints every sticker, the first one first, so later ones cover earlier ones.
    static void PaintStickers(QImage& surface, const std::vector<CWPStickerContext>& stickers);
    // False when the sticker's bitmap is missing or unreadable: nothing is painted then.
    static bool PaintSticker(QImage& surface, const CWPStickerContext& sticker);

    // Top-left corner of a w x h sticker on a screenWidth x screenHeight wallpaper.
    static QPoint Position(const CWPStickerContext& sticker, int w, int h, int screenWidth,
                           int screenHeight);
    // Constant opacity of the blend, 0..255, from the skin's percentage.
    static int Alpha(std::uint32_t transparency);
    // One channel of the sticker mixed over the wallpaper: the nearest integer
    // to (src * alpha + dst * (255 - alpha)) / 255, halves rounded down.
    static int Blend(int src, int dst, int alpha);

    // Draws the text onto the skin bitmap (32-bit) inside the text rectangle.
    // Needs a QGuiApplication for the fonts; without one the text is left out.
    static void DrawText(QImage& skin, const CWPStickerContext& sticker);
    // The text broken into lines no wider than `width`: words go on a line
    // while they fit, a word wider than a whole line is cut with an ellipsis,
    // and line breaks in the text are kept.
    static QStringList WrapText(const QString& text, const QFontMetrics& metrics, int width);
    // The wrapped lines that fit whole into `height` (at least one), so no
    // line shows cut in half; when text is left out, the last line shown
    // ends in an ellipsis.
    static QStringList FitLines(const QString& text, const QFontMetrics& metrics, int width,
                                int height);
};
