#pragma once

#include <cstddef>
#include <string>

#include "model/alarmline.h"
#include "model/datetime.h"

// One reminder window that opened and closed while the program did not see
// it: the machine slept, was off, or the clock jumped past it. It names the
// reminder by what it held when found, so it can be found again in a list
// that may have changed since.
//
// An alarm that ran out without the user turning it off or postponing it is
// one too: it showed unanswered, or waited behind another all its window.
struct MissedReminder {
    enum class Kind {
        Missed,       // its window passed while the program did not see it
        NotAnswered,  // its alarm came, and its window or the cap ran out
    };

    size_t index = 0;  // where the reminder stood in the list when found
    DateTime due;      // the start of the missed window
    std::string text;  // the reminder's message
    DateTime time;     // its m_dtTime when found
    bool daily = false;
    bool timer = false;
    Kind kind = Kind::Missed;

    static MissedReminder Of(const CAlarmLine& alarm, size_t index, const DateTime& due) {
        return MissedReminder{
            index, due, alarm.m_strText, alarm.m_dtTime, alarm.m_bDaily != 0, alarm.m_bTimer != 0};
    }
    // The same reminder, whichever window.
    bool IsReminder(const CAlarmLine& alarm) const {
        return alarm.m_strText == text && alarm.m_dtTime.SameAs(time) &&
               (alarm.m_bDaily != 0) == daily && (alarm.m_bTimer != 0) == timer;
    }
    bool SameReminder(const MissedReminder& other) const {
        return other.text == text && other.time.SameAs(time) && other.daily == daily &&
               other.timer == timer;
    }
    // The same reminder and the same window.
    bool SameWindow(const MissedReminder& other) const {
        return SameReminder(other) && other.due.SameAs(due);
    }
};
