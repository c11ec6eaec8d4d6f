#pragma once

#include <functional>
#include <string>

// The system's going to sleep and waking up, and a delay lock that lets the
// program finish what it must do (note the moment) before the machine
// sleeps. The lock is asked for without waiting; a refusal or a lost lock is
// reported through the error handler.
class SleepWatch {
public:
    using SleepHandler = std::function<void(bool sleeping)>;
    using ErrorHandler = std::function<void(const std::string& message)>;

    virtual ~SleepWatch() = default;

    // Called with true just before the machine sleeps, and with false once it
    // woke up again.
    virtual void SetSleepHandler(SleepHandler handler) = 0;
    virtual void SetErrorHandler(ErrorHandler handler) = 0;

    // Asks for a delay lock on sleep, stating why; nothing when one is held or
    // asked for already.
    virtual void HoldSleepDelay(const std::string& why) = 0;
    // Lets go of the lock (one still being asked for is let go as it arrives).
    virtual void ReleaseSleepDelay() = 0;
    // A lock is held or being asked for.
    virtual bool HoldsSleepDelay() const = 0;
};
