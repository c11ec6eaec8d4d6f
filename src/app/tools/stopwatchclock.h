#pragma once

#include <cstdint>

// The stopwatch's time source: milliseconds on a monotonic 64-bit count that
// only goes forward. Where the count starts does not matter; the stopwatch
// only takes differences. Tests give it a clock they set.
class StopwatchClock {
public:
    virtual ~StopwatchClock() = default;
    virtual int64_t Milliseconds() const = 0;
};
