#pragma once

#include "model/datetime.h"

// The source of "now". Everything that needs the current time takes a Clock,
// so tests and the simulator can drive time themselves.
class Clock {
public:
    virtual ~Clock() = default;
    // Local wall-clock time, whole seconds.
    virtual DateTime Now() const = 0;
};
