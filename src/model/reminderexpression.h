#pragma once

#include <cstdint>
#include <string>

#include "model/alarmdoc.h"
#include "model/alarmline.h"
#include "model/datetime.h"
#include "model/reminderparse.h"
#include "model/reminderwords.h"

// A reminder typed as one line: a time expression and the message that
// remains ("tomorrow 9:00 dentist", "через 15 минут чай",
// "щодня о 7:00 прокинутися"). English, Russian and Ukrainian are read at
// once, case and extra blanks ignored, common slips too ("tmrw", "завтро",
// "чрез"). The expression stands at the start of the line, at its end, or
// both ("tomorrow call mom at 5pm"); "-" or ":" may part it from the
// message. "remind me (to)", "напомни (мне)", "нагадай (мені)" before it
// are not part of the message.
//
// What it reads:
// - one moment: "in 15 min", "in 2 hours 30 minutes", "in 1.5 hours",
//   "in twenty minutes", "через час", "через 1,5 часа", "за 15 хвилин",
//   "in a month" (hours, minutes and seconds are real elapsed time, days,
//   weeks, months and years calendar ones); "at 9", "at 9:30 pm", "в 9
//   вечера", "о 9:00", "at seven thirty", "о сьомій"; "today", "tomorrow",
//   "послезавтра"; a part of the day ("tomorrow morning", "сегодня
//   вечером", "tonight", "у п'ятницю ввечері": morning 9:00, afternoon
//   15:00, evening and tonight 19:00, night 22:00, "в обед" 13:00; with an
//   hour the part says which half of the day it is in, "вечером в 8" is
//   20:00); a weekday ("friday", "в пятницу", "у п'ятницю", "thu 17:00");
//   "next friday" (the Friday of next week, weeks starting on
//   `firstDayOfWeek`; said on a Sunday the coming Friday, but where weeks
//   start on Sunday "next monday" is not tomorrow), "next week";
//   "on 25 december", "december 25th", "25 декабря", "25 грудня", with or
//   without a year; "2027-01-05", "25.12.2026", "3/15" (in `locale`); a day
//   of the month alone: "on the 20th", "20 числа", "20-го" (its next
//   coming). A time already past today means the next day; a weekday or a
//   date without a year that is past means its next one; a date with a
//   year or "today" that is past, "yesterday", "last friday" and "2 days
//   ago", or a date that does not exist, is an error. Without a time of day
//   a date takes the current time of day.
// - daily: "every day 7:00", "daily", "every weekday", "every monday and
//   thursday 19:00", "mon-fri 9:00", "every morning", "mondays", "каждый
//   день", "каждый будний день", "по будням", "по понедельникам и
//   четвергам", "щодня", "щобудня", "по буднях", "щопонеділка", "щоранку";
//   a time of day (or a part of the day) is required.
// - a countdown: "timer 25 min", "таймер на 25 минут", "таймер 1 год".
//
// What it cannot place it refuses rather than guess: a repetition it cannot
// keep ("every month", "every other day"), a time of day it did not read
// ("tomorrow 10-11"), a bare number after a day ("tomorrow 5").
//
// `firstDayOfWeek` 1 Sunday ... 7 Saturday (for "next week"-like phrases;
// other values count as Monday); `locale`: how the interface language writes
// dates with slashes and times. `now` is local time.
ReminderParse ParseReminderExpression(const std::string& input, const DateTime& now,
                                      int firstDayOfWeek, ReminderLocale locale = {});

// A new reminder as the editor would make it, with the expression's time rule
// and text. `showSeconds` is the message duration of a new reminder (the
// program's setting). A timer counts from `now`, in real elapsed time, so a
// countdown across a change of clocks lasts as long as it says; a timer
// without a message is named by its expression ("timer 25 min").
CAlarmLine MakeReminder(const ReminderExpression& expression, const DateTime& now,
                        int32_t showSeconds = CAlarmDoc::kDefaultShowSeconds);
