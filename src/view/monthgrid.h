#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/datetime.h"

class CAlarmDoc;

// The page of a month as the calendar shows it: six weeks of seven days from
// the week of the 1st, each day with its kind, its day-off and anniversary
// marks and its note text from the document.
class MonthGrid {
public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 6;
    static constexpr int kCells = kColumns * kRows;
    // Days off by weekday, bit n = weekday n with Sunday 0: Sunday and Saturday.
    static constexpr int kWeekendMask = 65;

    enum Kind : int { ShownMonth = 0, OtherMonth = 1, Today = 2 };

    struct Day {
        DateTime date;
        int kind = OtherMonth;
        bool anniversary = false;
        bool free = false;
        std::string note;  // text of the last note of the day in the document's order
        // The texts of every note of the day, in the document's order, one a line.
        std::string allNotes;
    };

    // Days of the previous month before the 1st, from the 1st's weekday
    // (1 Sunday ... 7 Saturday). A month starting on the week's first day
    // still begins in the second row when weeks start on Sunday.
    static int LeadingDays(int dayOfWeek, bool sundayFirst);
    static DateTime FirstCellDate(int year, int month, bool sundayFirst);

    // The page of year/month. `today` marks its day (kind Today, in any
    // month); `doc` may be null (no notes); `freeDays` is the weekday mask.
    static std::array<Day, kCells> Fill(int year, int month, const DateTime& today,
                                        const CAlarmDoc* doc, int freeDays, bool sundayFirst);
    // Notes of the document that apply on day.date: their marks, the text
    // of the last one, and all their texts.
    static void ApplyNotes(Day& day, const CAlarmDoc& doc);
};
