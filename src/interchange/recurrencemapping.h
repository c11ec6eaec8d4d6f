#pragma once

#include <libical/ical.h>

#include <cstdint>
#include <string>

#include "model/repeatend.h"

// Between the document's repetitions (a daily reminder's weekdays, a day
// note's annual, monthly, weekly or every-n-days rule) and iCalendar RRULEs.
class RecurrenceMapping {
public:
    // FREQ=WEEKLY;BYDAY= the days of `weekDays` (bit 0 Sunday ... bit 6 Saturday).
    static icalrecurrencetype Weekly(int32_t weekDays);
    static icalrecurrencetype Yearly();
    static icalrecurrencetype Monthly();
    // FREQ=DAILY;INTERVAL=days (1 <= days <= 32767).
    static icalrecurrencetype EveryDays(int days);

    // What a rule means in the document's terms.
    struct Shape {
        enum Kind {
            Unsupported,
            WeekDays,    // every week on the days of `weekDays`
            Yearly,      // on the month and day of the start
            Monthly,     // on the day of the month of the start
            EveryDays,   // every `interval` days from the start
            EveryWeeks,  // every `interval` weeks on the days of `weekDays`
        };
        Kind kind = Unsupported;
        int32_t weekDays = 0;  // bit 0 Sunday ... bit 6 Saturday
        int interval = 1;
        bool limited = false;  // ends by COUNT or UNTIL
    };
    // `start` is the series' first start in its own zone's fields.
    static Shape Classify(const icalrecurrencetype& rule, const icaltimetype& start);

    // The weekday mask of days `days` later (earlier when negative).
    static int32_t ShiftWeekDays(int32_t weekDays, int64_t days);
    // The bit of a weekday, 0 Sunday ... 6 Saturday.
    static int32_t WeekDayBit(int weekday) { return 1 << weekday; }
    // Gives `rule` the end a record carries: its COUNT when `countFits` (the
    // rule starts where the calendar's did), else UNTIL at the last
    // occurrence: that date for a rule of dates, else the end of that day
    // in floating time (a reminder's time of day may have been changed
    // since). Nothing when the end is not set or cannot be written.
    static void SetEnd(icalrecurrencetype& rule, const RepeatEnd& end, bool countFits, bool dates);
    // The end a rule gives, for a record: its COUNT, or its UNTIL as a local
    // moment (`zone` is the zone of the rule's start, for an UNTIL not in UTC).
    static RepeatEnd EndOf(const icalrecurrencetype& rule, const icaltimezone* zone);

    // The RRULE as text, for messages.
    static std::string Text(const icalrecurrencetype& rule);
};
