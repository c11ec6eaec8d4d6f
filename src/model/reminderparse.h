#pragma once

#include <cstdint>
#include <string>

#include "model/datetime.h"
#include "model/reminderproblem.h"

// What a one-line reminder was read as (see reminderexpression.h), or why it
// could not be read.
struct ReminderExpression {
    enum class Kind { Once, Daily, Timer };
    Kind kind = Kind::Once;
    // Once: the moment; Daily: today's date at the time of day; Timer: the
    // moment the countdown ends, counted from the `now` of the parse.
    DateTime when;
    int32_t weekDays = 0;      // Daily: CAlarmLine's mask, bit 0 Sunday ... bit 6 Saturday
    int64_t timerSeconds = 0;  // Timer
    std::string text;          // the words that remain, trimmed (UTF-8)
    std::string expression;    // the words of the time expression as typed
};

struct ReminderParse {
    // Why a line could not be read, for callers that word it themselves;
    // `words` and `otherWords` name the words concerned.
    using Problem = ReminderProblem;

    bool ok = false;
    ReminderExpression value;
    std::string error;  // when !ok: which words could not be read (UTF-8, English)
    Problem problem = Problem::None;
    std::string words;       // the words concerned, as typed
    std::string otherWords;  // Conflict: the words they clash with
};
