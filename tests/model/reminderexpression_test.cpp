/*
 * Drives ParseReminderExpression over tables of typed phrases in English, Russian and Ukrainian,
 * and compares each result with one expected line of text rendered by Line from
 * reminderparseline.h. ExpectAll parses each Case at its own fixed moment and first day of the
 * week. Besides the line, it checks that a daily rule keeps now's date and that a refusal carries
 * a non-empty one-line message. Later tests cover month, year and leap-day edges, the clock
 * changes and the exact wording of error messages. They also run prefixes and random mixes of
 * words, and check the CAlarmLine that MakeReminder builds from a parsed expression.
 */
#include "model/reminderexpression.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "reminderparseline.h"

namespace {

using Problem = ReminderParse::Problem;
using reminderlines::Line;

// Values for the firstDayOfWeek argument: 1 makes weeks begin on Sunday, 2 on Monday. This decides
// where next week starts, as the Saturday and Sunday rows further down show.
constexpr int kSunday = 1;
constexpr int kMonday = 2;

// Wednesday 11 March 2026, a second-exact moment of the morning.
const char kWednesday[] = "2026-03-11T10:15:42";

// One table row: the phrase, its expected Line rendering, and the moment and first day of the week
// to parse at. Rows that leave out the last two parse at kWednesday with weeks that begin on
// Monday.
struct Case {
    const char* input;
    const char* expected;
    const char* now = kWednesday;
    int firstDayOfWeek = kMonday;
};

// Parses every case on its own from its own moment, so rows share no state and their order within
// a table does not matter.
void ExpectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        const DateTime now = DateTime::FromIso(c.now);
        // ASSERT leaves the helper at a malformed moment string, so a typo in a table fails at
        // once instead of parsing against an invalid now.
        ASSERT_TRUE(now.IsValid()) << c.now;
        const ReminderParse parse = ParseReminderExpression(c.input, now, c.firstDayOfWeek);
        // The streamed phrase and moment name the failing row, because every row of a table
        // reaches this one check.
        EXPECT_EQ(Line(parse), c.expected) << "\"" << c.input << "\" at " << c.now;
        // A daily rule carries a time of day and weekdays, yet its when must still fall on now's
        // calendar day, even for 2:30 on the morning the clocks skip that hour.
        if (parse.ok && parse.value.kind == ReminderExpression::Kind::Daily) {
            EXPECT_EQ(parse.value.when.GetDayNumber(), now.GetDayNumber()) << c.input;
        }
        // Every refusal must carry text for the user, and a line break in it fails the row, so the
        // message always fits on one line.
        if (!parse.ok) {
            EXPECT_FALSE(parse.error.empty()) << c.input;
            EXPECT_EQ(parse.error.find('\n'), std::string::npos) << c.input;
        }
    }
}

