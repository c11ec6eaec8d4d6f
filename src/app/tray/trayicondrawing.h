#pragma once

#include "app/tray/daynumberfit.h"

#include <QImage>

#include <cstdint>

// The colour of the tray's day number for the kind of today's day note
// (CDayInfo::Type), or for no note at all when `kind` is negative.
// Colours are 0x00BBGGRR, as the rest of the program stores them.
uint32_t TrayDayColour(int kind);

// The pixel sizes the day icon is drawn at: the tray's 16 pixels, and the
// sizes panels ask for at larger scales (32 at double scale), so no panel
// has to enlarge a small picture.
inline constexpr int kTrayDayIconSizes[] = {16, 22, 24, 32, 48, 64};

// Draws the day of the month as a size x size image (16 or more): the number
// in `colour` (0x00BBGGRR) on the calendar leaf of DayLeaf, kept inside the
// leaf's digit area whatever face the system gives for the tray font.
// Below 24 pixels the number is drawn without smoothing, so each of its
// pixels is exactly the note colour. A null image means drawing failed (day
// out of 1..31, or the number could not be drawn to fit, e.g. no usable
// font), and the caller falls back to a stored icon.
QImage DrawDayIcon(int day, uint32_t colour, int size = 16);

// The same, with the number sized by `fit` instead of FitDayNumber.
QImage DrawDayIconFittedBy(int day, uint32_t colour, int size, DayNumberFitter fit);
