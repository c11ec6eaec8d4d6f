/*
 * Builds the 42-day page of a month. FirstCellDate steps back from the 1st to the top-left cell,
 * and Fill walks forward one day per cell, setting each day's kind. ApplyNotes adds the document's
 * matching notes, then the weekday mask adds days off.
 */
#include "view/monthgrid.h"

#include "model/alarmdoc.h"
#include "view/calnavigation.h"

// Worked values: a 1st on Monday (2) gives 1 leading day with Sunday-first weeks and 0 with
// Monday-first. A 1st on Sunday (1, counted as 8) gives 7 and 6.
int MonthGrid::LeadingDays(int dayOfWeek, bool sundayFirst) {
    // Sunday counts as the eighth day, so a Sunday 1st never sits in the
    // top-left cell: with Sunday-first weeks the whole previous week shows.
    const int day = dayOfWeek == 1 ? 8 : dayOfWeek;
    return sundayFirst ? day - 1 : day - 2;
}

DateTime MonthGrid::FirstCellDate(int year, int month, bool sundayFirst) {
    const DateTime first(year, month, 1);
    // An invalid 1st is returned as it is, so Fill can notice it and return the default days.
    if (!first.IsValid()) {
        return first;
    }
    return CalNavigation::AddDays(first, -LeadingDays(first.GetDayOfWeek(), sundayFirst));
}

void MonthGrid::ApplyNotes(Day& day, const CAlarmDoc& doc) {
    for (size_t i = 0; i < doc.GetDayCount(); ++i) {
        const CDayInfo* note = doc.DayAt(i);
        if (!note->Matches(day.date)) {
            continue;
        }
        // note keeps the last matching text even when it is empty. allNotes skips empty texts and
        // puts a newline only between them.
        day.note = note->m_strText;
        if (!note->m_strText.empty()) {
            day.allNotes += (day.allNotes.empty() ? "" : "\n") + note->m_strText;
        }
        if (note->m_nType == CDayInfo::Anniversary) {
            day.anniversary = true;
        } else if (note->m_nType == CDayInfo::Weekend || note->m_nType == CDayInfo::DayOff) {
            day.free = true;
        }
    }
}

std::array<MonthGrid::Day, MonthGrid::kCells> MonthGrid::Fill(int year, int month,
                                                              const DateTime& today,
                                                              const CAlarmDoc* doc, int freeDays,
                                                              bool sundayFirst) {
    std::array<Day, kCells> days;
    const DateTime first = FirstCellDate(year, month, sundayFirst);
    if (!first.IsValid()) {
        return days;
    }
    // INT64_MIN matches no real day number, so no cell becomes Today when `today` is invalid.
    const auto todayNumber = today.IsValid() ? today.GetDayNumber() : INT64_MIN;
    for (int i = 0; i < kCells; ++i) {
        Day& day = days[i];
        day.date = CalNavigation::AddDays(first, i);
        day.kind = day.date.GetMonth() == month ? ShownMonth : OtherMonth;
        if (day.date.GetDayNumber() == todayNumber) {
            day.kind = Today;
        }
        if (doc != nullptr) {
            ApplyNotes(day, *doc);
        }
        // GetDayOfWeek runs 1 to 7 from Sunday, so a day tests bit 0 to 6. A Saturday tests bit 6,
        // which kWeekendMask sets.
        if (freeDays & (1 << (day.date.GetDayOfWeek() - 1))) {
            day.free = true;
        }
    }
    return days;
}
