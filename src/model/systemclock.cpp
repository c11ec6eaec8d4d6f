#include "model/systemclock.h"

#include <ctime>

DateTime SystemClock::Now() const {
    return DateTime::FromTimeT(std::time(nullptr));
}

const SystemClock& SystemClock::Instance() {
    static const SystemClock clock;
    return clock;
}
