#pragma once

#include <cstdint>

#include "alarm/missedreminder.h"
#include "model/datetime.h"

class CAlarmDoc;
class CAlarmLine;

// What the user can do with a missed reminder: show it now, postpone it, or
// dismiss it. Each finds the reminder again in the document first and does
// nothing (answering false) when it is no longer there or no longer the same.
class MissedReminderActions {
public:
    // The reminder `missed` was found for, or null.
    static CAlarmLine* Find(CAlarmDoc& doc, const MissedReminder& missed);

    // Runs its alarm from the next tick on, as if its window had just opened:
    // a window of its own m_nShowSeconds from `now`, which the tick takes for
    // the reminder's while it lasts. The alarm marks it fired when it ends, as
    // any alarm does.
    static bool ShowNow(CAlarmDoc& doc, const MissedReminder& missed, const DateTime& now);

    // It comes back `seconds` after `now`: its time becomes that moment and it
    // is armed, as a postponed reminder is (a daily reminder keeps the new hour
    // and minute on later days too). A change the user has to save. Zero
    // seconds is the postpone dialog's turn-off, and dismisses it.
    static bool Postpone(CAlarmDoc& doc, const MissedReminder& missed, const DateTime& now,
                         int32_t seconds);

    // The user has seen it: a one-time reminder or timer is marked fired, as
    // its alarm would have left it; a daily reminder stays as it is, for its
    // next day.
    static bool Dismiss(CAlarmDoc& doc, const MissedReminder& missed);
};
