#pragma once

#include <QElapsedTimer>

#include "app/tools/stopwatchclock.h"

// The system's monotonic clock, counted from when this object was made. The
// count is 64-bit, so it never wraps, however long the machine has been up.
class ElapsedTimerClock final : public StopwatchClock {
public:
    ElapsedTimerClock();
    int64_t Milliseconds() const override;

private:
    QElapsedTimer m_timer;
};
