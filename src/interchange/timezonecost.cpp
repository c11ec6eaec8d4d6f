#include "interchange/timezonecost.h"

#include <algorithm>

namespace {

constexpr uint64_t kTooMany = UINT64_MAX / 4;
constexpr int kLastYear = 9999;

int Count(const short* list, int size) {
    int n = 0;
    while (n < size && list[n] != ICAL_RECURRENCE_ARRAY_MAX) {
        ++n;
    }
    return n;
}

// At most how many days of a year the rule's BY parts give; each part can
// only narrow what the others give, so the smallest one bounds them all.
uint64_t DaysPerYear(const icalrecurrencetype& r) {
    const int months = Count(r.by_month, ICAL_BY_MONTH_SIZE);
    const int monthDays = Count(r.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    const int yearDays = Count(r.by_year_day, ICAL_BY_YEARDAY_SIZE);
    const int weeks = Count(r.by_week_no, ICAL_BY_WEEKNO_SIZE);
    const int days = Count(r.by_day, ICAL_BY_DAY_SIZE);
    uint64_t most = 366;
    bool any = false;
    if (monthDays > 0) {
        most = std::min<uint64_t>(most, uint64_t(monthDays) * (months > 0 ? months : 12));
        any = true;
    }
    if (yearDays > 0) {
        most = std::min<uint64_t>(most, yearDays);
        any = true;
    }
    if (weeks > 0) {
        most = std::min<uint64_t>(most, uint64_t(weeks) * 7);
        any = true;
    }
    if (days > 0) {
        // "2SU" is one day of each month (or of the year); "SU" every
        // Sunday of them.
        uint64_t perMonthOrYear = 0;
        for (int i = 0; i < days; ++i) {
            const bool nth = icalrecurrencetype_day_position(r.by_day[i]) != 0;
            perMonthOrYear += nth ? 1 : (months > 0 ? 5 : 53);
        }
        most = std::min<uint64_t>(most, perMonthOrYear * (months > 0 ? months : 1));
        any = true;
    }
    if (!any) {
        // The day of the zone's first change, in each month named.
        most = months > 0 ? months : 1;
    }
    return most;
}

// At most how many changes one rule makes from `firstYear` to the last.
uint64_t RuleChanges(const icalrecurrencetype& r, int firstYear) {
    // Only a yearly rule with one time of day is walked a year at a time:
    // libical walks finer ones candidate by candidate, which no limit on
    // what they give can bound.
    if (r.freq != ICAL_YEARLY_RECURRENCE || Count(r.by_hour, ICAL_BY_HOUR_SIZE) > 1 ||
        Count(r.by_minute, ICAL_BY_MINUTE_SIZE) > 1 ||
        Count(r.by_second, ICAL_BY_SECOND_SIZE) > 1) {
        return kTooMany;
    }
    int lastYear = kLastYear;
    if (!icaltime_is_null_time(r.until)) {
        lastYear = std::min(lastYear, r.until.year);
    }
    if (lastYear < firstYear) {
        return 0;
    }
    const uint64_t interval = std::max<short>(r.interval, 1);
    const uint64_t years = (uint64_t(lastYear - firstYear) + interval) / interval;
    const uint64_t changes = years * DaysPerYear(r);
    return r.count > 0 ? std::min<uint64_t>(changes, uint64_t(r.count)) : changes;
}

std::string ZoneId(icalcomponent* zone) {
    icalproperty* tzid = icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY);
    const char* id = tzid != nullptr ? icalproperty_get_tzid(tzid) : nullptr;
    return id != nullptr ? id : "";
}

}  // namespace

uint64_t TimeZoneCost::Changes(icalcomponent* zone) {
    uint64_t changes = 0;
    for (icalcomponent* o = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); o;
         o = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
        icalproperty* start = icalcomponent_get_first_property(o, ICAL_DTSTART_PROPERTY);
        const int firstYear = start != nullptr ? icalproperty_get_dtstart(start).year : 0;
        changes += 1;  // the observance's own start
        for (icalproperty* p = icalcomponent_get_first_property(o, ICAL_ANY_PROPERTY); p;
             p = icalcomponent_get_next_property(o, ICAL_ANY_PROPERTY)) {
            const icalproperty_kind kind = icalproperty_isa(p);
            if (kind == ICAL_RDATE_PROPERTY) {
                changes += 1;
            } else if (kind == ICAL_RRULE_PROPERTY) {
                changes += std::min(RuleChanges(icalproperty_get_rrule(p), firstYear), kTooMany);
            }
            if (changes >= kTooMany) {
                return kTooMany;
            }
        }
    }
    return changes;
}

std::vector<std::string> TimeZoneCost::DropCostly(icalcomponent* calendar, uint64_t& budget) {
    std::vector<icalcomponent*> costly;
    for (icalcomponent* zone =
             icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT);
         zone; zone = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT)) {
        const uint64_t changes = Changes(zone);
        if (changes > kMaxChangesPerZone || changes > budget) {
            costly.push_back(zone);
        } else {
            budget -= changes;
        }
    }
    std::vector<std::string> dropped;
    for (icalcomponent* zone : costly) {
        dropped.push_back(ZoneId(zone));
        icalcomponent_remove_component(calendar, zone);
        icalcomponent_free(zone);
    }
    return dropped;
}
