#pragma once

#include <cstdint>
#include <string>

#include "model/alarmdoc.h"
#include "model/alarmline.h"
#include "model/datetime.h"
#include "model/reminderproblem.h"

// A reminder typed as one line: a time expression and the message that
// remains ("tomorrow 9:00 dentist", "через 15 минут чай",
// "щодня о 7:00 прокинутися"). English, Russian and Ukrainian are read at
// once, numbers as digits, case and extra blanks ignored. The expression
// stands at the start of the line, or else at its end ("dentist tomorrow
// 9:00"); "-" or ":" may part it from the message.
//
// What it reads:
// - one moment: "in 15 min", "in 2 hours 30 minutes", "через час",
//   "за 15 хвилин" (hours, minutes and seconds are real elapsed time, days and
//   weeks calendar days); "at 9", "at 9:30 pm", "в 9 вечера", "о 9:00";
//   "today", "tomorrow", "послезавтра"; a weekday ("friday", "в пятницу",
//   "у п'ятницю"); "next monday" (the Monday of next week, weeks starting on
//   `firstDayOfWeek`), "next week"; "on 25 december", "december 25th",
//   "25 декабря", "25 грудня", with or without a year; "2027-01-05",
//   "25.12.2026". A time already past today means the next day; a weekday
//   or a date without a year that is past means its next one; a date with a
//   year or "today" that is past, or a date that does not exist, is an error.
//   Without a time of day a date takes the current time of day.
// - daily: "every day 7:00", "daily", "every weekday", "every monday and
//   thursday 19:00", "mondays", "каждый день", "по будням",
//   "по понедельникам и четвергам", "щодня", "по буднях", "щопонеділка";
//   a time of day is required.
// - a countdown: "timer 25 min", "таймер на 25 минут", "таймер 1 год".
struct ReminderExpression {
    enum class Kind { Once, Daily, Timer };
    Kind kind = Kind::Once;
    // Once: the moment; Daily: today's date at the time of day; Timer: the
    // moment the countdown ends, counted from the `now` of the parse.
    DateTime when;
    int32_t weekDays = 0;      // Daily: CAlarmLine's mask, bit 0 Sunday ... bit 6 Saturday
    int64_t timerSeconds = 0;  // Timer
    std::string text;          // the words that remain, trimmed (UTF-8)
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

// `firstDayOfWeek` 1 Sunday ... 7 Saturday (for "next week"-like phrases;
// other values count as Monday). `now` is local time.
ReminderParse ParseReminderExpression(const std::string& input, const DateTime& now,
                                      int firstDayOfWeek);

// A new reminder as the editor would make it, with the expression's time rule
// and text. `showSeconds` is the message duration of a new reminder (the
// program's setting). A timer counts from `now`, in real elapsed time, so a
// countdown across a change of clocks lasts as long as it says.
CAlarmLine MakeReminder(const ReminderExpression& expression, const DateTime& now,
                        int32_t showSeconds = CAlarmDoc::kDefaultShowSeconds);
