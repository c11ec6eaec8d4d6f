#include "app/core/pulserest.h"

#include <algorithm>

#include "alarm/reminderschedule.h"

int64_t PulseRest::Seconds() const {
    if (!now.IsValid() || !nextBusyTick.IsValid() || windowOpen || wallpaperChanging ||
        (clockShown && !clockChangesOnlyOnMinutes)) {
        return 1;
    }
    const int64_t from = ReminderSchedule::SecondOf(now);
    const int64_t to = ReminderSchedule::SecondOf(nextBusyTick);
    if (from == ReminderSchedule::kNever || to == ReminderSchedule::kNever) {
        return 1;
    }
    return std::max<int64_t>(to - from, 1);
}
