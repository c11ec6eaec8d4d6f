/*
 * Converts between libical's time values and the program's DateTime. Read finds a component's
 * first property of a kind and keeps only DATE or DATE-TIME values. Resolve then decides how the
 * value is meant: as a date only, in UTC, floating (no TZID), or in a named zone. ToLocal and
 * ToLocalAfter turn such a value into a local DateTime, Floating and Utc go the other way, and
 * Add, AddDays and AddSeconds do the duration arithmetic.
 */
#include "interchange/calendartime.h"

#include <algorithm>
#include <ctime>

// An empty Stamp (present false) comes back when the property or its value is missing, is of
// another kind, or is the null time.
CalendarTime::Stamp CalendarTime::Read(icalcomponent* component, icalproperty_kind kind,
                                       icalcomponent* calendar) {
    icalproperty* property = icalcomponent_get_first_property(component, kind);
    if (property == nullptr) {
        return {};
    }
    icalvalue* value = icalproperty_get_value(property);
    if (value == nullptr) {
        return {};
    }
    const icalvalue_kind valueKind = icalvalue_isa(value);
    if (valueKind != ICAL_DATETIME_VALUE && valueKind != ICAL_DATE_VALUE) {
        return {};
    }
    const icaltimetype time =
        valueKind == ICAL_DATE_VALUE ? icalvalue_get_date(value) : icalvalue_get_datetime(value);
    if (icaltime_is_null_time(time)) {
        return {};
    }
    return Resolve(property, time, calendar);
}

CalendarTime::Stamp CalendarTime::Resolve(icalproperty* property, const icaltimetype& value,
                                          icalcomponent* calendar) {
    // The wall-clock fields are kept without libical's zone pointer; the zone found travels
    // separately in stamp.zone.
    Stamp stamp;
    stamp.present = true;
    stamp.time = value;
    stamp.time.zone = nullptr;
    if (value.is_date) {
        return stamp;
    }
    if (icaltime_is_utc(value)) {
        stamp.zone = icaltimezone_get_utc_timezone();
        return stamp;
    }
    icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char* name = tzid != nullptr ? icalparameter_get_tzid(tzid) : nullptr;
    if (name == nullptr || *name == '\0') {
        return stamp;  // floating
    }
    stamp.tzid = name;
    // The calendar's own time zones are tried first, then libical's built-in zones by name, then
    // by TZID. When none matches, zone stays null but tzid is kept, so the caller can name the
    // zone it could not use.
    const icaltimezone* zone =
        calendar != nullptr ? icalcomponent_get_timezone(calendar, name) : nullptr;
    if (zone == nullptr) {
        zone = icaltimezone_get_builtin_timezone(name);
    }
    if (zone == nullptr) {
        zone = icaltimezone_get_builtin_timezone_from_tzid(name);
    }
    if (zone == nullptr) {
        stamp.unknownZone = true;
    }
    stamp.zone = zone;
    return stamp;
}

DateTime CalendarTime::ToLocal(const icaltimetype& time, const icaltimezone* zone) {
    if (time.is_date) {
        return DateTime(time.year, time.month, time.day);
    }
    // A null zone means floating or unknown: the fields are taken as local wall-clock time, with a
    // second of 60 clamped to 59.
    if (zone == nullptr) {
        // A leap second stays within its minute.
        return DateTime(time.year, time.month, time.day, time.hour, time.minute,
                        std::min(time.second, 59));
    }
    // Years outside 100 to 9999 give an invalid DateTime rather than being converted.
    if (time.year < 100 || time.year > 9999) {
        return DateTime::MakeInvalid();
    }
    icaltimetype fields = time;
    fields.zone = nullptr;
    return DateTime::FromTimeT(icaltime_as_timet_with_zone(fields, zone));
}

// The seconds are added to the instant reached in `zone`. Dates, floating values and out-of-range
// years go through ToLocal and AddSeconds instead.
DateTime CalendarTime::ToLocalAfter(const icaltimetype& time, const icaltimezone* zone,
                                    int64_t seconds) {
    if (zone == nullptr || time.is_date || time.year < 100 || time.year > 9999) {
        const DateTime local = ToLocal(time, zone);
        return seconds != 0 ? AddSeconds(local, seconds) : local;
    }
    icaltimetype fields = time;
    fields.zone = nullptr;
    return DateTime::FromTimeT(icaltime_as_timet_with_zone(fields, zone) +
                               static_cast<std::time_t>(seconds));
}

// Gives the null time when the DateTime yields no tm or its year is past kLastYear. For dateOnly,
// the hour, minute and second stay zero.
icaltimetype CalendarTime::Floating(const DateTime& local, bool dateOnly) {
    std::tm tm;
    if (!local.GetAsTm(tm) || tm.tm_year + 1900 > kLastYear) {
        return icaltime_null_time();
    }
    icaltimetype t = icaltime_null_time();
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    if (dateOnly) {
        t.is_date = 1;
    } else {
        t.hour = tm.tm_hour;
        t.minute = tm.tm_min;
        t.second = tm.tm_sec;
    }
    return t;
}

icaltimetype CalendarTime::Utc(const DateTime& local) {
    const std::time_t t = local.ToTimeT();
    // A ToTimeT result of -1 is written as time 0.
    return icaltime_from_timet_with_zone(t == -1 ? 0 : t, 0, icaltimezone_get_utc_timezone());
}

DateTime CalendarTime::AddSeconds(const DateTime& local, int64_t seconds) {
    if (!local.IsValid()) {
        return local;
    }
    const std::time_t t = local.ToTimeT();
    return DateTime::FromTimeT(t + static_cast<std::time_t>(seconds));
}

// The day number moves while the seconds into the day stay, so 09:00 plus one day is 09:00 on the
// next day.
DateTime CalendarTime::AddDays(const DateTime& local, int64_t days) {
    int64_t day = 0;
    int seconds = 0;
    if (!local.GetDayAndSeconds(day, seconds)) {
        return DateTime::MakeInvalid();
    }
    return DateTime::FromDayAndSeconds(day + days, seconds);
}

// Weeks and days move whole days first, then hours, minutes and seconds are added as seconds, with
// the sign applied to both. For -P1DT2H: days 1 and seconds 7200, so one day back, then 7200
// seconds back.
DateTime CalendarTime::Add(const DateTime& local, const icaldurationtype& duration) {
    const int64_t sign = duration.is_neg ? -1 : 1;
    const int64_t days = static_cast<int64_t>(duration.weeks) * 7 + duration.days;
    const int64_t seconds = static_cast<int64_t>(duration.hours) * 3600 +
                            static_cast<int64_t>(duration.minutes) * 60 + duration.seconds;
    DateTime moment = days != 0 ? AddDays(local, sign * days) : local;
    return seconds != 0 ? AddSeconds(moment, sign * seconds) : moment;
}

// Negative when `to` falls on an earlier day than `from`.
int64_t CalendarTime::DaysBetween(const DateTime& from, const DateTime& to) {
    return to.GetDayNumber() - from.GetDayNumber();
}
