#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "alarm/alarmengine.h"
#include "alarm/recordinghost.h"
#include "model/manualclock.h"

class CAlarmDoc;

// Runs the real engine over simulated time on a recording desktop, with the
// lines a tick every second would give. Each effect becomes a line
// "YYYY-MM-DDTHH:MM:SS Name args". Seconds on which a tick can only count,
// idle or during an alarm, are jumped over and counted at once: the engine
// names the next second that can differ, and the user's actions are seconds
// of their own.
//
// Time runs as real time does, a second at a time, and the clock shows it as
// the local time zone (TZ) does: across daylight saving time local time
// skips an hour in spring and repeats one in autumn, as the program sees it.
// Local moments given to it stand for their first instant (the last for the
// end of a run); one that does not exist in the zone runs nothing.
class AlarmSimulation {
public:
    // What the user does at a moment: turn the alarm off (with or without the
    // exit action), or postpone it by a number of seconds.
    struct Action {
        enum Kind { TurnOff, TurnOffExecute, Postpone } kind = TurnOff;
        int32_t seconds = 0;
    };

    // The document's clock must be `clock()` for new records to take simulated time.
    AlarmSimulation(CAlarmDoc& doc, ManualClock& clock, int32_t showTime);

    void At(const DateTime& when, Action action);
    void At(std::time_t when, Action action);
    // Ticks every second from `from` to `to`, both included; a user action at a
    // second is carried out just before that second's tick.
    void Run(const DateTime& from, const DateTime& to);
    void Run(std::time_t from, std::time_t to);
    // The same without skipping a second.
    void RunEverySecond(const DateTime& from, const DateTime& to);
    // One tick at `when` (for jumps of the clock, as after the machine slept).
    void Tick(const DateTime& when);

    // The instant a local moment stands for: its first, or its last when
    // `latest`; false when the zone skips it.
    static bool InstantOf(const DateTime& local, bool latest, std::time_t& out);

    RecordingHost& host() { return m_host; }
    AlarmEngine& engine() { return m_engine; }
    const std::vector<std::string>& lines() const { return m_lines; }
    // The ticks Run has made (the seconds it did not jump over).
    int64_t ticks() const { return m_ticks; }

private:
    void Perform(const Action& action);
    void TickAt(std::time_t when);
    void Run(std::time_t from, std::time_t to, bool skipIdle);
    // The first second after `from`, up to `to`, at which the clock's offset
    // from UTC differs from the one at `from`; `to` + 1 when there is none.
    static std::time_t NextOffsetChange(std::time_t from, std::time_t to);

    ManualClock& m_clock;
    std::vector<std::string> m_lines;
    RecordingHost m_host;
    AlarmEngine m_engine;
    std::multimap<std::time_t, Action> m_actions;
    int64_t m_ticks = 0;
};
