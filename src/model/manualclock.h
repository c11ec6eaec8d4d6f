#pragma once

#include "model/clock.h"

// A clock that shows whatever it is set to: simulated time for the simulator
// and the tests.
class ManualClock final : public Clock {
public:
    explicit ManualClock(DateTime now = DateTime(2024, 5, 15, 10, 0, 0)) : m_now(now) {}
    DateTime Now() const override { return m_now; }
    void Set(const DateTime& now) { m_now = now; }

private:
    DateTime m_now;
};
