/*
 * Checks the calendar's date limits, 1 December 1900 to 31 January 2200, and its month and day
 * steps. Every result is clamped into those limits and has no time of day, and an invalid date
 * stays invalid.
 */
#include "view/calnavigation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Iso(const DateTime& date) {
    // Invalid dates print as "invalid", so an unclampable date can be compared as text like any
    // other result.
    return date.IsValid() ? date.Format("%Y-%m-%d") : std::string("invalid");
}

TEST(CalNavigation, LimitsAndClamp) {
    EXPECT_EQ(Iso(CalNavigation::MinDate()), "1900-12-01");
    EXPECT_EQ(Iso(CalNavigation::MaxDate()), "2200-01-31");
    struct Case {
        DateTime date;
        bool inside;
        const char* clamped;
    } cases[] = {
        {DateTime(1900, 11, 30, 23, 59, 59), false, "1900-12-01"},
        {DateTime(1900, 12, 1, 12, 0, 0), true, "1900-12-01"},
        {DateTime(2024, 5, 15, 18, 0, 0), true, "2024-05-15"},
        {DateTime(2200, 1, 31, 23, 0, 0), true, "2200-01-31"},
        {DateTime(2200, 2, 1), false, "2200-01-31"},
        {DateTime(1650, 7, 4), false, "1900-12-01"},
        {DateTime::MakeInvalid(), false, "invalid"},
    };
    // Each case checks Contains and Clamp together. A date inside the limits clamps to its own
    // day, and one outside goes to the nearer limit: 4 July 1650 becomes 1900-12-01.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clamped);
        EXPECT_EQ(CalNavigation::Contains(c.date), c.inside);
        const DateTime clamped = CalNavigation::Clamp(c.date);
        EXPECT_EQ(Iso(clamped), c.clamped);
        if (clamped.IsValid()) {
            // Clamp also drops the time, so 2024-05-15 18:00 comes back at midnight and its hour,
            // minute and second add up to 0.
            EXPECT_EQ(clamped.GetHour() + clamped.GetMinute() + clamped.GetSecond(), 0);
        }
    }
}

TEST(CalNavigation, MonthsStayWithinDecember1900AndJanuary2200) {
    struct Case {
        int year, month;
        const char* shown;
    } cases[] = {
        {1899, 5, "1900-12-01"}, {1900, 1, "1900-12-01"},  {1900, 12, "1900-12-01"},
        {1901, 3, "1901-03-01"}, {2200, 1, "2200-01-01"},  {2200, 2, "2200-01-01"},
        {2500, 6, "2200-01-01"}, {2024, 13, "2024-12-01"}, {2024, 0, "2024-01-01"},
    };
    // The month is folded into 1..12 before the limits apply: month 13 of 2024 gives December,
    // month 0 gives January, and January 1900 moves up to December 1900.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        EXPECT_EQ(Iso(CalNavigation::ClampMonth(c.year, c.month)), c.shown);
    }
}

TEST(CalNavigation, PreviousAndNextMonth) {
    struct Case {
        DateTime shown;
        const char* previous;
        const char* next;
    } cases[] = {
        {DateTime(2024, 3, 1), "2024-02-01", "2024-04-01"},
        {DateTime(2024, 1, 1), "2023-12-01", "2024-02-01"},
        {DateTime(2024, 12, 1), "2024-11-01", "2025-01-01"},
        // Any day of the month steps the same way.
        {DateTime(2024, 1, 31), "2023-12-01", "2024-02-01"},
        {DateTime(1900, 12, 1), "1900-12-01", "1901-01-01"},
        {DateTime(2200, 1, 1), "2199-12-01", "2200-01-01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Iso(c.shown));
        EXPECT_EQ(Iso(CalNavigation::PreviousMonth(c.shown)), c.previous);
        EXPECT_EQ(Iso(CalNavigation::NextMonth(c.shown)), c.next);
    }
}

TEST(CalNavigation, DayStepsDropTheTime) {
    // Thirty-five days from 31 January 2023 is 28 days to 28 February plus 7 to 7 March, and the
    // 22:00 is dropped. In leap 2024 the same step lands on 6 March.
    EXPECT_EQ(Iso(CalNavigation::AddDays(DateTime(2023, 1, 31, 22, 0, 0), 35)), "2023-03-07");
    EXPECT_EQ(Iso(CalNavigation::AddDays(DateTime(2024, 1, 31), 35)), "2024-03-06");
    EXPECT_EQ(Iso(CalNavigation::AddDays(DateTime(2024, 3, 1), -1)), "2024-02-29");
    EXPECT_DOUBLE_EQ(CalNavigation::DateOnly(DateTime(2024, 5, 15, 23, 59, 59)).ole(),
                     DateTime(2024, 5, 15).ole());
    EXPECT_FALSE(CalNavigation::AddDays(DateTime::MakeInvalid(), 1).IsValid());
}

}  // namespace
