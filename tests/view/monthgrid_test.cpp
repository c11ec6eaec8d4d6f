/*
 * Checks MonthGrid's static layout of a month page. FirstCellDate picks the date of the top-left
 * cell, and Fill returns kCells consecutive days, each with a kind (OtherMonth, ShownMonth or
 * Today), a free mark, an anniversary mark and a note. The last boolean argument of both chooses
 * weeks from Sunday (true) or from Monday (false). Fill takes its marks from a weekday mask and
 * from the day notes of an optional CAlarmDoc. The note tests build a fresh document on a
 * ManualClock, add notes made by MakeNote and compare the cells against dates written as
 * YYYY-MM-DD.
 */
#include "view/monthgrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/alarmdoc.h"
#include "model/manualclock.h"
#include "viewtestsupport.h"

namespace {

// Dates compare as YYYY-MM-DD strings so that a failing expectation prints a readable date.
std::string Iso(const DateTime& date) {
    return date.Format("%Y-%m-%d");
}

// One month of 2024 and the top-left cell expected for each week start. April begins on a Monday,
// so a Sunday-first page starts on 31 March, while a Monday-first page starts on the 1st itself
// with no days of March.
struct FirstCellCase {
    int month;  // of 2024
    const char* firstWeekday;
    const char* sundayFirst;  // first cell with weeks from Sunday
    const char* mondayFirst;  // and from Monday
};

// The 1st of these months of 2024 falls on each weekday in turn.
const FirstCellCase kFirstCells[] = {
    {9, "Sunday", "2024-08-25", "2024-08-26"},   {4, "Monday", "2024-03-31", "2024-04-01"},
    {10, "Tuesday", "2024-09-29", "2024-09-30"}, {5, "Wednesday", "2024-04-28", "2024-04-29"},
    {2, "Thursday", "2024-01-28", "2024-01-29"}, {3, "Friday", "2024-02-25", "2024-02-26"},
    {6, "Saturday", "2024-05-26", "2024-05-27"},
};

TEST(MonthGrid, FirstCellForEachWeekdayOfTheFirst) {
    for (const auto& c : kFirstCells) {
        SCOPED_TRACE(c.firstWeekday);
        // Checks the table first: if the 1st did not fall on the stated weekday, the expected
        // dates below would prove nothing.
        ASSERT_EQ(DateTime(2024, c.month, 1).Format("%A"), c.firstWeekday);
        const DateTime sunday = MonthGrid::FirstCellDate(2024, c.month, true);
        const DateTime monday = MonthGrid::FirstCellDate(2024, c.month, false);
        EXPECT_EQ(Iso(sunday), c.sundayFirst);
        EXPECT_EQ(Iso(monday), c.mondayFirst);
        // Every row starts on the week's first day.
        EXPECT_EQ(sunday.GetDayOfWeek(), 1);
        EXPECT_EQ(monday.GetDayOfWeek(), 2);
    }
}

TEST(MonthGrid, FortyTwoDaysWithKindsAndToday) {
    // Today carries a time of 10:30, so the midnight check below shows that the time does not
    // reach the cells.
    const DateTime today(2024, 5, 15, 10, 30, 0);
    const auto days = MonthGrid::Fill(2024, 5, today, nullptr, 0, false);
    // Six weeks from Monday 29 April make the 42 cells: 2 days of April, 31 of May and 9 of June.
    EXPECT_EQ(Iso(days.front().date), "2024-04-29");
    EXPECT_EQ(Iso(days.back().date), "2024-06-09");
    for (int i = 0; i < MonthGrid::kCells; ++i) {
        const auto& day = days[i];
        SCOPED_TRACE(Iso(day.date));
        if (i > 0) {
            // Day numbers rise by exactly one from cell to cell, so the page has no gap and no
            // repeated date.
            EXPECT_EQ(day.date.GetDayNumber(), days[i - 1].date.GetDayNumber() + 1);
        }
        EXPECT_DOUBLE_EQ(day.date.ole(), double(day.date.GetDayNumber())) << "midnight";
        // Only a day of May can be Today in this test; the next test shows that Today also wins
        // over OtherMonth.
        const int expected = day.date.GetMonth() != 5  ? MonthGrid::OtherMonth
                             : day.date.GetDay() == 15 ? MonthGrid::Today
                                                       : MonthGrid::ShownMonth;
        EXPECT_EQ(day.kind, expected);
    }
}

TEST(MonthGrid, TodayInTheNextMonthIsStillToday) {
    // 3 June lies in the trailing week of the May page, whose cells run to 9 June. It must be
    // found once and marked Today rather than OtherMonth.
    const auto days = MonthGrid::Fill(2024, 5, DateTime(2024, 6, 3), nullptr, 0, false);
    int todays = 0;
    for (const auto& day : days) {
        if (day.kind == MonthGrid::Today) {
            ++todays;
            EXPECT_EQ(Iso(day.date), "2024-06-03");
        }
    }
    EXPECT_EQ(todays, 1);
}

// Bit n of the mask marks weekday n+1, with Sunday as 1. So 1 << 3 frees only Wednesday (4), and
// 127 sets all seven bits.
TEST(MonthGrid, WeekdayMaskMarksDaysOff) {
    struct Case {
        int mask;
        std::vector<int> freeWeekdays;  // 1 Sunday ... 7 Saturday
    } cases[] = {
        {MonthGrid::kWeekendMask, {1, 7}}, {0, {}}, {1 << 3, {4}}, {127, {1, 2, 3, 4, 5, 6, 7}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        // Weeks run from Sunday here, so the page runs from 28 April to 8 June. With no document,
        // no cell may carry a note or an anniversary.
        const auto days = MonthGrid::Fill(2024, 5, DateTime(2024, 5, 15), nullptr, c.mask, true);
        for (const auto& day : days) {
            const int weekday = day.date.GetDayOfWeek();
            const bool expected = std::find(c.freeWeekdays.begin(), c.freeWeekdays.end(),
                                            weekday) != c.freeWeekdays.end();
            EXPECT_EQ(day.free, expected) << Iso(day.date);
            EXPECT_FALSE(day.anniversary);
            EXPECT_TRUE(day.note.empty());
        }
    }
}

struct NoteCase {
    const char* name;
    CDayInfo note;
    std::vector<std::string> noted;  // days of the May 2024 page that carry the text
    bool anniversary;
    bool free;
};

// The page of May 2024 (weeks from Monday) runs from 29 April to 9 June.
std::vector<NoteCase> NoteCases() {
    return {
        {"annual anniversary",
         MakeNote("Birthday", CDayInfo::Annual, DateTime(1990, 5, 10), CDayInfo::Anniversary),
         {"2024-05-10"},
         true,
         false},
        {"monthly day off on the 30th",
         MakeNote("Pay", CDayInfo::Monthly, DateTime(2024, 1, 30), CDayInfo::DayOff),
         {"2024-04-30", "2024-05-30"},
         false,
         true},
        {"monthly on the 31st skips April",
         MakeNote("End", CDayInfo::Monthly, DateTime(2024, 1, 31), CDayInfo::Note),
         {"2024-05-31"},
         false,
         false},
        // Dated on a Monday, repeating on Wednesdays.
        {"weekly weekend",
         MakeNote("Gym", CDayInfo::Weekly, DateTime(2024, 5, 6), CDayInfo::Weekend, 2),
         {"2024-05-01", "2024-05-08", "2024-05-15", "2024-05-22", "2024-05-29", "2024-06-05"},
         false,
         true},
        {"interval before and after its start",
         MakeNote("Water", CDayInfo::Interval, DateTime(2024, 5, 15), CDayInfo::Holiday, 0, 10),
         {"2024-05-05", "2024-05-15", "2024-05-25", "2024-06-04"},
         false,
         false},
        {"once",
         MakeNote("Dentist", CDayInfo::Once, DateTime(2024, 5, 20, 14, 0, 0), CDayInfo::ToDo),
         {"2024-05-20"},
         false,
         false},
        {"once in another year",
         MakeNote("Old", CDayInfo::Once, DateTime(2023, 5, 20), CDayInfo::DayOff),
         {},
         false,
         false},
    };
}

TEST(MonthGrid, DayNotesByRepetitionAndType) {
    for (const auto& c : NoteCases()) {
        SCOPED_TRACE(c.name);
        // Each case gets its own clock and document, so notes from earlier cases cannot show up.
        ManualClock clock;
        CAlarmDoc doc(clock);
        doc.AddDay(c.note);
        const auto days = MonthGrid::Fill(2024, 5, DateTime(2024, 5, 15), &doc, 0, false);
        std::vector<std::string> noted;
        for (const auto& day : days) {
            if (!day.note.empty()) {
                noted.push_back(Iso(day.date));
                EXPECT_EQ(day.note, c.note.m_strText);
            }
            // The marks appear only on the cells that carry the note, never on the rest of the
            // page.
            EXPECT_EQ(day.anniversary, c.anniversary && !day.note.empty()) << Iso(day.date);
            EXPECT_EQ(day.free, c.free && !day.note.empty()) << Iso(day.date);
        }
        EXPECT_EQ(noted, c.noted);
    }
}

// Three notes fall on one day. The text comes from the last one added, while anniversary and free
// add up over all of them.
TEST(MonthGrid, LaterNoteGivesTheTextWhileMarksAddUp) {
    ManualClock clock;
    CAlarmDoc doc(clock);
    const DateTime day(2024, 5, 8);
    doc.AddDay(MakeNote("Anniversary", CDayInfo::Once, day, CDayInfo::Anniversary));
    doc.AddDay(MakeNote("Off", CDayInfo::Once, day, CDayInfo::DayOff));
    doc.AddDay(MakeNote("Plain", CDayInfo::Annual, day, CDayInfo::Note));
    const auto days = MonthGrid::Fill(2024, 5, DateTime(2024, 5, 15), &doc, 0, false);
    // On a Monday-first page from 29 April, index 9 follows two April cells and then 1 to 7 May.
    const auto& cell = days[9];
    ASSERT_EQ(Iso(cell.date), "2024-05-08");
    EXPECT_EQ(cell.note, "Plain");
    EXPECT_TRUE(cell.anniversary);
    EXPECT_TRUE(cell.free);
}

// Fill keeps nothing between calls: an edit made through GetDay(0) and a removal both show at the
// next Fill.
TEST(MonthGrid, NotesComeFromTheDocumentAtEachFill) {
    ManualClock clock;
    CAlarmDoc doc(clock);
    doc.AddDay(MakeNote("Gone soon", CDayInfo::Once, DateTime(2024, 5, 8), CDayInfo::Anniversary));
    auto days = MonthGrid::Fill(2024, 5, DateTime(2024, 5, 15), &doc, 0, false);
    ASSERT_EQ(days[9].note, "Gone soon");
    doc.GetDay(0)->m_strText = "Edited";
    days = MonthGrid::Fill(2024, 5, DateTime(2024, 5, 15), &doc, 0, false);
    EXPECT_EQ(days[9].note, "Edited");
    doc.RemoveDay(0);
    days = MonthGrid::Fill(2024, 5, DateTime(2024, 5, 15), &doc, 0, false);
    EXPECT_EQ(days[9].note, "");
    EXPECT_FALSE(days[9].anniversary);
}

TEST(MonthGrid, InvalidMonthGivesNoDays) {
    // Month 13 is passed with mask 65 (the bits for Sunday and Saturday). Even the mask may mark
    // no cell, and month 0 likewise yields an invalid first-cell date.
    const auto days = MonthGrid::Fill(2024, 13, DateTime(2024, 5, 15), nullptr, 65, false);
    for (const auto& day : days) {
        EXPECT_FALSE(day.free);
        EXPECT_TRUE(day.note.empty());
    }
    EXPECT_FALSE(MonthGrid::FirstCellDate(2024, 0, true).IsValid());
}

}  // namespace
