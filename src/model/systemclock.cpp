#include "model/systemclock.h"

#include <ctime>

#include "model/localzone.h"

namespace {

// The whole second now. time() reads the kernel's coarse clock, which lags
// the precise one by up to a scheduler tick: a timer set for a few
// milliseconds after a whole second would still read the second before, and
// the program, finding nothing new, would wake again a second later.
std::time_t WholeSecondNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

}  // namespace

DateTime SystemClock::Now() const {
    return DateTime::FromTimeT(WholeSecondNow());
}

Clock::Reading SystemClock::Read() const {
    return LocalZone::At(WholeSecondNow());
}

const SystemClock& SystemClock::Instance() {
    static const SystemClock clock;
    return clock;
}
