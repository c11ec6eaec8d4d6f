#pragma once

#include <optional>

#include <QFont>
#include <QString>

#include "clock/osdlook.h"

// Rules of the OSD page that need no widgets: the accepted shadow shifts and
// the way a look's font travels through a font dialog and back.
//
// The settings keep a font as a logical height (negative: character height
// in pixels, positive: cell height in pixels, 0: default size; see
// textfonts.h), a weight on the 1..1000 scale Qt uses too, and an italic
// flag. A font dialog works in points. The font offered to the dialog has
// the look's pixel height converted at the screen's resolution
// (points = pixels * 72 / dpi, kept fractional). What comes back is taken
// attribute by attribute:
// - size: unchanged when it is the offered size or that size rounded to whole
//   points (Qt's dialog shows whole points, so an offered 18.75 comes back as
//   19); then the stored height stays exactly as it was. Otherwise the new size becomes
//   a character height, -round(points * dpi / 72), as the settings store a
//   height chosen in a font dialog.
// - weight: unchanged when it is less than one step (100) from the offered
//   weight (the dialog offers its faces' weights, which may round an unusual
//   stored weight such as 350); then the stored weight stays. Otherwise the
//   chosen weight is taken as it is.
// - italic and face are taken as chosen.
// So a font read from the settings and confirmed unchanged keeps its stored
// size, weight and italic flag.

inline constexpr int kMinShadowShift = -6;
inline constexpr int kMaxShadowShift = 6;

// The shift written in `text` when it is an integer from kMinShadowShift to
// kMaxShadowShift; nothing otherwise (empty, a lone sign, other characters,
// out of range).
std::optional<int> ParseShadowShift(const QString& text);

// The font to offer a font dialog for `look`, at `dpi` dots per inch.
QFont ChooserFont(const OsdLook& look, double dpi);

// Takes the font `chosen` in a font dialog that was offered `offered` (made by
// ChooserFont at the same `dpi`) into `look`.
void TakeChosenFont(OsdLook& look, const QFont& offered, const QFont& chosen, double dpi);
