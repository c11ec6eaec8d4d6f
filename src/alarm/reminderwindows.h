#pragma once

#include <cstdint>
#include <vector>

#include "alarm/missedreminder.h"
#include "model/datetime.h"

class CAlarmDoc;
class CAlarmLine;

// Where the reminders' windows fall, worked out from the document alone and
// not from how long a timer has run (timers stop while the machine sleeps):
// the windows that opened and closed unseen between two moments, and the
// next window to open. A window is the reminder's m_nShowSeconds after its
// time; a daily reminder has one on each day its weekday mask allows, a
// one-time reminder and a countdown timer one at m_dtTime. Inactive reminders
// have none.
class ReminderWindows {
public:
    // How far back a missed window still counts.
    static constexpr int kLookBackDays = 7;

    // Every active reminder whose window started after `since` and ended before
    // `now`, looking back at most kLookBackDays from `now`; a daily reminder
    // once, at its last such window. In list order. Nothing when either moment
    // is not valid or `since` is not before `now`.
    static std::vector<MissedReminder> Missed(const CAlarmDoc& doc, const DateTime& since,
                                              const DateTime& now);
    // The start of the reminder's last window inside (since, now), or an
    // invalid moment when it has none there.
    static DateTime LastMissedStart(const CAlarmLine& alarm, const DateTime& since,
                                    const DateTime& now);

    // The earliest window start after `now` of any active reminder, or an
    // invalid moment when no reminder has one to come.
    static DateTime NextStart(const CAlarmDoc& doc, const DateTime& now);
    static DateTime NextStart(const CAlarmLine& alarm, const DateTime& now);
    // The first moment after `now` at which a window of any active reminder
    // opens, or has closed (the second after its last one); invalid when
    // none is to come. Until then no window can pass unseen, so the last
    // moment seen need not be written again before it.
    static DateTime NextBoundary(const CAlarmDoc& doc, const DateTime& now);

    // A number that changes whenever a reminder is added, removed, or changed
    // in anything that decides its windows (time, kind, days, length, state
    // of being active), so a caller can tell cheaply, tick by tick, that the
    // next window must be worked out again.
    static uint64_t Fingerprint(const CAlarmDoc& doc);
};