// With now at 10:15:42 on a Wednesday, offsets keep the seconds, so in 15 min gives 10:30:42. A
// bare clock time drops the seconds and moves to tomorrow once it has passed, so at 9 gives 12
// March while at 11 stays today. A date without a time keeps now's time of day. Timers show total
// seconds: 1 h 30 min gives 3600 + 1800 = 5400.
TEST(ReminderExpression, ReadsTheEnglishPhrases) {
    ExpectAll({
        {"in 15 min tea", "once 2026-03-11T10:30:42|tea"},
        {"in 15 mins", "once 2026-03-11T10:30:42|"},
        {"in 1 minute", "once 2026-03-11T10:16:42|"},
        {"in 15min", "once 2026-03-11T10:30:42|"},
        {"in 2 hours 30 minutes call", "once 2026-03-11T12:45:42|call"},
        {"in 2 hours and 30 minutes", "once 2026-03-11T12:45:42|"},
        {"in 2 h 30 m", "once 2026-03-11T12:45:42|"},
        {"in 2hrs", "once 2026-03-11T12:15:42|"},
        {"in 1h30m", "once 2026-03-11T11:45:42|"},
        {"in an hour", "once 2026-03-11T11:15:42|"},
        {"in half an hour", "once 2026-03-11T10:45:42|"},
        {"in 90 sec", "once 2026-03-11T10:17:12|"},
        {"in 3 days", "once 2026-03-14T10:15:42|"},
        {"in 2 weeks at 9:00", "once 2026-03-25T09:00:00|"},
        {"at 9 dentist", "once 2026-03-12T09:00:00|dentist"},
        {"at 11", "once 2026-03-11T11:00:00|"},
        {"at 9:30 pm", "once 2026-03-11T21:30:00|"},
        {"at 9:30pm", "once 2026-03-11T21:30:00|"},
        {"9pm film", "once 2026-03-11T21:00:00|film"},
        {"at 9 p.m.", "once 2026-03-11T21:00:00|"},
        {"at 12 am", "once 2026-03-12T00:00:00|"},
        {"at 12 pm", "once 2026-03-11T12:00:00|"},
        {"at 12:30 a.m.", "once 2026-03-12T00:30:00|"},
        {"at 9 o'clock", "once 2026-03-12T09:00:00|"},
        {"at noon lunch", "once 2026-03-11T12:00:00|lunch"},
        {"at midnight", "once 2026-03-12T00:00:00|"},
        {"10:16", "once 2026-03-11T10:16:00|"},
        // Past by seconds: tomorrow.
        {"10:15", "once 2026-03-12T10:15:00|"},
        {"tomorrow 9:00 dentist", "once 2026-03-12T09:00:00|dentist"},
        {"tomorrow at 9", "once 2026-03-12T09:00:00|"},
        {"tomorrow dentist", "once 2026-03-12T10:15:42|dentist"},
        {"day after tomorrow 8:00", "once 2026-03-13T08:00:00|"},
        {"today 11:00", "once 2026-03-11T11:00:00|"},
        {"today", "once 2026-03-11T10:15:42|"},
        {"friday 18:00 party", "once 2026-03-13T18:00:00|party"},
        {"on friday at 6pm", "once 2026-03-13T18:00:00|"},
        {"on fri 18:00", "once 2026-03-13T18:00:00|"},
        {"wednesday 11:00", "once 2026-03-11T11:00:00|"},
        {"wednesday 9:00", "once 2026-03-18T09:00:00|"},
        {"this friday 9:00", "once 2026-03-13T09:00:00|"},
        {"next monday 8:30", "once 2026-03-16T08:30:00|"},
        {"next wednesday 8:30", "once 2026-03-18T08:30:00|"},
        {"next week 9:00", "once 2026-03-16T09:00:00|"},
        {"on 25 december 14:00 xmas", "once 2026-12-25T14:00:00|xmas"},
        {"december 25th 2:00pm", "once 2026-12-25T14:00:00|"},
        {"on the 1st of april 9:00", "once 2026-04-01T09:00:00|"},
        {"25 dec 2027 9:00", "once 2027-12-25T09:00:00|"},
        {"2027-01-05 10:00 x", "once 2027-01-05T10:00:00|x"},
        {"2027-01-05T10:00 x", "once 2027-01-05T10:00:00|x"},
        {"2027-01-05", "once 2027-01-05T10:15:42|"},
        {"every day 7:00 wake", "daily 07:00:00 Mon,Tue,Wed,Thu,Fri,Sat,Sun|wake"},
        {"daily at 7:00", "daily 07:00:00 Mon,Tue,Wed,Thu,Fri,Sat,Sun|"},
        {"every weekday 7:30", "daily 07:30:00 Mon,Tue,Wed,Thu,Fri|"},
        {"on weekdays at 7:30", "daily 07:30:00 Mon,Tue,Wed,Thu,Fri|"},
        {"every weekend 10:00", "daily 10:00:00 Sat,Sun|"},
        {"every monday and thursday 19:00 gym", "daily 19:00:00 Mon,Thu|gym"},
        {"every mon, thu and sat 19:00", "daily 19:00:00 Mon,Thu,Sat|"},
        {"mondays and thursdays at 7pm", "daily 19:00:00 Mon,Thu|"},
        {"every day 7:00:30", "daily 07:00:00 Mon,Tue,Wed,Thu,Fri,Sat,Sun|"},
        {"timer 25 min", "timer 1500|"},
        {"timer 1 h 30 min tea", "timer 5400|tea"},
        {"timer for 90 seconds", "timer 90|"},
        {"timer 2 days", "timer 172800|"},
    });
}

