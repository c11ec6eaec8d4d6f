#pragma once

#include <libical/ical.h>

#include <cstdint>
#include <string>
#include <vector>

// What a calendar's own time zone (a VTIMEZONE) costs libical. To convert a
// time in the zone, libical works out every change of offset from the zone's
// first to the year of that time, and keeps them all: a zone whose rule
// changes the offset every second, or that has thousands of rules, takes
// hours and gigabytes. Zones beyond a cost are taken out of the calendar
// before anything is read; their times are read as the zone's name says
// where libical knows the name, and are otherwise reported as in an unknown
// zone.
class TimeZoneCost {
public:
    // A zone whose rules may make more changes of offset than this, up to
    // the year 9999, is not used. A zone of today's rules from 1601 on makes
    // about 17,000.
    static constexpr uint64_t kMaxChangesPerZone = 200000;
    // Nor are further zones once those kept may make this many in all.
    static constexpr uint64_t kMaxChangesPerImport = 1000000;

    // At most how many changes of offset `zone` makes up to the year 9999;
    // a rule libical would walk finer than year by year counts as too many.
    static uint64_t Changes(icalcomponent* zone);

    // Takes the zones beyond the limits out of `calendar`, counting what the
    // kept ones cost against `budget` (shared by the calendars of one
    // import). The TZIDs of the zones taken out.
    static std::vector<std::string> DropCostly(icalcomponent* calendar, uint64_t& budget);
};
