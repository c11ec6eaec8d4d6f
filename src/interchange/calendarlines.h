#pragma once

#include <cstddef>
#include <string>

class ImportProgress;

// The text of a calendar as libical is given it: folded lines joined in one
// pass over the text (RFC 5545, 3.1: a line break followed by a blank or a
// tab is no break), after the limits that keep an import's time and memory
// bounded, whatever the file holds, have been checked on the way.
//
// libical reads a long line in time that grows with the square of its length
// and keeps a few hundred bytes for every line it reads, and the readers
// above it must not go deeper than the file's nesting; hence the limits.
class CalendarLines {
public:
    // Larger calendars are refused rather than read.
    static constexpr size_t kMaxSize = size_t{64} << 20;
    // More lines (after joining) are refused: about 50,000 events as other
    // programs write them, and a few hundred MB once libical has read them.
    static constexpr size_t kMaxLines = 1000000;
    // Components nest this deep at most. Calendars need three (VCALENDAR,
    // VEVENT, VALARM); deeper ones are refused.
    static constexpr int kMaxNesting = 16;
    // A longer line (after joining) is cut to this many bytes, at a whole
    // character and never inside an escape, before libical reads it: libical
    // keeps several copies of a line while it reads it. Only attachments
    // written into a calendar are that long; no text the program keeps is.
    static constexpr size_t kMaxLineLength = size_t{1} << 20;

    // Joins the folded lines of `text` in place, one line per line feed
    // afterwards, and cuts the long ones. False, with the reason in `error`,
    // when the text breaks a limit, or when `progress` was cancelled (the
    // error then says so).
    static bool Unfold(std::string& text, ImportProgress& progress, std::string& error);
};
