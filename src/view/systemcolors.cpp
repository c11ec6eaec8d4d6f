/*
 * Reads the active colours of a palette, either a given one or the application's, into the
 * 0x00BBGGRR numbers skins use.
 */
#include "view/systemcolors.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace {
// Red goes in the low byte and blue in bits 16 to 23; alpha is dropped. Pure red gives 0x0000FF.
std::uint32_t ToRef(const QColor& c) {
    return std::uint32_t(c.red()) | std::uint32_t(c.green()) << 8 | std::uint32_t(c.blue()) << 16;
}
}  // namespace

SystemColors SystemColors::FromPalette(const QPalette& palette) {
    SystemColors colors;
    colors.buttonFace = ToRef(palette.color(QPalette::Active, QPalette::Button));
    colors.buttonShadow = ToRef(palette.color(QPalette::Active, QPalette::Dark));
    colors.buttonHighlight = ToRef(palette.color(QPalette::Active, QPalette::Light));
    colors.window = ToRef(palette.color(QPalette::Active, QPalette::Base));
    colors.windowText = ToRef(palette.color(QPalette::Active, QPalette::WindowText));
    colors.highlight = ToRef(palette.color(QPalette::Active, QPalette::Highlight));
    colors.highlightText = ToRef(palette.color(QPalette::Active, QPalette::HighlightedText));
    return colors;
}

SystemColors SystemColors::Current() {
    return FromPalette(QApplication::palette());
}