// The Russian rows repeat the English shapes and add word forms that change with the count
// (минуту, минуты, минут). They also add words for the part of the day after an hour: в 3 дня is
// 15:00 today and в 2 ночи is 02:00 tomorrow. Upper-case input is read too, and its message keeps
// the case as typed.
TEST(ReminderExpression, ReadsTheRussianPhrases) {
    ExpectAll({
        {"через 15 минут чай", "once 2026-03-11T10:30:42|чай"},
        {"через 1 минуту", "once 2026-03-11T10:16:42|"},
        {"через 2 минуты", "once 2026-03-11T10:17:42|"},
        {"через 5 мин.", "once 2026-03-11T10:20:42|"},
        {"через 2 часа 30 минут", "once 2026-03-11T12:45:42|"},
        {"через 5 часов", "once 2026-03-11T15:15:42|"},
        {"через час", "once 2026-03-11T11:15:42|"},
        {"через минуту", "once 2026-03-11T10:16:42|"},
        {"через полчаса", "once 2026-03-11T10:45:42|"},
        {"через полтора часа", "once 2026-03-11T11:45:42|"},
        {"через 3 дня", "once 2026-03-14T10:15:42|"},
        {"через неделю", "once 2026-03-18T10:15:42|"},
        {"завтра в 9:00 стоматолог", "once 2026-03-12T09:00:00|стоматолог"},
        {"ЗАВТРА В 9:00 Стоматолог", "once 2026-03-12T09:00:00|Стоматолог"},
        {"послезавтра в 9:00", "once 2026-03-13T09:00:00|"},
        {"сегодня в 11:00", "once 2026-03-11T11:00:00|"},
        {"в пятницу в 18:00 вечеринка", "once 2026-03-13T18:00:00|вечеринка"},
        {"в пятница 18:00", "once 2026-03-13T18:00:00|"},
        {"во вторник в 9", "once 2026-03-17T09:00:00|"},
        {"в воскресенье в 10:00", "once 2026-03-15T10:00:00|"},
        {"в субботу в 10:00", "once 2026-03-14T10:00:00|"},
        {"в следующий понедельник в 8:30", "once 2026-03-16T08:30:00|"},
        {"в следующую пятницу в 8:30", "once 2026-03-20T08:30:00|"},
        {"на следующей неделе в 9:00", "once 2026-03-16T09:00:00|"},
        {"в 9 вечера", "once 2026-03-11T21:00:00|"},
        {"в 3 дня", "once 2026-03-11T15:00:00|"},
        {"в 9 часов утра", "once 2026-03-12T09:00:00|"},
        {"в 2 ночи", "once 2026-03-12T02:00:00|"},
        {"в 9.30", "once 2026-03-12T09:30:00|"},
        {"в полдень обед", "once 2026-03-11T12:00:00|обед"},
        {"25 декабря в 14:00", "once 2026-12-25T14:00:00|"},
        {"25 декабря 2027 года в 14:00", "once 2027-12-25T14:00:00|"},
        {"25.12 в 14:00", "once 2026-12-25T14:00:00|"},
        {"25.12.2026 ёлка", "once 2026-12-25T10:15:42|ёлка"},
        {"каждый день в 7:00 подъём", "daily 07:00:00 Mon,Tue,Wed,Thu,Fri,Sat,Sun|подъём"},
        {"ежедневно в 7:00", "daily 07:00:00 Mon,Tue,Wed,Thu,Fri,Sat,Sun|"},
        {"по будням в 7:30", "daily 07:30:00 Mon,Tue,Wed,Thu,Fri|"},
        {"по будним дням в 7:30", "daily 07:30:00 Mon,Tue,Wed,Thu,Fri|"},
        {"по выходным в 10:00", "daily 10:00:00 Sat,Sun|"},
        {"по понедельникам и четвергам в 19:00", "daily 19:00:00 Mon,Thu|"},
        {"каждую среду в 19:00", "daily 19:00:00 Wed|"},
        {"каждые выходные в 10:00", "daily 10:00:00 Sat,Sun|"},
        {"каждый понедельник и четверг в 19:00", "daily 19:00:00 Mon,Thu|"},
        {"таймер 25 минут", "timer 1500|"},
        {"таймер на 25 минут чай", "timer 1500|чай"},
    });
}

