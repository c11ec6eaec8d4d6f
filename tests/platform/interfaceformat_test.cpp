/*
 * Pins the exact text InterfaceFormat gives for each interface language number: dates, times,
 * their format strings, the first day of the week, how typed reminders read numbers, week columns
 * and spans of seconds. Each case builds a format from a language number and compares whole
 * strings, so any change to padding, order or the clock shows up here.
 */
#include "platform/interfaceformat.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// One row per language number: the expected text for 13 December 2026 04:28:05, plus that
// language's date format and first weekday.
struct LanguageCase {
    int language;
    const char* date;
    const char* time;
    const char* dateAndTime;
    const char* dateFormat;
    Qt::DayOfWeek firstDay;
};

// 13 December 2026, 04:28:05, and the afternoon of 5 March 1926.
const LanguageCase kLanguages[] = {
    {0, "13.12.2026", "04:28", "13.12.2026 04:28", "dd.MM.yyyy", Qt::Monday},
    {1, "12/13/2026", "4:28 AM", "12/13/2026 4:28 AM", "M/d/yyyy", Qt::Sunday},
    {2, "13.12.2026", "04:28", "13.12.2026 04:28", "dd.MM.yyyy", Qt::Monday},
    // Any other setting is English.
    {9, "12/13/2026", "4:28 AM", "12/13/2026 4:28 AM", "M/d/yyyy", Qt::Sunday},
};

// Time drops the seconds, so 04:28:05 shows as 04:28, and WeekStartsOnSunday must agree with
// FirstDayOfWeek.
TEST(InterfaceFormat, DatesAndTimesOfEachLanguage) {
    const DateTime moment(2026, 12, 13, 4, 28, 5);
    for (const LanguageCase& c : kLanguages) {
        SCOPED_TRACE(c.language);
        const InterfaceFormat format(c.language);
        EXPECT_EQ(format.Date(moment).toStdString(), c.date);
        EXPECT_EQ(format.Time(moment).toStdString(), c.time);
        EXPECT_EQ(format.DateAndTime(moment).toStdString(), c.dateAndTime);
        EXPECT_EQ(format.DateFormat().toStdString(), c.dateFormat);
        EXPECT_EQ(format.FirstDayOfWeek(), c.firstDay);
        EXPECT_EQ(format.WeekStartsOnSunday(), c.firstDay == Qt::Sunday);
    }
}

TEST(InterfaceFormat, SaysHowATypedReminderReadsDatesAndTimes) {
    // "3/4" and "4:30" typed in a reminder.
    const std::pair<int, bool> cases[] = {{0, false}, {1, true}, {2, false}, {9, true}};
    // Languages marked true read "3/4" month first, as 4 March, and use a twelve-hour clock; the
    // rest read it as 3 April on a 24-hour clock.
    for (const auto& [language, english] : cases) {
        const InterfaceFormat format(language);
        EXPECT_EQ(format.MonthBeforeDay(), english) << language;
        EXPECT_EQ(format.TwelveHourClock(), english) << language;
        EXPECT_EQ(format.ForTypedReminders().dateOrder,
                  english ? NumericDateOrder::MonthFirst : NumericDateOrder::DayFirst)
            << language;
        EXPECT_EQ(format.ForTypedReminders().twelveHourClock, english) << language;
    }
}

TEST(InterfaceFormat, YearsAlwaysHaveFourDigits) {
    // Ukrainian and English short dates have two-digit years of their own.
    const DateTime longAgo(1926, 3, 5, 16, 7, 0);
    EXPECT_EQ(InterfaceFormat(2).Date(longAgo), "05.03.1926");
    EXPECT_EQ(InterfaceFormat(1).DateAndTime(longAgo), "3/5/1926 4:07 PM");
    EXPECT_EQ(InterfaceFormat(0).DateAndTime(longAgo), "05.03.1926 16:07");
    // Year 100 is padded to 0100, so the four-digit rule also holds for years with fewer digits.
    EXPECT_EQ(InterfaceFormat(1).Date(DateTime(100, 1, 2)), "1/2/0100");
}

TEST(InterfaceFormat, TimesWithSeconds) {
    const DateTime moment(2026, 12, 13, 16, 28, 5);
    EXPECT_EQ(InterfaceFormat(0).TimeWithSecondsFormat(), "HH:mm:ss");
    EXPECT_EQ(InterfaceFormat(1).TimeWithSecondsFormat(), "h:mm:ss AP");
    EXPECT_EQ(InterfaceFormat(1).DateAndTimeWithSeconds(moment), "12/13/2026 4:28:05 PM");
    EXPECT_EQ(InterfaceFormat(2).DateAndTimeWithSeconds(moment), "13.12.2026 16:28:05");
    // An invalid moment gives the same fixed text here as in the calls without seconds.
    EXPECT_EQ(InterfaceFormat(0).DateAndTimeWithSeconds(DateTime::MakeInvalid()),
              "Invalid DateTime");
}

TEST(InterfaceFormat, MomentsThatAreNotValid) {
    for (int language : {0, 1, 2}) {
        const InterfaceFormat format(language);
        EXPECT_EQ(format.Date(DateTime::MakeInvalid()), "Invalid DateTime");
        EXPECT_EQ(format.Time(DateTime::MakeInvalid()), "Invalid DateTime");
        EXPECT_EQ(format.DateAndTime(DateTime::MakeInvalid()), "Invalid DateTime");
        // A null moment, unlike an invalid one, gives empty text.
        EXPECT_EQ(format.DateAndTime(DateTime::MakeNull()), "");
    }
}

TEST(InterfaceFormat, SpansAsHoursMinutesSeconds) {
    struct Case {
        int64_t seconds;
        const char* text;
    } const cases[] = {
        {0, "0:00:00"},          {5, "0:00:05"},       {120, "0:02:00"},
        {90 * 60, "1:30:00"},    {65 * 60, "1:05:00"}, {23 * 3600 + 59 * 60, "23:59:00"},
        {25 * 3600, "25:00:00"}, {-61, "-0:01:01"},    {INT64_MIN, "-2562047788015215:30:08"},
    };
    // Hours are neither wrapped at 24 nor padded, minutes and seconds always take two digits, and
    // one minus sign goes before the whole span. INT64_MIN has no positive int64 counterpart, yet
    // must print as 9223372036854775808 seconds: 2562047788015215 hours with 1808 seconds left,
    // which is 30:08.
    for (const Case& c : cases) {
        EXPECT_EQ(InterfaceFormat::Span(c.seconds).toStdString(), c.text) << c.seconds;
    }
}

TEST(InterfaceFormat, WeekColumnsFollowTheFirstDay) {
    // dayOfWeek 1 Sunday ... 7 Saturday.
    const InterfaceFormat english(1);
    const InterfaceFormat russian(0);
    // Sunday-first columns are dayOfWeek minus 1. Monday-first ones move Sunday to the end, as
    // (dayOfWeek + 5) % 7 gives: 2 to 0, 7 to 5 and 1 to 6.
    EXPECT_EQ(english.WeekColumn(1), 0);
    EXPECT_EQ(english.WeekColumn(2), 1);
    EXPECT_EQ(english.WeekColumn(7), 6);
    EXPECT_EQ(russian.WeekColumn(2), 0);
    EXPECT_EQ(russian.WeekColumn(7), 5);
    EXPECT_EQ(russian.WeekColumn(1), 6);
}

}  // namespace
