/*
 * Renders a ReminderParse as one line of text, so that the test tables can state each expected
 * result as a literal string. ProblemName gives the token for each problem kind, and Line builds
 * the whole line from it or from the parsed expression.
 */
#pragma once

// What a one-line reminder reads as, in one line of text for tables of cases.

#include <string>

#include "model/reminderexpression.h"

namespace reminderlines {

inline const char* ProblemName(ReminderParse::Problem problem) {
    using Problem = ReminderParse::Problem;
    switch (problem) {
        case Problem::None:
            return "none";
        case Problem::Nothing:
            return "nothing";
        case Problem::NoTime:
            return "no-time";
        case Problem::Unreadable:
            return "unreadable";
        case Problem::NoSuchDate:
            return "no-such-date";
        case Problem::NoSuchTime:
            return "no-such-time";
        case Problem::Past:
            return "past";
        case Problem::Conflict:
            return "conflict";
        case Problem::NeedsTime:
            return "needs-time";
        case Problem::OutOfRange:
            return "out-of-range";
        case Problem::Ambiguous:
            return "ambiguous";
    }
    // Reached only for a value outside the listed enumerators, so such a kind still renders as a
    // distinct token.
    return "?";
}

// One line per result: "once ISO|text", "daily HH:MM:SS Mon,Thu|text",
// "timer SECONDS|text", or "error KIND [words]" ("[other] [words]" for a
// conflict).
inline std::string Line(const ReminderParse& parse) {
    if (!parse.ok) {
        std::string line = std::string("error ") + ProblemName(parse.problem);
        // otherWords comes first, so a conflict lists the parts in the order typed, as in
        // [tomorrow] [friday]. With both empty, as for nothing, no brackets follow.
        if (!parse.otherWords.empty()) {
            line += " [" + parse.otherWords + "]";
        }
        if (!parse.words.empty()) {
            line += " [" + parse.words + "]";
        }
        return line;
    }
    const ReminderExpression& e = parse.value;
    std::string line;
    switch (e.kind) {
        case ReminderExpression::Kind::Once:
            line = "once " + e.when.ToIso();
            break;
        case ReminderExpression::Kind::Daily: {
            // Only the time of day is printed; the date in when is left out of the line.
            line = "daily " + e.when.Format("%H:%M:%S") + " ";
            static const char* const kNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
            std::string days;
            for (int i = 0; i < 7; ++i) {
                // Names run from Monday to Sunday, but the bit tested is (i + 1) % 7, so bit 0 is
                // Sunday and bit 1 is Monday. A mask of 0x12 therefore prints Mon,Thu.
                if (e.weekDays & (1 << ((i + 1) % 7))) {
                    days += std::string(days.empty() ? "" : ",") + kNames[i];
                }
            }
            line += days;
            break;
        }
        case ReminderExpression::Kind::Timer:
            line = "timer " + std::to_string(e.timerSeconds);
            break;
    }
    // Every success ends with a bar and the message, so a line ending in a bare bar means there is
    // no message.
    return line + "|" + e.text;
}

}  // namespace reminderlines
