#pragma once

#include <cstdint>

#include <QColor>

// Colours are stored as 0x00BBGGRR (red in the low byte) throughout the
// program: in the settings, the skins and the documents. The top byte is not
// part of the colour.
QColor ColorFromRef(std::uint32_t colorref);
// The colour's red, green and blue as 0x00BBGGRR; its alpha is dropped.
std::uint32_t ColorRefFrom(const QColor& color);
