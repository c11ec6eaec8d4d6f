#include "alarm/wakescheduler.h"

#include <vector>

#include "alarm/reminderwindows.h"
#include "model/localzone.h"
#include "platform/wakealarm.h"

WakeScheduler::Outcome WakeScheduler::Update(const CAlarmDoc& doc, const DateTime& now) {
    if (m_refused) {
        return Outcome::Unchanged;
    }
    const DateTime next = ReminderWindows::NextStart(doc, now);
    if (!next.IsValid()) {
        m_armed = DateTime::MakeInvalid();
        if (m_disarmed) {
            return Outcome::Unchanged;
        }
        m_alarm.Disarm();
        m_disarmed = true;
        return Outcome::Disarmed;
    }
    if (next.SameAs(m_armed)) {
        return Outcome::Unchanged;
    }
    // Local wall-clock time to the system's clock, daylight saving resolved
    // here: a time the clocks pass twice is its first pass, when its window
    // comes; one they skip is where they jump over it.
    const std::vector<std::time_t> instants = LocalZone::InstantsOf(next);
    const std::time_t at = instants.empty() ? next.ToTimeT() : instants.front();
    bool refused = false;
    m_error.clear();
    if (at == static_cast<std::time_t>(-1)) {
        m_error = "the next reminder's time cannot be expressed in the system clock";
    } else if (m_alarm.Arm(at, &m_error, &refused)) {
        m_armed = next;
        m_disarmed = false;
        return Outcome::Armed;
    }
    m_armed = DateTime::MakeInvalid();
    m_disarmed = false;
    if (refused) {
        m_refused = true;
        return Outcome::Refused;
    }
    return Outcome::Failed;
}
