#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class QSocketNotifier;

// One moment of the system clock (milliseconds since the epoch), through a
// timerfd on CLOCK_REALTIME. Unlike a Qt timer, which counts the monotonic
// clock, it goes off at the moment the wall clock shows, also when the
// machine slept through it (at once on waking), and it goes off at once when
// the system clock is set, so a long wait never outlives a changed clock.
class WallClockTimer {
public:
    WallClockTimer();
    ~WallClockTimer();
    WallClockTimer(const WallClockTimer&) = delete;
    WallClockTimer& operator=(const WallClockTimer&) = delete;

    // Called once when the moment comes or the system clock is set.
    void SetHandler(std::function<void()> fired) { m_fired = std::move(fired); }
    // Replaces any moment set before. A moment already past goes off at once
    // (from the event loop). False when the system has no such timer; nothing
    // is armed then.
    bool StartAt(int64_t epochMs);
    void Stop();
    bool IsActive() const { return m_active; }

private:
    void OnReadable();

    std::function<void()> m_fired;
    int m_fd = -1;
    bool m_active = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
