/*
 * Tests CDayInfo, a dated note: the defaults of a new note, how its repetition code and the
 * weekday and interval fields decide which dates it matches, its weekday numbering and date label,
 * and the colour for each type number. EnglishNames supplies Monday-first weekday names for the
 * label checks.
 */
#include "model/dayinfo.h"

#include <gtest/gtest.h>

#include "model/weekdaynames.h"

namespace {

class EnglishNames : public WeekdayNames {
public:
    std::string FullName(int day) const override {
        static const char* names[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                      "Friday", "Saturday", "Sunday"};
        // Index 0 is Monday, the same numbering the note's weekday field uses, where Sunday is 6.
        return names[day];
    }
};

// Sets the three fields that Matches reads besides the note's own date.
CDayInfo Note(int repeat, DateTime date, int weekday = 0, int interval = 1) {
    CDayInfo n(date);
    n.m_nRepeat = repeat;
    n.m_nWeekDay = weekday;
    n.m_nInterval = interval;
    return n;
}

TEST(CDayInfo, HasTheDefaultsOfANewNote) {
    const CDayInfo n(DateTime(2024, 5, 15, 9, 8, 7));
    EXPECT_EQ(n.m_dtDate.ToIso(), "2024-05-15T09:08:07");
    EXPECT_EQ(n.m_nWeekDay, 0);
    EXPECT_EQ(n.m_nInterval, 1);
    EXPECT_EQ(n.m_nRepeat, 0);
    EXPECT_EQ(n.m_nType, 0);
    EXPECT_FALSE(n.m_bBlockWallpaper);
    EXPECT_TRUE(n.m_strText.empty() && n.m_strWallpaper.empty() && n.m_strSticker.empty());
}

// Repetition codes as these cases use them: 0 yearly by month and day, 1 monthly by day, 2 weekly
// on m_nWeekDay, 3 every m_nInterval days in both directions, 4 once; other codes never match.
// Only the date counts, not the time: monday is at 23:00 and the matched dates are at midnight.
// With interval 7, 2024-06-10 is 28 days later and 2024-04-29 is 14 days earlier. Interval 0
// matches only the note's day, and -2 still reaches two days back.
TEST(CDayInfo, RepetitionRules) {
    const DateTime leapDay(2024, 2, 29, 15, 0, 0);
    const DateTime monday(2024, 5, 13, 23, 0, 0);
    struct Case {
        const char* what;
        CDayInfo note;
        DateTime date;
        bool matches;
    } cases[] = {
        {"annual leap day in a leap year", Note(0, leapDay), DateTime(2028, 2, 29), true},
        {"annual leap day in another year", Note(0, leapDay), DateTime(2025, 2, 28), false},
        {"annual leap day on 1 March", Note(0, leapDay), DateTime(2025, 3, 1), false},
        {"annual other month", Note(0, leapDay), DateTime(2024, 3, 29), false},
        {"monthly 31st in a long month", Note(1, DateTime(2024, 1, 31)), DateTime(2024, 3, 31),
         true},
        {"monthly 31st never in April", Note(1, DateTime(2024, 1, 31)), DateTime(2024, 4, 30),
         false},
        {"weekly on its weekday", Note(2, monday, 4), DateTime(2024, 5, 17), true},
        {"weekly ignores the date's weekday", Note(2, monday, 4), DateTime(2024, 5, 13), false},
        {"weekly Sunday is 6", Note(2, monday, 6), DateTime(2024, 5, 19), true},
        {"interval 7 later", Note(3, monday, 0, 7), DateTime(2024, 6, 10, 1, 0, 0), true},
        {"interval 7 earlier", Note(3, monday, 0, 7), DateTime(2024, 4, 29), true},
        {"interval 7 off by one", Note(3, monday, 0, 7), DateTime(2024, 5, 21), false},
        {"interval 1 any day", Note(3, monday, 0, 1), DateTime(1990, 1, 1), true},
        {"interval 0 only its day", Note(3, monday, 0, 0), DateTime(2024, 5, 13), true},
        {"interval 0 not another day", Note(3, monday, 0, 0), DateTime(2024, 5, 14), false},
        {"negative interval", Note(3, monday, 0, -2), DateTime(2024, 5, 11), true},
        {"once on its date", Note(4, monday), DateTime(2024, 5, 13, 0, 0, 1), true},
        {"once a year later", Note(4, monday), DateTime(2025, 5, 13), false},
        {"unknown repetition", Note(9, monday), DateTime(2024, 5, 13), false},
        {"invalid date never matches", Note(4, monday), DateTime::MakeInvalid(), false},
        {"invalid note date", Note(1, DateTime::MakeInvalid()), DateTime(2024, 5, 13), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.note.Matches(c.date), c.matches) << c.what;
    }
}

TEST(CDayInfo, WeekDayAndLabel) {
    const EnglishNames names;
    CDayInfo n(DateTime(2024, 5, 14));  // a Tuesday
    // 2024-05-14 is a Tuesday, so it gets 1 in the Monday-based numbering.
    EXPECT_EQ(n.GetWeekDay(), 1);
    // Without repetition the label is day.month.year; monthly shows only the day; weekly shows the
    // name of m_nWeekDay.
    EXPECT_EQ(n.GetDateLabel(names), "14.05.2024");
    n.m_nRepeat = CDayInfo::Monthly;
    EXPECT_EQ(n.GetDateLabel(names), "14");
    n.m_nRepeat = CDayInfo::Weekly;
    n.m_nWeekDay = 4;
    EXPECT_EQ(n.GetWeekDay(), 4);
    EXPECT_EQ(n.GetDateLabel(names), "Friday");
    n.m_nWeekDay = 7;  // from a damaged file: no name rather than a stray read
    EXPECT_EQ(n.GetDateLabel(names), "");
    n.m_nRepeat = CDayInfo::Once;
    EXPECT_EQ(n.GetDateLabel(names), "14.05.2024");
    CDayInfo sunday(DateTime(2024, 5, 19));
    EXPECT_EQ(sunday.GetWeekDay(), 6);
}

TEST(CDayInfo, TypeColours) {
    const uint32_t expected[] = {0x5C5C5C, 0x008000, 0x0000FF, 0x000000, 0x0000FF, 0x5C5C5C};
    for (int t = 0; t < 6; ++t) {
        EXPECT_EQ(CDayInfo::TypeColor(t), expected[t]) << t;
    }
    // Type numbers outside 0..5 give 0.
    EXPECT_EQ(CDayInfo::TypeColor(-1), 0u);
    EXPECT_EQ(CDayInfo::TypeColor(6), 0u);
}

}  // namespace
