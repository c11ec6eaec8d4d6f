/*
 * Starts Qt's monotonic timer when built and reports milliseconds since then.
 */
#include "app/tools/elapsedtimerclock.h"

ElapsedTimerClock::ElapsedTimerClock() {
    m_timer.start();
}

int64_t ElapsedTimerClock::Milliseconds() const {
    return m_timer.elapsed();
}
