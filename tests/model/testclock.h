#pragma once

#include "model/clock.h"

// A clock the test sets by hand.
class TestClock final : public Clock {
public:
    explicit TestClock(DateTime now = DateTime(2024, 5, 15, 10, 0, 0)) : m_now(now) {}
    DateTime Now() const override { return m_now; }
    void Set(const DateTime& now) { m_now = now; }

private:
    DateTime m_now;
};