// Ukrainian rows write the apostrophe three ways (ASCII, U+2019 and U+02BC), and all three read as
// the same Friday. Both за and через work for an offset from now.
TEST(ReminderExpression, ReadsTheUkrainianPhrases) {
    ExpectAll({
        {"за 15 хвилин чай", "once 2026-03-11T10:30:42|чай"},
        {"за 1 хвилину", "once 2026-03-11T10:16:42|"},
        {"за 2 хвилини", "once 2026-03-11T10:17:42|"},
        {"за 5 хв", "once 2026-03-11T10:20:42|"},
        {"за годину", "once 2026-03-11T11:15:42|"},
        {"через 2 години", "once 2026-03-11T12:15:42|"},
        {"за 5 годин", "once 2026-03-11T15:15:42|"},
        {"за півгодини", "once 2026-03-11T10:45:42|"},
        {"за 2 дні", "once 2026-03-13T10:15:42|"},
        {"за тиждень", "once 2026-03-18T10:15:42|"},
        {"завтра о 9:00 стоматолог", "once 2026-03-12T09:00:00|стоматолог"},
        {"післязавтра о 9:00", "once 2026-03-13T09:00:00|"},
        {"сьогодні о 11:00", "once 2026-03-11T11:00:00|"},
        {"у п'ятницю о 18:00", "once 2026-03-13T18:00:00|"},
        {"у п\u2019ятницю о 18:00", "once 2026-03-13T18:00:00|"},
        {"в п\u02BCятницю о 18:00", "once 2026-03-13T18:00:00|"},
        {"У П'ЯТНИЦЮ О 18:00", "once 2026-03-13T18:00:00|"},
        {"у неділю о 10:00", "once 2026-03-15T10:00:00|"},
        {"у вівторок об 11:00", "once 2026-03-17T11:00:00|"},
        {"наступного понеділка о 8:30", "once 2026-03-16T08:30:00|"},
        {"у наступний понеділок о 8:30", "once 2026-03-16T08:30:00|"},
        {"наступного тижня о 9:00", "once 2026-03-16T09:00:00|"},
        {"о 9 вечора", "once 2026-03-11T21:00:00|"},
        {"о 9 годині ранку", "once 2026-03-12T09:00:00|"},
        {"25 грудня о 14:00", "once 2026-12-25T14:00:00|"},
        {"25 грудня 2027 року о 14:00", "once 2027-12-25T14:00:00|"},
        {"щодня о 7:00 прокинутися", "daily 07:00:00 Mon,Tue,Wed,Thu,Fri,Sat,Sun|прокинутися"},
        {"кожного дня о 7:00", "daily 07:00:00 Mon,Tue,Wed,Thu,Fri,Sat,Sun|"},
        {"по буднях о 7:30", "daily 07:30:00 Mon,Tue,Wed,Thu,Fri|"},
        {"у вихідні о 10:00", "daily 10:00:00 Sat,Sun|"},
        {"кожні будні о 7:30", "daily 07:30:00 Mon,Tue,Wed,Thu,Fri|"},
        {"по понеділках і четвергах о 19:00", "daily 19:00:00 Mon,Thu|"},
        {"щопонеділка і щочетверга о 19:00", "daily 19:00:00 Mon,Thu|"},
        {"кожної середи о 19:00", "daily 19:00:00 Wed|"},
        {"таймер 25 хвилин", "timer 1500|"},
        {"таймер на 1 год", "timer 3600|"},
    });
}

// The message is what is left of the input once the time words are taken out, with runs of spaces
// collapsed, outer spaces trimmed and a dash or colon separator dropped. It may stand before or
// after the expression.
TEST(ReminderExpression, FindsTheMessageBeforeOrAfterTheExpression) {
    ExpectAll({
        {"  Tomorrow   9:00    Dentist   appointment ",
         "once 2026-03-12T09:00:00|Dentist appointment"},
        {"tomorrow 9:00 - dentist", "once 2026-03-12T09:00:00|dentist"},
        {"tomorrow 9:00: dentist", "once 2026-03-12T09:00:00|dentist"},
        {"dentist tomorrow 9:00", "once 2026-03-12T09:00:00|dentist"},
        {"dentist, tomorrow at 9", "once 2026-03-12T09:00:00|dentist"},
        {"call mom at 9", "once 2026-03-12T09:00:00|call mom"},
        {"buy 2 loaves at 11", "once 2026-03-11T11:00:00|buy 2 loaves"},
        {"купить хлеб завтра в 9", "once 2026-03-12T09:00:00|купить хлеб"},
        // Words that could begin an expression stay in the message when
        // nothing that tells a time follows them.
        {"at 11 meet at the station", "once 2026-03-11T11:00:00|meet at the station"},
        {"в 11 в магазин", "once 2026-03-11T11:00:00|в магазин"},
        {"tomorrow 9:00 sat exam", "once 2026-03-12T09:00:00|sat exam"},
        {"in 15 min 2 pills", "once 2026-03-11T10:30:42|2 pills"},
        // A short weekday name alone is a word of the message.
        {"sat exam at 9", "once 2026-03-12T09:00:00|sat exam"},
    });
}

