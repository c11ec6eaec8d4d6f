#pragma once

#include <cstdint>

#include "model/datetime.h"

// The source of "now". Everything that needs the current time takes a Clock,
// so tests and the simulator can drive time themselves.
class Clock {
public:
    // The local time and how far it is ahead of UTC, read together. The
    // offset changes when daylight saving time begins or ends or the time
    // zone is changed: local time then jumps while real time goes on, which
    // a clock set by hand does not do.
    struct Reading {
        DateTime local;
        int32_t utcOffset = 0;  // seconds
    };

    virtual ~Clock() = default;
    // Local wall-clock time, whole seconds.
    virtual DateTime Now() const = 0;
    // A clock that does not know the offset keeps it at 0 throughout.
    virtual Reading Read() const { return {Now(), 0}; }
};
