#pragma once

#include "model/clock.h"

// The C library's local time.
class SystemClock final : public Clock {
public:
    DateTime Now() const override;
    Reading Read() const override;
    static const SystemClock& Instance();
};
