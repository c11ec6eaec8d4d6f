/*
 * Checks DateTime against OLE automation day numbers, where day 0 is 30 Dec 1899 and the fraction
 * is the time of day, converting from calendar fields and back. It also covers field validation,
 * the order of negative values, comparisons with invalid values, rounding to whole seconds,
 * strftime formatting, ISO parsing and conversion to and from time_t. DateTimeSpan is checked as a
 * count of days and for how it rounds to whole minutes and seconds.
 */
#include "model/datetime.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/datetimespan.h"

namespace {

// One calendar moment as fields, with the OLE day number it must map to exactly.
struct CalendarCase {
    int y, mo, d, h, mi, s;
    double ole;
};

// Known OLE automation dates, including the negative range where the time of
// day is a positive fraction of a negative day number.
const CalendarCase kCalendar[] = {
    {1899, 12, 30, 0, 0, 0, 0.0},    {1899, 12, 31, 0, 0, 0, 1.0},
    {1900, 1, 1, 0, 0, 0, 2.0},      {1899, 12, 29, 6, 0, 0, -1.25},
    {1899, 12, 29, 18, 0, 0, -1.75}, {1800, 1, 1, 0, 0, 0, -36522.0},
    {2000, 2, 29, 0, 0, 0, 36585.0}, {2023, 3, 15, 12, 0, 0, 45000.5},
    {100, 1, 1, 0, 0, 0, -657434.0}, {9999, 12, 31, 0, 0, 0, 2958465.0},
};

TEST(DateTime, ConvertsKnownDatesBothWays) {
    for (const auto& c : kCalendar) {
        // Each case runs both ways: fields to number, then the number back to the same six fields.
        SCOPED_TRACE(c.ole);
        const DateTime dt(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_TRUE(dt.IsValid());
        EXPECT_DOUBLE_EQ(dt.ole(), c.ole);
        const DateTime back(c.ole);
        EXPECT_EQ(back.GetYear(), c.y);
        EXPECT_EQ(back.GetMonth(), c.mo);
        EXPECT_EQ(back.GetDay(), c.d);
        EXPECT_EQ(back.GetHour(), c.h);
        EXPECT_EQ(back.GetMinute(), c.mi);
        EXPECT_EQ(back.GetSecond(), c.s);
    }
}

TEST(DateTime, EveryDayOfFourCenturiesRoundTrips) {
    // Walks day by day, so a month or leap-year slip anywhere shows up.
    DateTime prev(1800, 1, 1);
    int checked = 0;
    // Runs from the day after 1800-01-01 (ole -36522) to just below 146097 - 36522 = 109575, so
    // 146096 days, one short of a whole 400-year Gregorian cycle.
    for (double ole = prev.ole() + 1; ole < 146097 - 36522; ole += 1) {
        const DateTime dt(ole);
        const DateTime rebuilt(dt.GetYear(), dt.GetMonth(), dt.GetDay(), 0, 0, 0);
        ASSERT_DOUBLE_EQ(rebuilt.ole(), ole);
        ASSERT_EQ((dt - prev).days(), 1.0);
        // prev % 7 + 1 turns 7 (Saturday) into 1 (Sunday) and otherwise adds one, so the weekday
        // must cycle through 1..7 without a gap.
        ASSERT_EQ(dt.GetDayOfWeek(), prev.GetDayOfWeek() % 7 + 1);
        prev = dt;
        ++checked;
    }
    EXPECT_GT(checked, 100000);
}

TEST(DateTime, WeekdaysAreSundayBased) {
    EXPECT_EQ(DateTime(1899, 12, 30).GetDayOfWeek(), 7);  // Saturday
    EXPECT_EQ(DateTime(2024, 5, 12).GetDayOfWeek(), 1);   // Sunday
    EXPECT_EQ(DateTime(2024, 5, 13).GetDayOfWeek(), 2);   // Monday
    EXPECT_EQ(DateTime(1800, 1, 1).GetDayOfWeek(), 4);    // Wednesday
}

TEST(DateTime, RefusesFieldsThatDoNotExist) {
    // Each row breaks one field: 29 Feb in a common year, 31 April, month 13, day 0, hour 24,
    // minute 60, second 60, and the years just outside 100..9999.
    const int bad[][6] = {{2023, 2, 29, 0, 0, 0}, {2024, 4, 31, 0, 0, 0}, {2024, 13, 1, 0, 0, 0},
                          {2024, 1, 0, 0, 0, 0},  {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0},
                          {2024, 1, 1, 0, 0, 60}, {99, 12, 31, 0, 0, 0},  {10000, 1, 1, 0, 0, 0}};
    for (const auto& f : bad) {
        EXPECT_FALSE(DateTime(f[0], f[1], f[2], f[3], f[4], f[5]).IsValid())
            << f[0] << "-" << f[1] << "-" << f[2];
    }
    EXPECT_TRUE(DateTime(2024, 2, 29).IsValid());
    EXPECT_TRUE(DateTime(2000, 2, 29).IsValid());
    // 1900 is divisible by 100 but not by 400, so it has no 29 February.
    EXPECT_FALSE(DateTime(1900, 2, 29).IsValid());
}

TEST(DateTime, NegativeDatesOrderOnTheLinearScale) {
    // -1.75 (29 Dec 18:00) is later than -1.25 (29 Dec 06:00) though smaller as a number.
    const DateTime morning(-1.25), evening(-1.75), epoch(0.0);
    EXPECT_LT(morning, evening);
    EXPECT_GT(evening, morning);
    EXPECT_LT(evening, epoch);
    EXPECT_DOUBLE_EQ((evening - morning).days(), 0.5);
    // Adding 12 hours to 06:00 on day -1 gives 18:00 on day -1, which is -1.75; subtracting 12
    // hours from 0.25 (06:00 on day 0) also gives -1.75, not -0.25.
    EXPECT_DOUBLE_EQ((morning + DateTimeSpan(0, 12, 0, 0)).ole(), -1.75);
    EXPECT_DOUBLE_EQ((evening + DateTimeSpan(0, 6, 0, 0)).ole(), 0.0);
    EXPECT_DOUBLE_EQ((DateTime(0.25) - DateTimeSpan(0, 12, 0, 0)).ole(), -1.75);
}

TEST(DateTime, InvalidValuesCompareFalseWithEverything) {
    const DateTime bad = DateTime::MakeInvalid(), good(45000.0);
    // Like NaN, an invalid value is unequal even to itself, and every ordering test with it is
    // false.
    EXPECT_FALSE(bad == bad);
    EXPECT_FALSE(bad != good);
    EXPECT_FALSE(bad < good);
    EXPECT_FALSE(bad <= good);
    EXPECT_FALSE(good > bad);
    EXPECT_FALSE(good >= bad);
    EXPECT_FALSE((good + DateTimeSpan(1.0, DateTimeSpan::Invalid)).IsValid());
    // kMaxOle plus two days falls outside the range, so the sum is invalid rather than a wrapped
    // date.
    EXPECT_FALSE((DateTime(DateTime::kMaxOle) + DateTimeSpan(2, 0, 0, 0)).IsValid());
    EXPECT_FALSE(DateTime(std::nan("")) == DateTime(std::nan("")));
}

TEST(DateTime, FieldsRoundToTheNearestSecond) {
    const double oneSecond = 1.0 / 86400;
    // 59.6 seconds rounds to 60 and carries into minute 1; 59.4 seconds stays at 59.
    EXPECT_EQ(DateTime(45000.0 + 59 * oneSecond + oneSecond * 0.6).GetMinute(), 1);
    EXPECT_EQ(DateTime(45000.0 + 59 * oneSecond + oneSecond * 0.4).GetSecond(), 59);
    // Rounding across midnight moves the date too.
    EXPECT_EQ(DateTime(45000.0 - oneSecond * 0.2).GetDay(), DateTime(45000.0).GetDay());
}

TEST(DateTime, FormatsWithStrftime) {
    const DateTime dt(2008, 2, 29, 23, 5, 7);
    EXPECT_EQ(dt.Format("%m/%d/%Y %H:%M:%S"), "02/29/2008 23:05:07");
    EXPECT_EQ(dt.Format("%d.%m.%Y"), "29.02.2008");
    EXPECT_EQ(dt.Format(""), "");
    // Invalid and null differ: an invalid value formats as a fixed message, a null one as an empty
    // string.
    EXPECT_EQ(DateTime::MakeInvalid().Format("%Y"), "Invalid DateTime");
    EXPECT_EQ(DateTime::MakeNull().Format("%Y"), "");
    EXPECT_EQ(dt.ToIso(), "2008-02-29T23:05:07");
    EXPECT_EQ(DateTime(1899, 12, 29, 6, 0, 0).ToIso(), "1899-12-29T06:00:00");
    const std::string longFormat(2000, 'x');
    // A 2000-character format must still be expanded in full, with no part cut off.
    EXPECT_EQ(dt.Format(longFormat + "%Y"), longFormat + "2008");
}

TEST(DateTime, ParsesIso) {
    EXPECT_DOUBLE_EQ(DateTime::FromIso("2023-03-15T12:00:00").ole(), 45000.5);
    EXPECT_DOUBLE_EQ(DateTime::FromIso("2023-03-15 12:00:00").ole(), 45000.5);
    EXPECT_DOUBLE_EQ(DateTime::FromIso("2023-03-15").ole(), 45000.0);
    // Refused: empty text, a time without seconds, 30 February, a zone suffix, day-first order,
    // and a separator other than T or a space.
    for (const char* bad : {"", "2023-03-15T12:00", "2023-02-30T00:00:00", "2023-03-15T12:00:00Z",
                            "15.03.2023", "2023-03-15X12:00:00"}) {
        EXPECT_FALSE(DateTime::FromIso(bad).IsValid()) << bad;
    }
}

TEST(DateTime, LocalTimeComesFromTheCLibrary) {
    // Tests run with TZ=Europe/Berlin: 2024-03-31 01:00 UTC is 03:00 summer time.
    const DateTime dt = DateTime::FromTimeT(1711846800);
    EXPECT_EQ(dt.ToIso(), "2024-03-31T03:00:00");
    EXPECT_EQ(dt.ToTimeT(), 1711846800);
}

TEST(DateTimeSpan, IsBuiltFromWholeUnits) {
    EXPECT_DOUBLE_EQ(DateTimeSpan(1, 12, 0, 0).days(), 1.5);
    EXPECT_DOUBLE_EQ(DateTimeSpan(0, 0, 90, 0).days(), 90.0 / 1440);
    EXPECT_DOUBLE_EQ(DateTimeSpan(0, 0, 0, -30).days(), -30.0 / 86400);
    EXPECT_EQ(DateTimeSpan::FromMinutes(90).GetTotalMinutes(), 90);
}

TEST(DateTimeSpan, TruncatesAfterTheHalfSecondShift) {
    struct Case {
        double seconds;
        int64_t minutes;
        int64_t wholeSeconds;
    } cases[] = {
        {89 * 60 + 59.6, 90, 5400},
        {89 * 60 + 59.4, 89, 5399},
        {0.4, 0, 0},
        {-(89 * 60 + 59.6), -90, -5400},
        {-0.6, 0, -1},
        {59.5001, 1, 60},
    };
    for (const auto& c : cases) {
        const DateTimeSpan span(c.seconds / 86400);
        EXPECT_EQ(span.GetTotalMinutes(), c.minutes) << c.seconds;
        EXPECT_EQ(span.GetTotalSeconds(), c.wholeSeconds) << c.seconds;
    }
}

}  // namespace
