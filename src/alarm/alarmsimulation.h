#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "alarm/alarmengine.h"
#include "alarm/recordinghost.h"
#include "model/manualclock.h"

class CAlarmDoc;

// Runs the real engine over simulated local time on a recording desktop, with
// the lines a tick every second would give. Each effect becomes a line
// "YYYY-MM-DDTHH:MM:SS Name args". Seconds on which a tick can only count,
// idle or during an alarm, are jumped over and counted at once: the engine
// names the next second that can differ, and the user's actions are seconds
// of their own.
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
    // Ticks every second from `from` to `to`, both included; a user action at a
    // second is carried out just before that second's tick.
    void Run(const DateTime& from, const DateTime& to);
    // The same without skipping a second.
    void RunEverySecond(const DateTime& from, const DateTime& to);
    // One tick at `when` (for jumps of the clock, as after the machine slept).
    void Tick(const DateTime& when);

    RecordingHost& host() { return m_host; }
    AlarmEngine& engine() { return m_engine; }
    const std::vector<std::string>& lines() const { return m_lines; }
    // The ticks Run has made (the seconds it did not jump over).
    int64_t ticks() const { return m_ticks; }

private:
    void Perform(const Action& action);
    void Run(const DateTime& from, const DateTime& to, bool skipIdle);

    ManualClock& m_clock;
    std::vector<std::string> m_lines;
    RecordingHost m_host;
    AlarmEngine m_engine;
    std::multimap<double, Action> m_actions;  // by linear time
    int64_t m_ticks = 0;
};
