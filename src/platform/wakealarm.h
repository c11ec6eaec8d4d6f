#pragma once

#include <ctime>
#include <functional>
#include <string>

// A timer that wakes the machine from sleep at a moment of the system clock,
// so a reminder due while the machine sleeps still comes on time. Where the
// system does not allow it, Arm says so and nothing is armed.
class WakeAlarm {
public:
    virtual ~WakeAlarm() = default;

    // Arms the wake-up for `at` (seconds since the epoch, UTC), replacing any
    // earlier one. False with the reason when it cannot be armed; `refused` is
    // set when the system does not let this program wake the machine at all,
    // as opposed to a passing failure.
    virtual bool Arm(std::time_t at, std::string* error, bool* refused) = 0;
    // No wake-up any more.
    virtual void Disarm() = 0;

    // Called when the armed moment was reached (the machine may just have been
    // woken for it), and when the system clock was set, after which the armed
    // moment may no longer be the one meant.
    virtual void SetHandlers(std::function<void()> fired, std::function<void()> clockSet) = 0;
};
