#pragma once

#include <cstdint>
#include <vector>

#include "alarm/missedreminder.h"
#include "model/datetime.h"

class CAlarmDoc;

// Follows the last moment the program saw running with the document and
// finds, whenever it is moved on, the reminder windows that opened and closed
// in between: after a start, a wake-up, or a tick that finds the clock jumped.
// Each window is reported once, however often the moment is moved on or
// started over, and whichever of the start, the wake-up and the tick finds it
// first.
class MissedReminderTracker {
public:
    // Starts over from `lastSeen`; an invalid moment means nothing before the
    // next Advance counts as missed. The windows already reported stay reported.
    void Reset(const DateTime& lastSeen);

    // The windows missed between the last moment seen and `now` that were not
    // reported before; `now` becomes the last moment seen. A clock that went
    // back only moves the moment back. Cheap when the clock moved on by no
    // more than a second, since no window fits in between.
    std::vector<MissedReminder> Advance(const CAlarmDoc& doc, const DateTime& now);
    // Moves the last moment seen to `now` without looking for windows: the
    // program was running all along and its tick woke for every window that
    // opened in between, so none of them passed unseen.
    void Follow(const DateTime& now);

    // Invalid until the first Reset or Advance with a valid moment.
    const DateTime& LastSeen() const { return m_lastSeen; }

private:
    bool AlreadyReported(const MissedReminder& missed) const;

    DateTime m_lastSeen = DateTime::MakeInvalid();
    int64_t m_lastSecond = 0;  // m_lastSeen in whole seconds, for the cheap test
    std::vector<MissedReminder> m_reported;
};
