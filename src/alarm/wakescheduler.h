#pragma once

#include <string>

#include "model/datetime.h"

class CAlarmDoc;
class WakeAlarm;

// Keeps the machine's wake-up armed for the next reminder window to open,
// computed from the document each time (a timer interval would stop counting
// while the machine sleeps). Arms again only when that moment moved, and
// remembers when the system refuses, so the refusal is told once.
class WakeScheduler {
public:
    enum class Outcome {
        Unchanged,  // armed already for that moment, or the system refuses
        Armed,
        Disarmed,  // no window to come
        Refused,   // the system refused, for the first time; never tried again
        Failed,    // not armed this time (LastError says why); tried again next time
    };

    explicit WakeScheduler(WakeAlarm& alarm) : m_alarm(alarm) {}

    // Arms for the next window start after `now`, or disarms when there is none.
    Outcome Update(const CAlarmDoc& doc, const DateTime& now);
    // Arms again on the next Update, even for the same moment (the clock was
    // set, or the wake-up went off).
    void Invalidate() { m_armed = DateTime::MakeInvalid(); }

    // The window start armed for, or an invalid moment.
    const DateTime& ArmedFor() const { return m_armed; }
    // The system does not let the program wake the machine.
    bool Refused() const { return m_refused; }
    // Why the last arming failed or was refused; empty after a success.
    const std::string& LastError() const { return m_error; }

private:
    WakeAlarm& m_alarm;
    DateTime m_armed = DateTime::MakeInvalid();
    bool m_disarmed = false;
    bool m_refused = false;
    std::string m_error;
};
