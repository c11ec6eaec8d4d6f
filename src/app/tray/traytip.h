#pragma once

#include "model/datetime.h"

#include <QString>

#include <string>

// The tray tip holds at most this many characters.
inline constexpr int kTrayTipMaxChars = 127;

// Cuts `text` to kTrayTipMaxChars characters; a cut text ends in "..." and
// the ellipsis counts towards the limit. Characters are code points, so a
// cut never splits one.
QString CutTrayTip(const QString& text);

// The tray tip for today: the date as the interface language writes it
// (InterfaceFormat; 0 Russian, 1 English, 2 Ukrainian, anything else English), alone
// or followed by " - " and today's notes (UTF-8), cut to the tip's size. A
// line about the calendar synchronisation, when given, ends the tip on a line
// of its own; the date and notes give way to it (the line itself is cut
// only beyond half the tip).
QString TrayTip(const DateTime& today, int language, const std::string& notes,
                const QString& syncLine = QString());
