#include "alarm/alarmsimulation.h"

#include <algorithm>

#include "alarm/reminderschedule.h"
#include "model/datetimespan.h"

AlarmSimulation::AlarmSimulation(CAlarmDoc& doc, ManualClock& clock, int32_t showTime)
    : m_clock(clock),
      m_host([this](const std::string& line) {
          m_lines.push_back(m_clock.Now().ToIso() + " " + line);
      }),
      m_engine(doc, clock, m_host) {
    m_engine.SetShowTime(showTime);
}

void AlarmSimulation::At(const DateTime& when, Action action) {
    m_actions.emplace(when.Linear(), action);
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
    m_clock.Set(when);
    const double key = when.Linear();
    // Seconds are whole, so actions are matched to the second they name.
    for (auto it = m_actions.lower_bound(key - 0.5 / 86400);
         it != m_actions.end() && it->first <= key + 0.5 / 86400; ++it) {
        Perform(it->second);
    }
    m_engine.OnTimer();
}

void AlarmSimulation::Run(const DateTime& from, const DateTime& to) {
    Run(from, to, !m_host.IsVerbose());
}

void AlarmSimulation::RunEverySecond(const DateTime& from, const DateTime& to) {
    Run(from, to, false);
}

void AlarmSimulation::Run(const DateTime& from, const DateTime& to, bool skipIdle) {
    const int64_t first = ReminderSchedule::SecondOf(from);
    const int64_t last = ReminderSchedule::SecondOf(to);
    if (first == ReminderSchedule::kNever || last == ReminderSchedule::kNever) {
        return;
    }
    for (int64_t t = first; t <= last;) {
        Tick(ReminderSchedule::MomentOf(t));
        ++m_ticks;
        int64_t next = t + 1;
        if (skipIdle) {
            const int64_t changing = ReminderSchedule::SecondOf(m_engine.NextChangingTick());
            // Closing: no tick does anything any more.
            next = std::max(next, changing == ReminderSchedule::kNever ? last + 1 : changing);
            const auto action =
                m_actions.lower_bound(ReminderSchedule::MomentOf(t + 1).Linear() - 0.5 / 86400);
            if (action != m_actions.end()) {
                next = std::min(next, ReminderSchedule::SecondOf(
                                          DateTime(DateTime::FromLinear(action->first))));
            }
            next = std::max(std::min(next, last), t + 1);
            // The seconds jumped over are ticks that only count; an action
            // comes after them.
            if (next > t + 1 && !m_engine.IsClosing()) {
                m_engine.PassQuietTicks(ReminderSchedule::MomentOf(next - 1));
            }
        }
        t = next;
    }
}
