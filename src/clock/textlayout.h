#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include <QPoint>
#include <QSize>
#include <QString>

#include "clock/textfonts.h"

// Control characters inside an on-screen text.
inline constexpr char16_t kSymbolMark = 0x80;  // the next character is a Webdings code
inline constexpr char16_t kSmallMark = 0x81;   // small raised font from here on
inline constexpr char16_t kMainMark = 0x82;    // main font from here on

// Placement bits of the text block in its window.
enum TextAlign : int {
    kAlignCenterVert = 1,
    kAlignCenterHorz = 2,
    kAlignRight = 8,
    kAlignBottom = 32,
};

// One character drawn on its own: `topLeft` is the top of its font's cell at
// its pen position, relative to the top-left of the text block.
struct TextGlyph {
    QString text;
    TextFontRole role = TextFontRole::Main;
    QPoint topLeft;
};

// A text laid out for drawing.
struct TextBlock {
    QSize size;          // the measured block (cx, cy)
    int lineHeight = 0;  // y step of a line feed
    std::vector<TextGlyph> glyphs;
    // Some of the text did not fit the bounds and is not drawn.
    bool cut = false;
};

// Lays out `text` with `fonts`. Line feeds start a new line at the block's left
// edge; kSymbolMark draws the next character with the symbol font (its Webdings
// picture) and then returns to the main font; kSmallMark and kMainMark switch
// the font for what follows; small characters share the top of the line.
// Every character advances the pen by its own width, without kerning.
//
// The block is as wide as the widest line, a line being measured as all of its
// characters, the control characters included, at the main font's widths; a
// line that draws wider than that (a symbol wider than its code letter) counts
// at its drawn width, so no glyph is cut off at the window's edge. The line
// height is the main font's, or the symbol font's where that is taller and the
// text draws a symbol; the block is that height times the number of lines.
//
// With `bounds` (a screen, less the window's margins) the block stays within
// them however long the text: a line wider than the bounds ends, where it
// still fits, in an ellipsis (U+2026, main font), and its rest is not
// measured; lines that would pass the bounds' height are left out, the last
// line shown ending in an ellipsis; at least one line is shown. A line takes
// at most one character per pixel of the width (characters of no width are
// not drawn without end either). No more of the text is measured than is
// drawn, and one line more; the rest is only read for its line feeds and
// font marks. Without bounds (an empty size) the whole text is laid out.
//
// `advances`, when given, keeps the characters' advances for the next layout
// with the same fonts (a clock lays out the same digits every minute); the
// caller empties it when a font or the screen's resolution changes.
using AdvanceCache = std::map<std::pair<TextFontRole, QString>, int>;
TextBlock LayOutText(const QString& text, const CTextFonts& fonts, AdvanceCache* advances = nullptr,
                     QSize bounds = QSize());

// Top-left of a block of size `block` in a window of size `window`: bit 8 at
// the right (5 pixels in), else bit 2 centred, else left; bit 32 at the
// bottom (5 pixels up), else bit 1 centred, else top. Divisions truncate.
QPoint PlaceTextBlock(int align, QSize window, QSize block);
