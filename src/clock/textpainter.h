#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QPoint>
#include <QSize>
#include <QString>

#include "clock/textfonts.h"
#include "clock/textlayout.h"
// ColorFromRef, for the many drawing files that take it from here.
#include "desktop/colorref.h"

// Step `i` of `n` of a gradient from `start` to `end`: each of red, green and
// blue is start + round(i * (end - start) / n), halves rounded away from zero,
// taken modulo 256.
std::uint32_t GradientColor(std::uint32_t start, std::uint32_t end, int i, int n);

// How an on-screen text looks and how it is drawn, without any window: the
// windows give it a painter on an off-screen image of their size. All
// coordinates are the window's (logical) pixels; on an image with a device
// pixel ratio the text is drawn at that resolution.
class CTextPainter {
public:
    // Lays out the text with the current fonts within the bounds. The last
    // layout is kept: one update of a window measures, masks and paints the
    // same text.
    TextBlock Layout() const;
    // The text block's top-left in a window of size `window`.
    QPoint Placement(QSize window, QSize block) const;

    // Every character of `block` with its block origin at `origin`, in `color`.
    void DrawTextAt(QPainter& p, const TextBlock& block, QPoint origin, const QColor& color) const;
    // The gradient over the block at `origin`: one-pixel columns (or rows when
    // vertical) across the block and its 5-pixel margin.
    void DrawGradient(QPainter& p, QPoint origin, QSize block) const;
    // The shape: black, with the text (and its shadow) in white.
    void DrawMask(QPainter& p, QSize window) const;
    // What the user sees. With a shadow, the window is ANDed with the white
    // text on black and ORed with the shadow less the letters: the text (or
    // gradient) inside the letters, the shadow colour where only the shadow
    // lies, black elsewhere. `p` must paint on an RGB32 image for the raster
    // operations.
    void Draw(QPainter& p, QSize window) const;

    QString m_strText;
    int m_nAlign = 5;
    bool m_bShadow = true;
    QPoint m_ptShadow{2, 2};
    bool m_bGradient = true;
    bool m_bVertGradient = true;
    std::uint32_t m_clrText = 0xFFFFFF;
    std::uint32_t m_clrGradEnd = 0x800000;
    std::uint32_t m_clrShadow = 0x000000;
    CTextFonts m_fonts;
    // The most the text block may take (see LayOutText): what fits its
    // window's screen. Empty: the primary screen's, less a window's margins.
    QSize m_bounds;

private:
    // What the kept layout was made from, and the layout.
    struct LaidOut {
        QString text;
        QFont main;
        QFont small;
        QFont symbol;
        qreal dpi = 0;
        QSize bounds;
        TextBlock block;
    };
    mutable std::optional<LaidOut> m_laidOut;
    // The characters' advances with the kept layout's fonts.
    mutable AdvanceCache m_advances;

    // A character shaped for drawing with the painter's font: its glyphs,
    // placed on a baseline `ascent` below the top.
    struct Shaped {
        qreal ascent = 0;
        QList<QGlyphRun> runs;
    };
    const Shaped& ShapedFor(const QPainter& p, const QString& text) const;
    // Characters shaped before, by font, device resolution and text: a clock
    // draws the same few digits every minute, each three times over.
    mutable std::map<std::tuple<QFont, int, QString>, Shaped> m_shaped;
};
