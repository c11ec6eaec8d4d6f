#pragma once

#include <optional>

#include "model/datetime.h"
#include "platform/speech.h"

// The spoken time signal: on every tick, says the time once when the local
// time reaches a whole step of SayTimeRange minutes counted from midnight.
class SpokenTime {
public:
    // now: the tick's local time. isSayTime, sayTimeRange: the SoundSettings
    // of the same names. A sayTimeRange of 0 or less never speaks (the
    // program only stores 60, 30 or 15; anything else came from an edited
    // settings file).
    void SayTime(const DateTime& now, bool isSayTime, int sayTimeRange, Speech& speech);

    // When the time was last spoken; midnight of the day of the first check
    // before that, and unset until the first check.
    const std::optional<DateTime>& LastSpokenTime() const { return m_lastSpokenTime; }

private:
    std::optional<DateTime> m_lastSpokenTime;
};
