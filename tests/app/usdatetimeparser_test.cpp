/*
 * Tests ParseUsDateTime. It accepts month/day/year with an optional hour:minute[:second] and an
 * optional AM or PM in any case, with whitespace around the parts. Two-digit years 00 to 29 become
 * 20xx, and 30 to 99 become 19xx. A time given alone falls on 1899-12-30. Every rejected string
 * must give the Invalid status, and strings written by Format must parse back to the same value.
 */
#include "app/usdatetimeparser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Accepted {
    const char* text;
    int year, month, day, hour, minute, second;
};

// Years of three or four digits are taken as written, from 100 up to 9999, so "1/1/100" is year
// 100, not 2000.
const Accepted kAccepted[] = {
    {"02/29/2008 23:05:00", 2008, 2, 29, 23, 5, 0},
    {"11/10/1975 7:30:00", 1975, 11, 10, 7, 30, 0},
    {"1/2/2003 4:05", 2003, 1, 2, 4, 5, 0},
    {"1/2/2003", 2003, 1, 2, 0, 0, 0},
    {"12/31/9999 23:59:59", 9999, 12, 31, 23, 59, 59},
    {"1/1/100", 100, 1, 1, 0, 0, 0},
    {"1/1/00", 2000, 1, 1, 0, 0, 0},
    {"1/1/29", 2029, 1, 1, 0, 0, 0},
    {"1/1/30", 1930, 1, 1, 0, 0, 0},
    {"1/1/99 8:09", 1999, 1, 1, 8, 9, 0},
    {"1/1/2000 12:00 AM", 2000, 1, 1, 0, 0, 0},
    {"1/1/2000 12:30:00 am", 2000, 1, 1, 0, 30, 0},
    {"1/1/2000 12:00 PM", 2000, 1, 1, 12, 0, 0},
    {"1/1/2000 1:15 pm", 2000, 1, 1, 13, 15, 0},
    {"1/1/2000 11:59:59PM", 2000, 1, 1, 23, 59, 59},
    {"1/1/2000 9:05 Am", 2000, 1, 1, 9, 5, 0},
    {"  3/4/2005 \t 6:07:08  ", 2005, 3, 4, 6, 7, 8},
    {"2/29/2000", 2000, 2, 29, 0, 0, 0},
    // A time alone falls on day zero.
    {"23:05", 1899, 12, 30, 23, 5, 0},
    {"7:30:15 PM", 1899, 12, 30, 19, 30, 15},
    {"0:00:00", 1899, 12, 30, 0, 0, 0},
};

TEST(ParseUsDateTime, AcceptedForms) {
    for (const Accepted& c : kAccepted) {
        SCOPED_TRACE(c.text);
        const DateTime dt = ParseUsDateTime(c.text);
        ASSERT_TRUE(dt.IsValid());
        EXPECT_TRUE(dt.SameAs(DateTime(c.year, c.month, c.day, c.hour, c.minute, c.second)));
    }
}

// Rejected forms include other date orders, a one-digit or five-digit year, a four-digit year
// below 100, nonexistent days, out-of-range fields, 12-hour hours outside 1 to 12, a missing or
// doubled suffix, leftover text and non-ASCII digits.
TEST(ParseUsDateTime, RefusedForms) {
    const char* const refused[] = {
        "",
        "   ",
        "garbage",
        "Nov 10 1975",
        "2008-02-29",
        "2008-02-29T23:05:00",
        "29.02.2008",
        "11-10-1975",
        "1/1",
        "1//2008",
        "/1/2008",
        "-1/1/2008",
        "+1/1/2008",
        "1/1/5",
        "1/1/10000",
        "1/1/0099",  // before the first representable year
        "2/30/2008",
        "2/29/2100",
        "13/1/2008",
        "0/1/2008",
        "1/0/2008",
        "100/1/2008",
        "1/1/2008T7:30",
        "1/1/2008 7",
        "1/1/2008 7:",
        "1/1/2008 7:30:",
        "1/1/2008 7:30:00.5",
        "1/1/2008 7:30:00:00",
        "1/1/2008 24:00",
        "1/1/2008 23:60",
        "1/1/2008 23:59:60",
        "1/1/2008 0:30 AM",
        "1/1/2008 13:00 PM",
        "1/1/2008 7:30 XM",
        "1/1/2008 7:30 A",
        "1/1/2008 7:30 AM PM",
        "1/1/2008 AM",
        "1/1/2008 extra",
        "7:30 1/1/2008",
        "7 PM",
        "\xEF\xBC\x91/1/2008",  // fullwidth digit one
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        const DateTime dt = ParseUsDateTime(text);
        EXPECT_EQ(dt.status(), DateTime::Invalid);
    }
}

// These include years below 1000, the day before day zero, a leap day and the last second of year
// 9999, all written in the month/day/year order the parser reads.
TEST(ParseUsDateTime, ReadsBackWhatTheSettingsWrite) {
    for (const DateTime& dt :
         {DateTime(100, 1, 1), DateTime(999, 6, 7, 8, 9, 10), DateTime(1899, 12, 29, 6, 0, 0),
          DateTime(2024, 2, 29, 12, 0, 1), DateTime(9999, 12, 31, 23, 59, 59)}) {
        const std::string text = dt.Format("%m/%d/%Y %H:%M:%S");
        SCOPED_TRACE(text);
        EXPECT_TRUE(ParseUsDateTime(text).SameAs(dt));
    }
}

}  // namespace
