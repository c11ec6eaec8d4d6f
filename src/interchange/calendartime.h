#pragma once

#include <libical/ical.h>

#include <cstdint>
#include <string>

#include "model/datetime.h"

// Moments between the document's local wall-clock times and the floating,
// UTC and zoned times of iCalendar.
class CalendarTime {
public:
    // A time as a property gives it: its fields and the zone they are in
    // (none: a floating time, read as local wall-clock time).
    struct Stamp {
        bool present = false;
        icaltimetype time = icaltime_null_time();
        const icaltimezone* zone = nullptr;
        // A TZID that neither the file nor libical knows; the fields are
        // then read as local time.
        bool unknownZone = false;
        std::string tzid;

        bool IsDate() const { return present && time.is_date != 0; }
    };

    // The time of the first property of `kind` (DTSTART, DTEND, DUE,
    // RECURRENCE-ID) of `component`, its TZID looked up among the
    // calendar's VTIMEZONEs and then libical's own zones.
    static Stamp Read(icalcomponent* component, icalproperty_kind kind, icalcomponent* calendar);
    // The zone of `value` as `property` names it.
    static Stamp Resolve(icalproperty* property, const icaltimetype& value,
                         icalcomponent* calendar);

    // The local wall-clock moment of a time in `zone`; a date is its
    // midnight. Invalid when outside the years the document holds.
    static DateTime ToLocal(const icaltimetype& time, const icaltimezone* zone);
    static DateTime ToLocal(const Stamp& stamp) { return ToLocal(stamp.time, stamp.zone); }
    // The local moment exactly `seconds` after a time in `zone`; counted in
    // the zone's own time, so an hour the local clock repeats is no doubt.
    static DateTime ToLocalAfter(const icaltimetype& time, const icaltimezone* zone,
                                 int64_t seconds);

    // libical writes no time after this year.
    static constexpr int kLastYear = 3000;
    // The fields of a local moment as a floating time, or as a date; the
    // null time when libical cannot write them.
    static icaltimetype Floating(const DateTime& local, bool dateOnly);
    // A local moment in UTC.
    static icaltimetype Utc(const DateTime& local);

    // Exactly `seconds` later, across any change of the local UTC offset.
    static DateTime AddSeconds(const DateTime& local, int64_t seconds);
    // The same wall-clock time `days` later.
    static DateTime AddDays(const DateTime& local, int64_t days);
    // A duration later (earlier when negative): weeks and days by the
    // calendar, hours, minutes and seconds exactly, as iCalendar counts them.
    static DateTime Add(const DateTime& local, const icaldurationtype& duration);
    // Whole calendar days from `from` to `to` (times of day ignored).
    static int64_t DaysBetween(const DateTime& from, const DateTime& to);
};
