#include "app/spokentime.h"

void SpokenTime::SayTime(const DateTime& now, bool isSayTime, int sayTimeRange, Speech& speech) {
    if (!isSayTime || sayTimeRange <= 0 || !now.IsValid()) {
        return;
    }
    const DateTime midnight(now.GetYear(), now.GetMonth(), now.GetDay());
    if (!m_lastSpokenTime) {
        m_lastSpokenTime = midnight;
    }
    const int64_t minutesSinceMidnight = (now - midnight).GetTotalMinutes();
    if (minutesSinceMidnight % sayTimeRange != 0) {
        return;
    }
    // Only the minute of the last signal is skipped, so a step is said once
    // and not on each tick of its minute. A clock set back before the last
    // signal gives a negative count: the steps it reaches again are said, not
    // swallowed until the clock catches up with the old signal.
    if ((now - *m_lastSpokenTime).GetTotalMinutes() == 0) {
        return;
    }
    m_lastSpokenTime = now;
    speech.Speak();
}
