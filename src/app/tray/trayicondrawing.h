#pragma once

#include <QImage>

#include <cstdint>

// The colour of the tray's day number for the kind of today's day note
// (CDayInfo::Type), or for no note at all when `kind` is negative.
// Colours are 0x00BBGGRR, as the rest of the program stores them.
uint32_t TrayDayColour(int kind);

// Draws the day of the month as a 16x16 image: the number in `colour`
// (0x00BBGGRR), fully opaque where the text is and transparent elsewhere.
// A null image means drawing failed (day out of 1..31, or nothing was drawn,
// e.g. no usable font), and the caller falls back to a stored icon.
QImage DrawDayIcon(int day, uint32_t colour);
