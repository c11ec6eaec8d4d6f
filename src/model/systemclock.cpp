#include "model/systemclock.h"

#include <ctime>

#include "model/localzone.h"

DateTime SystemClock::Now() const {
    return DateTime::FromTimeT(std::time(nullptr));
}

Clock::Reading SystemClock::Read() const {
    return LocalZone::At(std::time(nullptr));
}

const SystemClock& SystemClock::Instance() {
    static const SystemClock clock;
    return clock;
}
