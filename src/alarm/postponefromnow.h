#pragma once

#include <cstdint>
#include <vector>

#include "alarm/showingreminder.h"
#include "model/datetime.h"

// "Remind me in N minutes" means N minutes from the moment the user says so,
// however long after its time the reminder has been showing. The alarm's stop
// operation moves a reminder on from the start of the window it shows in, so
// a postponement counted from now becomes one for each window start.
class PostponeFromNow {
public:
    struct Part {
        std::vector<ShowingReminder> reminders;  // all with the same window start
        int32_t seconds;                         // counted from that start
    };

    // `which` grouped by window start, in the order first named, each with
    // the seconds that bring it to `now` + `seconds`. Nothing when `now` or
    // a start is not a valid moment, or the distance does not fit.
    static std::vector<Part> Split(const std::vector<ShowingReminder>& which, const DateTime& now,
                                   int32_t seconds);
};
