/*
 * Works out how many whole seconds the wake-up may rest after a tick. Any state that needs every
 * second gives 1: an invalid moment, an open window, a wallpaper change, or a clock that shows
 * seconds. Otherwise it takes the gap to the engine's next busy second, cuts it to the next minute
 * or spoken step from midnight, and never returns below 1.
 */
#include "app/core/pulserest.h"

#include <algorithm>

#include "alarm/reminderschedule.h"

namespace {

constexpr int64_t kSecondsPerMinute = 60;
constexpr int64_t kSecondsPerDay = 86400;

// Seconds from `second` (counted as the schedule counts them) to the next
// whole step of `stepSeconds` from midnight.
int64_t ToNextStep(int64_t second, int64_t stepSeconds) {
    // Brings the second into 0..86399 even when it is negative; for example, -30 gives 86370.
    const int64_t ofDay = ((second % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
    // At an exact step this gives a whole step, not 0: ofDay 120 with step 60 gives 60.
    return stepSeconds - ofDay % stepSeconds;
}

}  // namespace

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
    int64_t seconds = to - from;
    if (clockShown || retryEachMinute) {
        seconds = std::min(seconds, ToNextStep(from, kSecondsPerMinute));
    }
    if (spokenStepMinutes > 0) {
        seconds = std::min(seconds, ToNextStep(from, spokenStepMinutes * kSecondsPerMinute));
    }
    // The busy second may already be here or past, making to - from zero or negative; the floor
    // turns that into 1.
    return std::max<int64_t>(seconds, 1);
}