// Rows pass their own now, and some a first day of the week, to show dates rolling over a month
// end, a year end and a week boundary. A day and month already past this year move to the next
// year, while 23:45 on the same 31 December stays today.
TEST(ReminderExpression, CrossesWeekEndsMonthEndsAndYearEnds) {
    ExpectAll({
        // Tuesday 31 March, late evening.
        {"at 9", "once 2026-04-01T09:00:00|", "2026-03-31T22:00:00"},
        {"in 3 hours", "once 2026-04-01T01:00:00|", "2026-03-31T22:00:00"},
        {"tomorrow 8:00", "once 2026-04-01T08:00:00|", "2026-03-31T22:00:00"},
        // Thursday 31 December.
        {"in 1 hour", "once 2027-01-01T00:30:00|", "2026-12-31T23:30:00"},
        {"tomorrow 9:00", "once 2027-01-01T09:00:00|", "2026-12-31T23:30:00"},
        {"friday 9:00", "once 2027-01-01T09:00:00|", "2026-12-31T23:30:00"},
        {"on 25 december 14:00", "once 2027-12-25T14:00:00|", "2026-12-31T23:30:00"},
        {"31 декабря в 23:00", "once 2027-12-31T23:00:00|", "2026-12-31T23:30:00"},
        {"31 декабря в 23:45", "once 2026-12-31T23:45:00|", "2026-12-31T23:30:00"},
        // Saturday 14 March: next week begins on Sunday or on Monday.
        {"sunday 9:00", "once 2026-03-15T09:00:00|", "2026-03-14T10:00:00"},
        {"next monday 9:00", "once 2026-03-16T09:00:00|", "2026-03-14T10:00:00", kMonday},
        {"next monday 9:00", "once 2026-03-16T09:00:00|", "2026-03-14T10:00:00", kSunday},
        // Sunday 15 March.
        {"next monday 9:00", "once 2026-03-16T09:00:00|", "2026-03-15T10:00:00", kMonday},
        {"next monday 9:00", "once 2026-03-23T09:00:00|", "2026-03-15T10:00:00", kSunday},
        {"next sunday 9:00", "once 2026-03-22T09:00:00|", "2026-03-15T10:00:00", kMonday},
        {"next sunday 9:00", "once 2026-03-22T09:00:00|", "2026-03-15T10:00:00", kSunday},
        {"next week 9:00", "once 2026-03-16T09:00:00|", "2026-03-15T10:00:00", kMonday},
        {"next week 9:00", "once 2026-03-22T09:00:00|", "2026-03-15T10:00:00", kSunday},
        {"next sunday 8:30", "once 2026-03-15T08:30:00|", kWednesday, kSunday},
        {"в следующее воскресенье в 8:30", "once 2026-03-22T08:30:00|", kWednesday, kMonday},
        {"sunday 9:00", "once 2026-03-22T09:00:00|", "2026-03-15T10:00:00"},
    });
}

// Dates are checked against the real calendar: the 29th of February exists only in a leap year. A
// date that cannot exist is refused as no-such-date, naming the words that gave it. A 29 February
// without a year picks the next leap year, which is 2028 when seen from 2026.
TEST(ReminderExpression, KnowsTheTwentyNinthOfFebruary) {
    ExpectAll({
        // 2028 is a leap year.
        {"tomorrow 9:00", "once 2028-02-29T09:00:00|", "2028-02-28T10:00:00"},
        {"in 1 day", "once 2028-02-29T10:00:00|", "2028-02-28T10:00:00"},
        {"29 february 9:00", "once 2028-02-29T09:00:00|", "2028-02-28T10:00:00"},
        {"29.02.2028 9:00", "once 2028-02-29T09:00:00|", "2028-02-28T10:00:00"},
        // Once it is past, the next one is four years away.
        {"29 february 9:00", "once 2032-02-29T09:00:00|", "2028-02-29T12:00:00"},
        // 2026 is not.
        {"tomorrow 9:00", "once 2026-03-01T09:00:00|", "2026-02-28T10:00:00"},
        {"29 февраля в 9:00", "once 2028-02-29T09:00:00|", "2026-02-28T10:00:00"},
        {"29 лютого 2027", "error no-such-date [29 лютого 2027]", "2026-02-28T10:00:00"},
        {"2027-02-29 9:00", "error no-such-date [2027-02-29]", "2026-02-28T10:00:00"},
        {"31 february 9:00", "error no-such-date [31 february]", "2026-02-28T10:00:00"},
        {"30 февраля", "error no-such-date [30 февраля]", "2026-02-28T10:00:00"},
        {"31 april", "error no-such-date [31 april]"},
        {"31.04", "error no-such-date [31.04]"},
    });
}

