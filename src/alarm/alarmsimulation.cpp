/*
 * Drives the alarm engine through simulated seconds. Each tick sets the manual clock to a real
 * instant as the local zone shows it, carries out the user actions queued for that instant, then
 * calls the engine's timer. Local moments become instants through the zone, so a local time the
 * zone skips runs nothing. When the host is not verbose, Run jumps to the next second that can
 * change something, the next queued action or the next change of UTC offset, whichever comes
 * first, and hands the seconds jumped over to PassQuietTicks so that the counts match a tick every
 * second.
 */
#include "alarm/alarmsimulation.h"

#include <algorithm>

#include "alarm/reminderschedule.h"
#include "model/localzone.h"

AlarmSimulation::AlarmSimulation(CAlarmDoc& doc, ManualClock& clock, int32_t showTime)
    : m_clock(clock),
      m_host([this](const std::string& line) {
          // Each recorded effect is stamped with the simulated clock's time when it is recorded.
          m_lines.push_back(m_clock.Now().ToIso() + " " + line);
      }),
      m_engine(doc, clock, m_host) {
    m_engine.SetShowTime(showTime);
}

bool AlarmSimulation::InstantOf(const DateTime& local, bool latest, std::time_t& out) {
    const std::vector<std::time_t> instants = LocalZone::InstantsOf(local);
    if (instants.empty()) {
        return false;
    }
    // In a repeated autumn hour a local moment has two instants: the first stands for it, and the
    // last stands for it when it ends a run, so the run covers both passes.
    out = latest ? instants.back() : instants.front();
    return true;
}

void AlarmSimulation::At(const DateTime& when, Action action) {
    std::time_t t = 0;
    if (InstantOf(when, false, t)) {
        At(t, action);
    }
}

void AlarmSimulation::At(std::time_t when, Action action) {
    // A multimap, so several actions may share one second; equal_range in TickAt carries them out
    // in the order they were added.
    m_actions.emplace(when, action);
}

void AlarmSimulation::Perform(const Action& action) {
    switch (action.kind) {
        case Action::TurnOff:
            m_engine.StopAlarms(false, 0);
            break;
        case Action::TurnOffExecute:
            m_engine.StopAlarms(true, 0);
            break;
        case Action::Postpone:
            m_engine.StopAlarms(false, action.seconds);
            break;
    }
}

void AlarmSimulation::Tick(const DateTime& when) {
    std::time_t t = 0;
    if (InstantOf(when, false, t)) {
        TickAt(t);
    }
}

void AlarmSimulation::TickAt(std::time_t when) {
    m_clock.Set(LocalZone::At(when));
    // Actions run after the clock is set and before OnTimer, so a turn-off at a second takes
    // effect in that same second's tick.
    const auto [first, last] = m_actions.equal_range(when);
    for (auto it = first; it != last; ++it) {
        Perform(it->second);
    }
    m_engine.OnTimer();
}

void AlarmSimulation::Run(const DateTime& from, const DateTime& to) {
    std::time_t first = 0, last = 0;
    if (InstantOf(from, false, first) && InstantOf(to, true, last)) {
        Run(first, last, !m_host.IsVerbose());
    }
}

void AlarmSimulation::Run(std::time_t from, std::time_t to) {
    Run(from, to, !m_host.IsVerbose());
}

void AlarmSimulation::RunEverySecond(const DateTime& from, const DateTime& to) {
    std::time_t first = 0, last = 0;
    if (InstantOf(from, false, first) && InstantOf(to, true, last)) {
        Run(first, last, false);
    }
}

std::time_t AlarmSimulation::NextOffsetChange(std::time_t from, std::time_t to) {
    const int32_t offset = LocalZone::At(from).utcOffset;
    if (to <= from || LocalZone::At(to).utcOffset == offset) {
        return to + 1;
    }
    // The offset changes rarely: the first second that differs lies between.
    std::time_t same = from, differs = to;
    // Bisection keeps `same` on the offset at `from` and `differs` on another one; e.g. from 100
    // to 200 with the change at 150, it narrows to same 149 and differs 150 and returns 150.
    while (differs - same > 1) {
        const std::time_t middle = same + (differs - same) / 2;
        (LocalZone::At(middle).utcOffset == offset ? same : differs) = middle;
    }
    return differs;
}

void AlarmSimulation::Run(std::time_t first, std::time_t last, bool skipIdle) {
    for (std::time_t t = first; t <= last;) {
        TickAt(t);
        // Counts only the seconds actually ticked, not those passed over.
        ++m_ticks;
        std::time_t next = t + 1;
        if (skipIdle) {
            // NextChangingTick is a local moment; its distance in seconds from the clock's local
            // now, added to t, gives the real instant. E.g. t 1000 with the change 30 local
            // seconds on gives 1030. This holds only while the offset stays the same, hence the
            // NextOffsetChange cap below.
            const int64_t changing = ReminderSchedule::SecondOf(m_engine.NextChangingTick());
            const int64_t local = ReminderSchedule::SecondOf(m_clock.Now());
            // Closing: no tick does anything any more. Local and real seconds
            // run alike until the clock's offset changes, where a tick is made.
            const std::time_t changingAt =
                changing == ReminderSchedule::kNever || local == ReminderSchedule::kNever
                    ? last + 1
                    : t + static_cast<std::time_t>(changing - local);
            next = std::max(next, changingAt);
            // The first action after this second; the jump stops there so that the action runs
            // just before its own tick.
            const auto action = m_actions.upper_bound(t);
            if (action != m_actions.end()) {
                next = std::min(next, action->first);
            }
            // Capped at last so that the final second is ticked, yet always at least one second
            // on; at t == last this gives last + 1 and ends the loop.
            next = std::max(std::min(next, last), t + 1);
            next = std::min(next, NextOffsetChange(t, next));
            // The seconds jumped over are ticks that only count; an action
            // comes after them.
            if (next > t + 1 && !m_engine.IsClosing()) {
                m_engine.PassQuietTicks(LocalZone::At(next - 1).local);
            }
        }
        t = next;
    }
}
