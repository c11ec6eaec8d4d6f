#pragma once

#include <ctime>
#include <vector>

#include "model/clock.h"
#include "model/datetime.h"

// The C library's local time zone (TZ) both ways: what the clock reads at an
// instant, and which instants show a given local time. Daylight saving time
// makes that none (the hour skipped in spring) or two (the hour repeated in
// autumn).
class LocalZone {
public:
    // The local time at `t`, whole seconds, with its offset from UTC; an
    // invalid time when the C library cannot say.
    static Clock::Reading At(std::time_t t);
    // Every instant whose local time is `local`, earliest first.
    static std::vector<std::time_t> InstantsOf(const DateTime& local);
    // The instant whose time in UTC is `utc`; false when it is not valid.
    static bool FromUtc(const DateTime& utc, std::time_t& out);
};
