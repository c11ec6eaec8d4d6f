#include "alarm/alarmsimulation.h"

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
    int64_t day = 0, lastDay = 0;
    int second = 0, lastSecond = 0;
    if (!from.GetDayAndSeconds(day, second) || !to.GetDayAndSeconds(lastDay, lastSecond)) {
        return;
    }
    const int64_t first = day * 86400 + second, last = lastDay * 86400 + lastSecond;
    for (int64_t t = first; t <= last; ++t) {
        Tick(DateTime::FromDayAndSeconds(t / 86400 - (t % 86400 < 0),
                                         static_cast<int>(((t % 86400) + 86400) % 86400)));
    }
}
