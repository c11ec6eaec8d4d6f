/*
 * Groups showing reminders by window start. A parallel vector of starts shares its indexes with
 * the parts, and each new start gets now minus start plus the requested seconds.
 */
#include "alarm/postponefromnow.h"

#include <algorithm>
#include <limits>

#include "alarm/reminderschedule.h"

std::vector<PostponeFromNow::Part> PostponeFromNow::Split(const std::vector<ShowingReminder>& which,
                                                          const DateTime& now, int32_t seconds) {
    std::vector<Part> parts;
    const int64_t nowSecond = ReminderSchedule::SecondOf(now);
    if (nowSecond == ReminderSchedule::kNever) {
        return parts;
    }
    std::vector<DateTime> starts;
    for (const ShowingReminder& r : which) {
        const auto at = std::find_if(starts.begin(), starts.end(),
                                     [&](const DateTime& s) { return s == r.start; });
        if (at != starts.end()) {
            parts[static_cast<size_t>(at - starts.begin())].reminders.push_back(r);
            continue;
        }
        const int64_t start = ReminderSchedule::SecondOf(r.start);
        // For example, a start 600 seconds before now with 300 requested gives 900 seconds from
        // that start. An invalid start gets the int64 maximum, so the range check below rejects
        // it.
        const int64_t total = start == ReminderSchedule::kNever
                                  ? std::numeric_limits<int64_t>::max()
                                  : nowSecond - start + seconds;
        if (total < std::numeric_limits<int32_t>::min() ||
            total > std::numeric_limits<int32_t>::max()) {
            // One part out of range empties the whole answer instead of returning the parts made
            // so far.
            return {};
        }
        starts.push_back(r.start);
        parts.push_back(Part{{r}, static_cast<int32_t>(total)});
    }
    return parts;
}
