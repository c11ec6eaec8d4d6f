#pragma once

#include <string>

class CAlarmDoc;
class DateTime;
class NowPlayingSource;

// The program's own codes in the clock text and the quick-paste strings. They
// are replaced in this order, each over the whole text, so that what one step
// brings in is seen by the later ones (a track title holding "%e" gets the
// countdown days):
//   "%T" "%L" "%l" "%V"  track length, elapsed, remaining, title; the player is
//                        asked only when the template holds "%V"
//   "%e" "%f" "%g" "%k"  days, hours, minutes, seconds parts of the countdown
//   "%E" "%F" "%G" "%K"  the countdown in total days, hours, minutes, seconds
//   "%D"                 today's day notes, each followed by a blank
//   "%д" "%м"            the Russian weekday and month names
// Every other "%" code is left for the date-time formatting that follows.
// `player` may be null (no player). Never fails.
std::string ExpandFormat(const std::string& templ, const CAlarmDoc& doc, const DateTime& now,
                         NowPlayingSource* player);

// The last step of ExpandFormat alone: "%д" and "%м" become the weekday and
// month names of `now`.
std::string ReplaceCyrillicPlaceholders(std::string text, const DateTime& now);
