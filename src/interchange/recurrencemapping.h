#pragma once

#include <libical/ical.h>

#include <cstdint>
#include <string>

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
    // The RRULE as text, for messages.
    static std::string Text(const icalrecurrencetype& rule);
};
