/*
 * Keeps the last moment seen both as a DateTime and as whole seconds, so Advance can skip the
 * search when the clock moved by a second or less. Advance asks ReminderWindows for the windows
 * between the two moments and drops any already in m_reported, which it prunes to the look-back
 * span. Reset and Follow only move the moment.
 */
#include "alarm/missedremindertracker.h"

#include <algorithm>

#include "alarm/reminderwindows.h"
#include "model/datetimespan.h"

namespace {

bool ToSeconds(const DateTime& moment, int64_t& out) {
    int64_t day = 0;
    int seconds = 0;
    if (!moment.GetDayAndSeconds(day, seconds)) {
        return false;
    }
    // The day count times 86400 plus the seconds of the day; for example, day 2 at 60 seconds
    // gives 172860.
    out = day * 86400 + seconds;
    return true;
}

}  // namespace

void MissedReminderTracker::Reset(const DateTime& lastSeen) {
    // Cleared first, so a moment that cannot be converted leaves the tracker invalid rather than
    // at its old moment.
    m_lastSeen = DateTime::MakeInvalid();
    if (ToSeconds(lastSeen, m_lastSecond)) {
        m_lastSeen = lastSeen;
    }
}

std::vector<MissedReminder> MissedReminderTracker::Advance(const CAlarmDoc& doc,
                                                           const DateTime& now) {
    std::vector<MissedReminder> found;
    int64_t nowSecond = 0;
    if (!ToSeconds(now, nowSecond)) {
        return found;
    }
    // A window holds at least one whole second and must lie strictly between
    // the two moments, so one second on leaves no room for it.
    if (m_lastSeen.IsValid() && nowSecond > m_lastSecond + 1) {
        // Windows older than the look-back can never be found again.
        const DateTime oldest = now - DateTimeSpan(ReminderWindows::kLookBackDays, 0, 0, 0);
        std::erase_if(m_reported,
                      [&](const MissedReminder& missed) { return missed.due < oldest; });
        for (MissedReminder& missed : ReminderWindows::Missed(doc, m_lastSeen, now)) {
            if (!AlreadyReported(missed)) {
                m_reported.push_back(missed);
                found.push_back(std::move(missed));
            }
        }
    }
    // Set even when no search ran, including the first valid call after an invalid Reset.
    m_lastSeen = now;
    m_lastSecond = nowSecond;
    return found;
}

void MissedReminderTracker::Follow(const DateTime& now) {
    int64_t nowSecond = 0;
    if (ToSeconds(now, nowSecond)) {
        m_lastSeen = now;
        m_lastSecond = nowSecond;
    }
}

bool MissedReminderTracker::AlreadyReported(const MissedReminder& missed) const {
    return std::any_of(m_reported.begin(), m_reported.end(),
                       [&](const MissedReminder& seen) { return seen.SameWindow(missed); });
}
