#pragma once

// Why a one-line reminder could not be read. The phrase reader finds these
// and the expression reports them, so the reasons live apart from both.
enum class ReminderProblem {
    None,
    Nothing,     // an empty line
    NoTime,      // no time expression in the words
    Unreadable,  // the words began an expression that broke off
    NoSuchDate,  // 31 February
    NoSuchTime,  // 25:00, 13 pm
    Past,        // a date with a year, or "today", already past
    Conflict,    // two parts of the line say the same thing
    NeedsTime,   // a daily rule without a time of day
    OutOfRange,  // beyond the calendar's years
    Ambiguous,   // an hour that may be morning or evening: "at 7"
};