// Offsets in hours and minutes, and timers, count elapsed real time, so an hour from 01:30 on the
// spring change reads 03:30 on the clock. In 1 day and tomorrow move the calendar date and keep
// the clock time unless the clocks skip it. On 25 October, in 24 hours from 10:00 lands at 09:00
// because that day has 25 hours. These rows assume the local clock changes on the days named in
// the comments.
TEST(ReminderExpression, CountsHoursInRealTimeAcrossTheChangeOfClocks) {
    ExpectAll({
        // 29 March 2026: 02:00 CET becomes 03:00 CEST.
        {"in 1 hour", "once 2026-03-29T03:30:00|", "2026-03-29T01:30:00"},
        {"in 2 hours", "once 2026-03-29T04:30:00|", "2026-03-29T01:30:00"},
        {"timer 60 min", "timer 3600|", "2026-03-29T01:30:00"},
        // A time the clocks skip comes as late as the gap is long.
        {"at 2:30", "once 2026-03-29T03:30:00|", "2026-03-29T01:30:00"},
        {"in 1 day", "once 2026-03-29T03:30:00|", "2026-03-28T02:30:00"},
        {"tomorrow 2:30", "once 2026-03-29T03:30:00|", "2026-03-28T12:00:00"},
        // A daily rule keeps the time as typed.
        {"every day 2:30", "daily 02:30:00 Mon,Tue,Wed,Thu,Fri,Sat,Sun|", "2026-03-29T01:30:00"},
        // 25 October 2026: 03:00 CEST becomes 02:00 CET.
        {"in 2 hours", "once 2026-10-25T02:30:00|", "2026-10-25T01:30:00"},
        {"in 3 hours", "once 2026-10-25T03:30:00|", "2026-10-25T01:30:00"},
        {"in 1 day", "once 2026-10-25T10:00:00|", "2026-10-24T10:00:00"},
        {"in 24 hours", "once 2026-10-25T09:00:00|", "2026-10-24T10:00:00"},
        {"tomorrow 10:00", "once 2026-10-25T10:00:00|", "2026-10-24T10:00:00"},
    });
    // The timer ends when real time says.
    const ReminderParse timer =
        ParseReminderExpression("timer 60 min", DateTime(2026, 3, 29, 1, 30, 0), kMonday);
    // Timer rows show only timerSeconds, so this check shows that a timer's when also holds its
    // end. Sixty minutes from 01:30 pass the skipped hour and end at 03:30.
    EXPECT_EQ(timer.value.when.ToIso(), "2026-03-29T03:30:00");
}

