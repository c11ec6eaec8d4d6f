// The simulator jumps over the seconds that only count, idle or during an
// alarm: its lines and the document it leaves must be those of a tick every
// second with the walk over every reminder.
#include "alarm/alarmsimulation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/alarmdoc.h"

namespace {

// Every time falls in May 2024, so the cases differ only by day and clock time.
DateTime At(int day, int h, int m, int s) {
    return DateTime(2024, 5, day, h, m, s);
}

// These are the values that the stepped and jumped runs must share. The tick count is kept to show
// how far jumping cut the work.
struct Outcome {
    std::vector<std::string> lines;
    std::vector<std::string> records;  // state and time of each reminder at the end
    int64_t ticks = 0;
};

using Fill = std::function<void(CAlarmDoc&)>;
using Plan = std::function<void(AlarmSimulation&)>;

// Each run gets its own clock, document and simulation, so both modes start from identical state.
// The fill step runs before the simulation is built, and the plan step runs after the sticker skin
// is set. Only the stepped run turns on the walk over every reminder and ticks each second. Run is
// left free to jump.
Outcome Simulate(const Fill& fill, const Plan& plan, const DateTime& from, const DateTime& to,
                 bool everySecond, int32_t showTime = 60) {
    ManualClock clock(from);
    CAlarmDoc doc(clock);
    fill(doc);
    AlarmSimulation sim(doc, clock, showTime);
    // "Note" is the one skin available, and it is the sticker name the cases give to reminders and
    // days.
    sim.host().SetStickerSkins({"Note"});
    plan(sim);
    if (everySecond) {
        sim.engine().SetWalkEveryReminder(true);
        sim.RunEverySecond(from, to);
    } else {
        sim.Run(from, to);
    }
    Outcome out{sim.lines(), {}, sim.ticks()};
    // The records are read in document order after the run. A reminder whose state or time the run
    // changed must end the same way in both modes.
    for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
        const CAlarmLine& a = *doc.AlarmAt(i);
        out.records.push_back(std::to_string(a.m_nState) + " " + a.m_dtTime.ToIso());
    }
    return out;
}

// The sound path is built from the text, so "tea" gives "/music/tea.ogg". Reminders that share a
// text share a sound.
CAlarmLine Reminder(const char* text, const DateTime& time, int seconds) {
    CAlarmLine a(time, seconds);
    a.m_strText = text;
    a.m_strSound = std::string("/music/") + text + ".ogg";
    return a;
}

