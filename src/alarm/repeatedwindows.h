#pragma once

#include <cstdint>
#include <vector>

#include "model/datetime.h"

class CAlarmDoc;
class CAlarmLine;

// The reminder windows that have come already when the local clock goes back
// while real time goes on (daylight saving time ends, or the time zone moves
// west): the local times from the new time up to the old one come round a
// second time, and a window that started among them must not start again. A
// window is named by its reminder (the record and its time when noted, so a
// reminder edited since is another one) and its start.
class RepeatedWindows {
public:
    // Local time went back from `from` to `to`: notes every window of the
    // document's reminders that was open at a moment of [to, from].
    void Note(const CAlarmDoc& doc, const DateTime& from, const DateTime& to);
    // Local time has reached `now`: a window noted matters until it has
    // ended again.
    void Follow(const DateTime& now);
    void Forget();

    // The window of `alarm` that starts at `start` came before the clock went back.
    bool CameAlready(const CAlarmLine& alarm, const DateTime& start) const;

private:
    struct Noted {
        const CAlarmLine* alarm;  // compared, never read through
        DateTime time;            // its m_dtTime when noted
        int64_t start;
        int64_t end;
    };

    std::vector<Noted> m_noted;
};
