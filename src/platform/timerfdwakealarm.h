#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "platform/wakealarm.h"

class QSocketNotifier;

// Wakes the machine through a timerfd on CLOCK_REALTIME_ALARM: an absolute
// moment of the system clock that counts on while the machine sleeps and
// brings it out of sleep when reached. Making one needs CAP_WAKE_ALARM
// (recent systemd grants it to local sessions); without it the kernel
// refuses, and Arm says so. The timer is made when armed and closed when
// disarmed.
class TimerfdWakeAlarm final : public WakeAlarm {
public:
    // How the timer is made: timerfd_create by default; tests give a refusal.
    using Create = std::function<int(int clockId, int flags)>;

    explicit TimerfdWakeAlarm(Create create = {});
    ~TimerfdWakeAlarm() override;
    TimerfdWakeAlarm(const TimerfdWakeAlarm&) = delete;
    TimerfdWakeAlarm& operator=(const TimerfdWakeAlarm&) = delete;

    bool Arm(std::time_t at, std::string* error, bool* refused) override;
    void Disarm() override;
    void SetHandlers(std::function<void()> fired, std::function<void()> clockSet) override {
        m_fired = std::move(fired);
        m_clockSet = std::move(clockSet);
    }

    // The moment armed, as the kernel holds it; 0 when nothing is armed.
    std::time_t ArmedAt() const;

private:
    void OnReadable();

    Create m_create;
    std::function<void()> m_fired;
    std::function<void()> m_clockSet;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
