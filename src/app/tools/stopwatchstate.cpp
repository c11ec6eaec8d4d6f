#include "app/tools/stopwatchstate.h"

#include <algorithm>
#include <cstdio>

#include "app/timespanformat.h"

std::string FormatStopwatchTime(int64_t elapsedMs) {
    elapsedMs = std::max<int64_t>(elapsedMs, 0);
    char millis[8];
    std::snprintf(millis, sizeof millis, ".%03d", static_cast<int>(elapsedMs % 1000));
    return FormatTimeSpan(elapsedMs / 1000, "%H:%M:%S") + millis;
}

void StopwatchState::Reset(int64_t nowMs) {
    StopwatchStart = nowMs;
    StopwatchElapsed = 0;
    StopwatchFrozen = false;
}

bool StopwatchState::Tick(int64_t nowMs) {
    // Both readings are 64-bit counts of one monotonic clock, so the
    // difference is the true time even after weeks of uptime.
    StopwatchElapsed = std::max<int64_t>(nowMs - StopwatchStart, 0);
    return !StopwatchFrozen;
}