// Each refusal names its kind and, in brackets, only the words it concerns: through in 15 blah
// quotes just in 15 blah. A conflict quotes both clashing parts in the order typed. A count of
// zero is unreadable rather than a moment equal to now, and a huge count is out-of-range.
TEST(ReminderExpression, SaysWhichWordsItCouldNotRead) {
    ExpectAll({
        {"", "error nothing"},
        {"   ", "error nothing"},
        {"dentist", "error no-time [dentist]"},
        {"buy bread", "error no-time [buy bread]"},
        {"in 15 blah", "error unreadable [in 15 blah]"},
        {"through in 15 blah", "error unreadable [in 15 blah]"},
        {"timer 25 blah", "error unreadable [timer 25 blah]"},
        {"in 0 min", "error unreadable [in 0 min]"},
        {"timer 0 min", "error unreadable [timer 0 min]"},
        {"at 25:00", "error no-such-time [at 25:00]"},
        {"at 9:75", "error no-such-time [at 9:75]"},
        {"13 pm", "error no-such-time [13 pm]"},
        {"в 0 утра", "error no-such-time [в 0 утра]"},
        {"call at 25:00", "error no-such-time [at 25:00]"},
        {"2020-01-05 10:00", "error past [2020-01-05 10:00]"},
        {"25 december 2025", "error past [25 december 2025]"},
        {"today 9:00", "error past [today 9:00]"},
        {"сегодня в 9:00", "error past [сегодня в 9:00]"},
        {"tomorrow friday 9:00", "error conflict [tomorrow] [friday]"},
        {"at 9 at 10", "error conflict [at 9] [at 10]"},
        {"every day", "error needs-time [every day]"},
        {"по будням", "error needs-time [по будням]"},
        {"every day tomorrow 9:00", "error conflict [every day] [tomorrow]"},
        {"timer 5 min tomorrow", "error conflict [timer 5 min] [tomorrow]"},
        {"tomorrow timer 5 min", "error conflict [tomorrow] [timer 5 min]"},
        {"in 2 hours at 9", "error conflict [in 2 hours] [at 9]"},
        {"in 2 days friday", "error conflict [in 2 days] [friday]"},
        {"in 999999 weeks", "error out-of-range [in 999999 weeks]"},
        {"timer 999999 weeks", "error out-of-range [timer 999999 weeks]"},
    });
    // The error text for the user quotes the offending words exactly as the bracketed part of Line
    // shows them, wrapped in a short phrase for the kind.
    const ReminderParse parse =
        ParseReminderExpression("31 february 9:00", DateTime::FromIso(kWednesday), kMonday);
    EXPECT_EQ(parse.error, "no such date: \"31 february\"");
    const ReminderParse broken =
        ParseReminderExpression("in 15 blah", DateTime::FromIso(kWednesday), kMonday);
    EXPECT_EQ(broken.error, "could not read \"in 15 blah\"");
}

// Whatever comes (a cut-off line, bytes that are not UTF-8, words in any
// order), the answer is a valid moment or a reason.
void ExpectAnswer(const std::string& input, const DateTime& now) {
    const ReminderParse parse = ParseReminderExpression(input, now, kMonday);
    if (parse.ok) {
        EXPECT_TRUE(parse.value.when.IsValid()) << input;
        // The message is cut from the input with runs of spaces collapsed, so it can never be
        // longer than the input it came from.
        EXPECT_LE(parse.value.text.size(), input.size()) << input;
    } else {
        EXPECT_NE(parse.problem, Problem::None) << input;
        EXPECT_FALSE(parse.error.empty()) << input;
    }
}

// The moment is the last half minute of the leap day 29 February 2028, so tomorrow or any offset
// crosses the end of a day and a month at once.
TEST(ReminderExpression, AnswersEveryPrefixAndAnyMixOfWords) {
    const DateTime now(2028, 2, 29, 23, 59, 30);
    for (const char* line :
         {"on 25 december 2027 at 9:30 pm xmas", "через 2 часа 30 минут позвонить",
          "у наступний понеділок о 8:30 нарада", "щопонеділка і щочетверга о 19:00 спорт",
          "2027-01-05T10:00:00 x", "timer 1h30m tea"}) {
        const std::string input(line);
        // Every cut, also inside a Cyrillic letter.
        for (size_t n = 0; n <= input.size(); ++n) {
            ExpectAnswer(input.substr(0, n), now);
        }
    }
    // Words chosen to collide: dates and times both valid and invalid (25:00, 2027-02-29), a zero
    // and a huge count, words from all three languages, punctuation, and a pair of bytes that do
    // not form valid text.
    const std::vector<std::string> vocabulary = {
        "in",     "at",     "on",       "every", "next",       "timer",    "and",  "tomorrow",
        "friday", "fri",    "december", "29",    "31",         "february", "9:30", "25:00",
        "12",     "pm",     "min",      "hours", "2027-02-29", "25.12",    "9.30", "через",
        "в",      "завтра", "часа",     "по",    "будням",     "за",       "о",    "п'ятницю",
        "щодня",  "0",      "999999",   "weeks", "\xff\xfe",   "-",        ","};
    // A fixed seed makes the 3000 inputs identical on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        std::string input;
        // Gives 0 to 6 words; with 0 the input is empty and must come back as a refusal.
        const int words = static_cast<int>(random() % 7);
        for (int w = 0; w < words; ++w) {
            input += vocabulary[random() % vocabulary.size()];
            // Every word, the last included, is followed by a space or two, so inputs also end in
            // trailing whitespace. About one gap in five is a double space.
            input += random() % 5 == 0 ? "  " : " ";
        }
        ExpectAnswer(input, now);
    }
}

