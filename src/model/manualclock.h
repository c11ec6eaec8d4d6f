#pragma once

#include <cstdint>

#include "model/clock.h"

// A clock that shows whatever it is set to: simulated time for the simulator
// and the tests.
class ManualClock final : public Clock {
public:
    explicit ManualClock(DateTime now = DateTime(2024, 5, 15, 10, 0, 0)) : m_now(now) {}
    DateTime Now() const override { return m_now; }
    Reading Read() const override { return {m_now, m_utcOffset}; }
    // The offset stays as it was.
    void Set(const DateTime& now) { m_now = now; }
    void Set(const DateTime& now, int32_t utcOffset) {
        m_now = now;
        m_utcOffset = utcOffset;
    }
    void Set(const Reading& reading) { Set(reading.local, reading.utcOffset); }

private:
    DateTime m_now;
    int32_t m_utcOffset = 0;
};
