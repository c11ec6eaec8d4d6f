#pragma once

#include <string>

#include <QString>

#include "model/datetime.h"

// The clock text holds at most this many characters; longer text is cut.
inline constexpr int kClockTextLimit = 256;

// The format a failed trial falls back to.
inline constexpr const char* kDefaultClockFormat = "%H:%M";

// `text` cut to its first `limit` characters (whole code points).
QString CutToCharacters(const QString& text, int limit);

// The clock's text at `now` from a format whose program codes are already
// replaced: the strftime conversions of `now`, cut to kClockTextLimit.
QString FormatClockText(const std::string& expandedFormat, const DateTime& now);

// Whether a trial formatting of `format` at `now` succeeds. strftime reports
// trouble only by giving nothing, so the trial fails when a format that is not
// empty gives an empty text (a conversion with no value in the locale, such as
// an empty AM/PM) or a text that does not fit the clock's kClockTextLimit
// characters. The trial sees the format as the user wrote it: the program's
// own codes (which expand to data of any length) are still in it.
bool IsUsableClockFormat(const std::string& format, const DateTime& now);

// Whether the clock's text can change between two whole seconds of the
// clock. Every strftime field and every code of the program counts whole
// seconds of "now", except the music player's: with "%V" in the format the
// player's elapsed and remaining times ("%L", "%l") run on the player's own
// seconds, which fall anywhere within ours. (Without "%V" the player is not
// asked and its codes are empty.)
bool ChangesBetweenSeconds(const std::string& format);

// Whether the text of `format` can change only when a whole minute of the
// clock begins: every conversion in it is a date, an hour or a minute (or
// the program's day notes and Russian names). Seconds, the locale's time
// (which may show them), the countdown (its target may fall within a
// minute) and the player's codes are not. Used on the format as the user
// wrote it and again once the program's codes are replaced, since a day note
// may bring in a conversion of its own.
bool ChangesOnlyOnWholeMinutes(const std::string& format);