// MakeReminder turns a parsed expression into a CAlarmLine. A one-off reminder comes out armed,
// with the on-screen display shown for the given seconds, nothing done afterwards, no sound,
// program or notifier, and all weekdays set. When the seconds argument is left out,
// kDefaultShowSeconds is used.
TEST(ReminderExpression, MakesTheReminderTheEditorWould) {
    const DateTime now(2026, 3, 11, 10, 15, 42);

    const ReminderParse once = ParseReminderExpression("tomorrow 9:00 dentist", now, kMonday);
    // ASSERT stops the test here, so the checks below never read the value of a failed parse.
    ASSERT_TRUE(once.ok);
    const CAlarmLine a = MakeReminder(once.value, now, 45);
    EXPECT_EQ(a.m_dtTime.ToIso(), "2026-03-12T09:00:00");
    EXPECT_EQ(a.m_strText, "dentist");
    EXPECT_EQ(a.m_bDaily, 0);
    EXPECT_EQ(a.m_bTimer, 0);
    EXPECT_EQ(a.m_nState, CAlarmLine::Armed);
    EXPECT_EQ(a.m_nShowSeconds, 45);
    EXPECT_EQ(a.m_bShowOSD, 1);
    EXPECT_EQ(a.m_nAfterAction, CAlarmLine::DoNothing);
    EXPECT_EQ(a.m_nWeekDays, CAlarmLine::kAllWeekDays);
    EXPECT_TRUE(a.m_strSound.empty() && a.m_strProgram.empty() && a.m_strNotifier.empty());
    EXPECT_EQ(MakeReminder(once.value, now).m_nShowSeconds, CAlarmDoc::kDefaultShowSeconds);

    const ReminderParse daily =
        ParseReminderExpression("по понедельникам и четвергам в 19:00 спорт", now, kMonday);
    ASSERT_TRUE(daily.ok);
    const CAlarmLine d = MakeReminder(daily.value, now, 60);
    EXPECT_EQ(d.m_bDaily, 1);
    EXPECT_EQ(d.m_bTimer, 0);
    // 0x12 sets bits 1 and 4. With bit 0 for Sunday, as Line in reminderparseline.h reads the
    // mask, that means Monday and Thursday.
    EXPECT_EQ(d.m_nWeekDays, 0x12);
    EXPECT_EQ(d.m_strText, "спорт");
    // It falls due on Thursday at 19:00 and not on Wednesday.
    EXPECT_TRUE(d.IsEnabledToday(DateTime(2026, 3, 12, 19, 0, 0)));
    EXPECT_TRUE(d.IsActiveAt(DateTime(2026, 3, 12, 19, 0, 30)));
    EXPECT_FALSE(d.IsEnabledToday(DateTime(2026, 3, 11, 19, 0, 0)));

    // Each row gives the end a timer stores in m_dtTime and the m_nTimerMinutes kept with it. The
    // minutes hold the duration without whole days and without seconds: 25 hours is 1500 minutes,
    // less 1440 for the day, which gives 60, and 1 min 30 sec gives 1.
    struct TimerCase {
        const char* input;
        DateTime now;
        const char* end;
        int minutes;
    };
    for (const TimerCase& c : {
             TimerCase{"timer 90 min", now, "2026-03-11T11:45:42", 90},
             // Whole days are not kept in the minutes, as in the editor.
             TimerCase{"timer 25 hours", now, "2026-03-12T11:15:42", 60},
             TimerCase{"timer 1 min 30 sec", now, "2026-03-11T10:17:12", 1},
             // Two hours of real time while the clocks go back one.
             TimerCase{"timer 120 min", DateTime(2026, 10, 25, 1, 45, 0), "2026-10-25T02:45:00",
                       120},
         }) {
        // The last row starts at 01:45 on 25 October. Its 120 minutes of real time end at 02:45 on
        // the clock after it turns back an hour, while the stored minutes stay 120.
        const ReminderParse timer = ParseReminderExpression(c.input, c.now, kMonday);
        ASSERT_TRUE(timer.ok) << c.input;
        const CAlarmLine t = MakeReminder(timer.value, c.now, 60);
        EXPECT_EQ(t.m_bTimer, 1) << c.input;
        EXPECT_EQ(t.m_bDaily, 0) << c.input;
        EXPECT_EQ(t.m_dtTime.ToIso(), c.end) << c.input;
        EXPECT_EQ(t.m_nTimerMinutes, c.minutes) << c.input;
    }
}

}  // namespace