TEST(AlarmSimulationTest, SkippingIdleSecondsChangesNoLine) {
    struct Case {
        const char* what;
        Fill fill;
        Plan plan;
        DateTime to;
        // This value becomes Simulate's showTime. Most cases keep 60, one uses 45, and one uses
        // -1.
        int32_t showTime = 60;
    } const cases[] = {
        {"alarms run out, one after another, daily and once, with stickers",
         [](CAlarmDoc& doc) {
             CAlarmLine tea = Reminder("tea", At(15, 10, 0, 0), 30);
             tea.m_bDaily = 1;
             tea.m_strSticker = "Note";
             doc.AddAlarm(tea);
             doc.AddAlarm(Reminder("call", At(15, 10, 0, 10), 300));
             CAlarmLine night = Reminder("night", At(15, 23, 59, 30), 120);
             night.m_strNotifier = "Blue";
             doc.AddAlarm(night);
             CAlarmLine midnight = Reminder("midnight", At(15, 0, 0, 0), 60);
             midnight.m_bDaily = 1;
             midnight.m_nWeekDays = 0x2A;
             doc.AddAlarm(midnight);
             CAlarmLine off = Reminder("tea", At(15, 12, 0, 0), 60);
             off.m_nState = CAlarmLine::Inactive;
             off.m_strSticker = "Note";
             doc.AddAlarm(off);
             CDayInfo note(At(16, 0, 0, 0));
             note.m_strText = "Birthday";
             note.m_nRepeat = CDayInfo::Weekly;
             note.m_strSticker = "Note";
             doc.AddDay(note);
         },
         [](AlarmSimulation&) {}, At(22, 12, 0, 0)},
        {"postponed and turned off by the user",
         [](CAlarmDoc& doc) {
             CAlarmLine wake = Reminder("wake", At(15, 7, 0, 0), 600);
             wake.m_bDaily = 1;
             wake.m_nAfterAction = CAlarmLine::Sleep;
             doc.AddAlarm(wake);
             doc.AddAlarm(Reminder("bus", At(15, 7, 5, 0), 60));
         },
         [](AlarmSimulation& sim) {
             sim.At(At(15, 7, 0, 20), {AlarmSimulation::Action::Postpone, 300});
             sim.At(At(15, 7, 5, 30), {AlarmSimulation::Action::TurnOffExecute});
             sim.At(At(16, 7, 0, 3), {AlarmSimulation::Action::TurnOff});
             sim.At(At(16, 13, 0, 0), {AlarmSimulation::Action::TurnOff});  // nothing shows
         },
         At(18, 9, 0, 0)},
        {"a late window and a program that closes the program",
         [](CAlarmDoc& doc) {
             CAlarmLine pills = Reminder("pills", At(15, 8, 0, 0), 60);
             pills.SetLateStart(At(15, 15, 0, 0));
             doc.AddAlarm(pills);
             CAlarmLine bye = Reminder("bye", At(16, 18, 0, 0), 10);
             bye.m_nAfterAction = CAlarmLine::CloseProgram;
             doc.AddAlarm(bye);
         },
         [](AlarmSimulation&) {}, At(17, 0, 0, 0)},
        {"long windows: capped, turned off, overlapping, passed ones marked and armed again",
         [](CAlarmDoc& doc) {
             doc.AddAlarm(Reminder("past", At(14, 9, 0, 0), 60));
             CAlarmLine meeting = Reminder("meeting", At(15, 9, 0, 0), 7200);
             meeting.m_strSticker = "Note";
             doc.AddAlarm(meeting);
             doc.AddAlarm(Reminder("", At(15, 9, 0, 30), 90));  // an empty text shown
             CAlarmLine lunch = Reminder("lunch", At(15, 9, 30, 0), 5400);
             lunch.m_bDaily = 1;
             lunch.m_nWeekDays = 0x55;  // a day it is off passes too
             doc.AddAlarm(lunch);
             doc.AddAlarm(Reminder("short", At(15, 10, 0, 0), 5));
             CAlarmLine late = Reminder("late", At(15, 8, 0, 0), 600);
             late.SetLateStart(At(15, 9, 45, 0));
             doc.AddAlarm(late);
         },
         [](AlarmSimulation& sim) {
             sim.At(At(15, 9, 0, 40), {AlarmSimulation::Action::TurnOff});
             sim.At(At(15, 9, 50, 0), {AlarmSimulation::Action::Postpone, 120});
             sim.At(At(16, 9, 31, 0), {AlarmSimulation::Action::TurnOffExecute});
         },
         At(18, 0, 0, 0), 45},
        {"a cap below zero ends every alarm at once",
         [](CAlarmDoc& doc) {
             doc.AddAlarm(Reminder("first", At(15, 9, 0, 0), 600));
             doc.AddAlarm(Reminder("second", At(15, 9, 5, 0), 600));
         },
         [](AlarmSimulation&) {}, At(15, 12, 0, 0), -1},
    };
    // Every case starts at 6:00 on the 15th and is simulated both ways. The stepped lines must not
    // be empty, so the equality checks always compare something.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 6:00 falls before every reminder the cases add for the 15th.
        const DateTime from = At(15, 6, 0, 0);
        const Outcome stepped = Simulate(c.fill, c.plan, from, c.to, true, c.showTime);
        const Outcome jumped = Simulate(c.fill, c.plan, from, c.to, false, c.showTime);
        EXPECT_FALSE(stepped.lines.empty());
        EXPECT_EQ(jumped.lines, stepped.lines);
        EXPECT_EQ(jumped.records, stepped.records);
    }
}

// The jumped run must match the stepped one even inside a long window, not only between alarms.
TEST(AlarmSimulationTest, JumpsDuringAnAlarmToo) {
    // An hour's window shown for a minute, then turned off for the rest of it:
    // only the seconds where something happens are ticked.
    const Fill fill = [](CAlarmDoc& doc) {
        doc.AddAlarm(Reminder("hour", At(15, 9, 0, 0), 3600));
        doc.AddAlarm(Reminder("later", At(15, 9, 30, 0), 1800));
    };
    const Plan plan = [](AlarmSimulation& sim) {
        sim.At(At(15, 9, 40, 0), {AlarmSimulation::Action::TurnOff});
    };
    const DateTime from = At(15, 8, 0, 0), to = At(15, 11, 0, 0);
    const Outcome stepped = Simulate(fill, plan, from, to, true);
    const Outcome jumped = Simulate(fill, plan, from, to, false);
    EXPECT_EQ(jumped.lines, stepped.lines);
    EXPECT_EQ(jumped.records, stepped.records);
    // The stepped run ticks every second from 8:00 to 11:00 with both ends counted: 3 × 3600 + 1 =
    // 10801 ticks.
    EXPECT_EQ(stepped.ticks, 3 * 3600 + 1);
    // The jumped run must get through the same three hours in fewer than 40 ticks.
    EXPECT_LT(jumped.ticks, 40);
}

}  // namespace
