// The engine over simulated time: each case runs seconds of a day and reads the
// effects the recording desktop wrote down, as "time Operation args" lines.
#include "alarm/alarmengine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "alarm/alarmsimulation.h"
#include "alarm/missedreminderactions.h"
#include "model/alarmdoc.h"
#include "model/skincatalog.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Every date falls in May 2024. `day` defaults to the 15th; the cases use 16 for the next day and
// 17 to 20 for Friday to Monday.
DateTime At(int h, int m, int s, int day = 15) {
    return DateTime(2024, 5, day, h, m, s);
}

// Each case puts reminders into `doc`, then drives the engine through `sim`. The simulation is
// made on first use and shared by later calls until a case resets it.
class EngineTest : public ::testing::Test {
protected:
    // Copies a reminder with a window of `showSeconds` into the document and returns the stored
    // one. A case can set its fields after adding it, and the engine sees those fields.
    CAlarmLine& Add(const std::string& text, DateTime time, int showSeconds = 60) {
        CAlarmLine a(time, showSeconds);
        a.m_strText = text;
        doc.AddAlarm(a);
        return *doc.GetAlarm(doc.GetAlarmCount() - 1);
    }
    // `showTime` counts only in the call that creates the simulation; later Sim(600) and Sim()
    // return the same object. A case that needs a cap must therefore pass it in its first call.
    AlarmSimulation& Sim(int showTime = 60) {
        if (!sim) {
            sim = std::make_unique<AlarmSimulation>(doc, clock, showTime);
        }
        return *sim;
    }
    // The lines whose operation is one of `ops` (all when empty).
    std::vector<std::string> Lines(std::initializer_list<const char*> ops = {}) {
        std::vector<std::string> out;
        for (const std::string& line : sim->lines()) {
            // The operation starts after the 19-character ISO time and its space. For
            // "2024-05-15T10:00:31 HideAlarmText" find() finds no further space, so substr runs to
            // the end and yields HideAlarmText. This reads `sim`, so Sim() must have been called
            // before.
            const std::string op = line.substr(20, line.find(' ', 20) - 20);
            if (ops.size() == 0 || std::find(ops.begin(), ops.end(), op) != ops.end()) {
                out.push_back(line);
            }
        }
        return out;
    }

    // Declared before `doc`, so the clock exists when the document is built on it; the simulation
    // is handed the same clock.
    ManualClock clock{At(9, 0, 0)};
    CAlarmDoc doc{clock};
    std::unique_ptr<AlarmSimulation> sim;
};

// A 60-second window from 10:00:00. Starting anywhere up to 10:01:00 still shows the text once, at
// the first tick; 10:01:01 is past the window and shows nothing.
TEST_F(EngineTest, OneTimeReminderFiresOnceInsideItsWindow) {
    struct Case {
        DateTime startedAt;
        bool fires;
        const char* firstLine;
    } cases[] = {
        {At(9, 59, 0), true, "2024-05-15T10:00:00 ShowAlarmText \"tea\" true"},
        {At(10, 0, 30), true, "2024-05-15T10:00:30 ShowAlarmText \"tea\" true"},
        {At(10, 1, 0), true, "2024-05-15T10:01:00 ShowAlarmText \"tea\" true"},
        {At(10, 1, 1), false, ""},
    };
    for (const auto& c : cases) {
        // Clearing the reminders and dropping the simulation removes the previous case's recorded
        // lines and engine state.
        doc.DeleteAllAlarms();
        sim.reset();
        Add("tea", At(10, 0, 0));
        Sim().Run(c.startedAt, At(10, 5, 0));
        const auto shown = Lines({"ShowAlarmText"});
        ASSERT_EQ(shown.size(), c.fires ? 1u : 0u) << c.startedAt.ToIso();
        if (c.fires) {
            EXPECT_EQ(shown[0], c.firstLine);
        }
    }
}

// Both reminders are due at 10:00:00. Only the first one's notifier, wallpaper, music and program
// start; the second, with its own Red notifier and program, only adds its text. A window of n
// seconds ends on the tick after t+n, here 10:00:11 and 10:00:31.
TEST_F(EngineTest, FirstOfTwoDueRemindersStartsTheEffectsAndBothTextsShow) {
    CAlarmLine& a = Add("first", At(10, 0, 0), 10);
    a.m_strNotifier = "Blue";
    a.m_strSound = "/music/a.ogg";
    a.m_strProgram = "xclock";
    a.m_strWallpaper = "/pics/a.jpg";
    CAlarmLine& b = Add("second", At(10, 0, 0), 30);
    b.m_strNotifier = "Red";
    b.m_strSound = "/music/b.ogg";
    b.m_strProgram = "xterm";
    Sim().Run(At(9, 59, 58), At(10, 1, 0));
    EXPECT_THAT(
        Lines(),
        ElementsAre("2024-05-15T10:00:00 ShowAlarmText \"first\" true",
                    "2024-05-15T10:00:00 ShowNotification \"first\" 10 \"Blue\"",
                    "2024-05-15T10:00:00 SetReminderWallpaper \"/pics/a.jpg\"",
                    "2024-05-15T10:00:00 PlayAlarmMusic \"/music/a.ogg\"",
                    "2024-05-15T10:00:00 RunAlarmProgram \"xclock\"",
                    // both texts are up while both show
                    "2024-05-15T10:00:00 ShowAlarmText \"first\\nsecond\" true",
                    // the first one's window ends: the second keeps the text on screen
                    "2024-05-15T10:00:11 ShowAlarmText \"second\" true",
                    // the second one's window ends: the alarm is over
                    "2024-05-15T10:00:31 HideAlarmText", "2024-05-15T10:00:31 StopTrayAnimation",
                    "2024-05-15T10:00:31 StopAlarmMusic", "2024-05-15T10:00:31 HideNotifications"));
}

// SetMissingPrograms makes the recording host fail to start that exact command line. The error is
// reported in the same second, and the five-second window still ends at 10:00:06.
TEST_F(EngineTest, ProgramThatCannotStartIsReportedAndTheAlarmGoesOn) {
    Add("x", At(10, 0, 0), 5).m_strProgram = "no-such-program --now";
    Sim().host().SetMissingPrograms({"no-such-program --now"});
    Sim().Run(At(10, 0, 0), At(10, 0, 6));
    EXPECT_THAT(Lines({"RunAlarmProgram", "ShowError", "HideAlarmText"}),
                ElementsAre("2024-05-15T10:00:00 RunAlarmProgram \"no-such-program --now\"",
                            "2024-05-15T10:00:00 ShowError \"Unable to execute application: "
                            "no-such-program --now\"",
                            "2024-05-15T10:00:06 HideAlarmText"));
}

// The shorter limit ends the text. It is either the reminder's window (10 seconds ends at :11, 0
// seconds at :01) or the showTime cap (5 ends on the fifth tick, :04, since the count starts at
// 2).
TEST_F(EngineTest, ShowTimeCapsTheWindowAndTheWindowCapsShowTime) {
    struct Case {
        int showSeconds, showTime;
        const char* endsAt;
    } cases[] = {
        // 60 ticks: the count is 2 after the first and passes 60 on the 60th
        {300, 60, "2024-05-15T10:00:59 HideAlarmText"},
        {10, 60, "2024-05-15T10:00:11 HideAlarmText"},
        {0, 60, "2024-05-15T10:00:01 HideAlarmText"},
        {60, 5, "2024-05-15T10:00:04 HideAlarmText"},
    };
    for (const auto& c : cases) {
        doc.DeleteAllAlarms();
        sim.reset();
        Add("x", At(10, 0, 0), c.showSeconds);
        // Starting at 09:59:59 gives one idle tick before the due one, and the run goes on long
        // past every end.
        Sim(c.showTime).Run(At(9, 59, 59), At(10, 10, 0));
        EXPECT_THAT(Lines({"HideAlarmText"}), ElementsAre(c.endsAt)) << c.showSeconds;
        EXPECT_EQ(Lines({"ShowAlarmText"}).size(), 1u) << c.showSeconds;
    }
}

TEST_F(EngineTest, DailyReminderFiresAgainTomorrowWithoutTheUser) {
    // Capped by ShowTime inside its window, turned off inside its window, or
    // simply run out: each way it must come back the next day.
    struct Case {
        const char* what;
        int showSeconds;
        int showTime;
        bool turnOff;
    } cases[] = {
        {"capped before its window ends", 60, 60, false},
        {"turned off inside its window", 60, 60, true},
        {"window shorter than the cap", 30, 60, false},
    };
    // The reminder's date is in 2020: for a daily one only the time of day counts, so it is due at
    // 08:00 on the 15th and again on the 16th.
    for (const auto& c : cases) {
        doc.DeleteAllAlarms();
        sim.reset();
        CAlarmLine& a = Add("wake up", DateTime(2020, 1, 1, 8, 0, 0), c.showSeconds);
        a.m_bDaily = 1;
        if (c.turnOff) {
            // The turn-off is queued at 08:00:05, inside the 60-second window. This call also
            // creates the simulation with the case's cap.
            Sim(c.showTime).At(At(8, 0, 5), {AlarmSimulation::Action::TurnOff});
        }
        Sim(c.showTime).Run(At(7, 59, 0), At(8, 3, 0));
        // Sim() returns the simulation already made with the case's cap; this run covers the same
        // minutes on the 16th.
        Sim().Run(At(7, 59, 0, 16), At(8, 3, 0, 16));
        EXPECT_THAT(Lines({"ShowAlarmText"}),
                    ElementsAre("2024-05-15T08:00:00 ShowAlarmText \"wake up\" true",
                                "2024-05-16T08:00:00 ShowAlarmText \"wake up\" true"))
            << c.what;
    }
}

TEST_F(EngineTest, AnAlarmMarksFinishedOnlyTheRemindersWhoseWindowHasPassed) {
    // While an alarm runs, the reminders whose window is behind them are
    // marked finished (on its first tick those after it in the list), and
    // armed again when it ends; a daily one whose window passed yesterday has
    // today's still ahead of it. The walk over every reminder agrees.
    const int32_t armed = CAlarmLine::Armed, fired = CAlarmLine::Fired;
    // Both ways of finding due reminders, the schedule and the walk over every reminder, must give
    // the same states.
    for (const bool walk : {false, true}) {
        SCOPED_TRACE(walk ? "walk" : "schedule");
        doc.DeleteAllAlarms();
        sim.reset();
        // The order in the list matters. The 15th's one-time reminders sit before and after the
        // 16th's 09:00 alarm, followed by a daily one at 10:00 and a daily one at 08:00.
        Add("passed, before the alarm", At(10, 0, 0));
        Add("the alarm", At(9, 0, 0, 16));
        Add("passed, after the alarm", At(10, 5, 0));
        Add("daily, ahead today", DateTime(2020, 1, 1, 10, 0, 0)).m_bDaily = 1;
        Add("daily, passed today", DateTime(2020, 1, 1, 8, 0, 0)).m_bDaily = 1;
        auto states = [this] {
            std::vector<int32_t> out;
            for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
                out.push_back(doc.GetAlarm(i)->m_nState);
            }
            return out;
        };
        Sim().engine().SetWalkEveryReminder(walk);
        // This run fires the 10:00 and 10:05 one-time reminders, so their windows lie behind them
        // on the 16th.
        Sim().Run(At(9, 59, 0), At(10, 10, 0));
        Sim().Run(At(8, 59, 0, 16), At(9, 0, 0, 16));
        // First tick of the 09:00 alarm. Only entries after it in the list are marked: the 10:05
        // one-time reminder and the daily 08:00, whose window today has passed. The daily 10:00
        // stays armed because today's window is still ahead.
        EXPECT_THAT(states(), ElementsAre(armed, armed, fired, armed, fired));
        Sim().Run(At(9, 0, 1, 16), At(9, 0, 30, 16));
        // Later ticks of the alarm also reach the entry before it in the list.
        EXPECT_THAT(states(), ElementsAre(fired, armed, fired, armed, fired));
        Sim().Run(At(9, 0, 31, 16), At(9, 5, 0, 16));
        // The alarm's 60-second window ended at 09:01:00, so every reminder is armed again.
        EXPECT_THAT(states(), ElementsAre(armed, armed, armed, armed, armed));
        Sim().Run(At(9, 5, 1, 16), At(10, 0, 5, 16));
        // The daily 10:00 reminder was never marked, and it fires on the 16th too.
        EXPECT_EQ(Lines({"ShowAlarmText"}).back(),
                  "2024-05-16T10:00:00 ShowAlarmText \"daily, ahead today\" true");
    }
}

TEST_F(EngineTest, AlarmCaughtBySleepEndsWhenTheMachineWakes) {
    // Asleep during Friday's alarm, awake on Monday before it is due again: the
    // stale alarm ends at once and Monday's starts afresh, music and all.
    CAlarmLine& a = Add("wake", DateTime(2020, 1, 1, 8, 0, 0));
    a.m_bDaily = 1;
    a.m_strSound = "/music/wake.ogg";
    // The 17th's alarm is still inside its 60-second window when this run stops at 08:00:10. The
    // jump to 06:00 on the 20th therefore finds it showing and hides it in that same tick.
    Sim().Run(At(7, 59, 59, 17), At(8, 0, 10, 17));
    Sim().Tick(At(6, 0, 0, 20));
    Sim().Run(At(7, 59, 59, 20), At(8, 0, 0, 20));
    // Monday's alarm plays the music again, so it started as a new alarm rather than joining the
    // stale one.
    EXPECT_THAT(Lines({"ShowAlarmText", "HideAlarmText", "PlayAlarmMusic"}),
                ElementsAre("2024-05-17T08:00:00 ShowAlarmText \"wake\" true",
                            "2024-05-17T08:00:00 PlayAlarmMusic \"/music/wake.ogg\"",
                            "2024-05-20T06:00:00 HideAlarmText",
                            "2024-05-20T08:00:00 ShowAlarmText \"wake\" true",
                            "2024-05-20T08:00:00 PlayAlarmMusic \"/music/wake.ogg\""));
}

TEST_F(EngineTest, WindowThatRunsPastMidnightIsNotCutOffByTheNewDay) {
    // A reminder's window is the seconds that follow its time, whatever the date
    // does meanwhile; only a window that really ended ends the alarm, so a
    // machine that slept past it still drops the stale alarm.
    struct Segment {
        DateTime from, to;  // ticks every second; equal ends make a single tick
    };
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::vector<Segment> segments;
        std::vector<std::string> expected;
    };
    // Adds a daily reminder with a weekday mask and a sound named after its text, so the music
    // lines show which reminder started the alarm.
    const auto daily = [this](const char* text, int h, int m, int showSeconds, int weekDays) {
        CAlarmLine& a = Add(text, DateTime(2020, 1, 1, h, m, 0), showSeconds);
        a.m_bDaily = 1;
        a.m_nWeekDays = weekDays;
        a.m_strSound = std::string("/music/") + text + ".ogg";
    };
    // The cases cover several ways a window meets midnight. A one-time window crosses it: 23:59:30
    // plus 60 ends on the tick after 00:00:30. A daily 300-second window from 23:59 ends at
    // 00:04:01. Friday's window, with mask 1 << 5 (Friday alone, as 0x3E is Monday to Friday
    // below), runs on into Saturday. A sleep from 23:59:40 to 00:00:20 stays inside the window,
    // and a sleep runs from Friday's window into Monday's.
    const Case cases[] = {
        {"one-time reminder shows its whole window",
         [this] { Add("late", At(23, 59, 30), 60); },
         {{At(23, 59, 0), At(0, 2, 0, 16)}},
         {"2024-05-15T23:59:30 ShowAlarmText \"late\" true", "2024-05-16T00:00:31 HideAlarmText"}},
        {"the next reminder joins it instead of taking its place",
         [this] {
             // late's window runs to 00:00:30. early, due at 00:00:10, joins the text without
             // music of its own, then keeps the text alone until its window ends on the tick after
             // 00:01:10.
             Add("late", At(23, 59, 30), 60).m_strSound = "/music/late.ogg";
             Add("early", At(0, 0, 10, 16), 60).m_strSound = "/music/early.ogg";
         },
         {{At(23, 59, 0), At(0, 2, 0, 16)}},
         {"2024-05-15T23:59:30 ShowAlarmText \"late\" true",
          "2024-05-15T23:59:30 PlayAlarmMusic \"/music/late.ogg\"",
          "2024-05-16T00:00:10 ShowAlarmText \"late\\nearly\" true",
          "2024-05-16T00:00:31 ShowAlarmText \"early\" true", "2024-05-16T00:01:11 HideAlarmText"}},
        {"daily reminder shows its whole window",
         [&] { daily("night", 23, 59, 300, CAlarmLine::kAllWeekDays); },
         {{At(23, 58, 0), At(0, 6, 0, 16)}},
         {"2024-05-15T23:59:00 ShowAlarmText \"night\" true",
          "2024-05-15T23:59:00 PlayAlarmMusic \"/music/night.ogg\"",
          "2024-05-16T00:04:01 HideAlarmText"}},
        {"Friday's window runs on into Saturday, which the mask leaves out",
         [&] { daily("friday", 23, 59, 300, 1 << 5); },
         {{At(23, 58, 0, 17), At(0, 6, 0, 18)}},
         {"2024-05-17T23:59:00 ShowAlarmText \"friday\" true",
          "2024-05-17T23:59:00 PlayAlarmMusic \"/music/friday.ogg\"",
          "2024-05-18T00:04:01 HideAlarmText"}},
        {"asleep over midnight, awake inside the window",
         [this] { Add("late", At(23, 59, 30), 60); },
         {{At(23, 59, 29), At(23, 59, 40)}, {At(0, 0, 20, 16), At(0, 1, 0, 16)}},
         {"2024-05-15T23:59:30 ShowAlarmText \"late\" true", "2024-05-16T00:00:31 HideAlarmText"}},
        {"asleep from Friday's window into Monday's: Monday's starts afresh",
         [&] { daily("wake", 8, 0, 60, CAlarmLine::kAllWeekDays); },
         {{At(7, 59, 59, 17), At(8, 0, 10, 17)}, {At(8, 0, 30, 20), At(8, 0, 32, 20)}},
         {"2024-05-17T08:00:00 ShowAlarmText \"wake\" true",
          "2024-05-17T08:00:00 PlayAlarmMusic \"/music/wake.ogg\"",
          "2024-05-20T08:00:30 HideAlarmText", "2024-05-20T08:00:31 ShowAlarmText \"wake\" true",
          "2024-05-20T08:00:31 PlayAlarmMusic \"/music/wake.ogg\""}},
    };
    // Each segment is a run of its own; the gap between two segments is time the machine sleeps.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.DeleteAllAlarms();
        sim.reset();
        c.setUp();
        for (const Segment& s : c.segments) {
            Sim(3600).Run(s.from, s.to);  // no cap: only the windows count
        }
        EXPECT_EQ(Lines({"ShowAlarmText", "HideAlarmText", "PlayAlarmMusic"}), c.expected);
    }
}

TEST_F(EngineTest, WeekdayMaskKeepsTheWeekendQuiet) {
    CAlarmLine& a = Add("work", DateTime(2020, 1, 1, 8, 0, 0));
    a.m_bDaily = 1;
    // 0x3E sets bits 1 to 5, which with Sunday as bit 0 is Monday to Friday. Saturday the 18th and
    // Sunday the 19th therefore stay quiet.
    a.m_nWeekDays = 0x3E;
    // Each day gets a three-second run around 08:00.
    for (int day = 17; day <= 20; ++day) {  // Friday to Monday
        Sim().Run(At(7, 59, 59, day), At(8, 0, 1, day));
    }
    EXPECT_THAT(Lines({"ShowAlarmText"}),
                ElementsAre("2024-05-17T08:00:00 ShowAlarmText \"work\" true",
                            "2024-05-20T08:00:00 ShowAlarmText \"work\" true"));
}

// One reminder is inactive and one has an invalid time: nothing at all is recorded, not even a
// hide.
TEST_F(EngineTest, InactiveAndInvalidRemindersNeverFire) {
    Add("off", At(10, 0, 0)).m_nState = CAlarmLine::Inactive;
    Add("broken", DateTime::MakeInvalid());
    Sim().Run(At(9, 59, 0), At(10, 2, 0));
    EXPECT_THAT(Lines(), IsEmpty());
}

TEST_F(EngineTest, PostponingMovesEveryShowingReminder) {
    Add("a", At(10, 0, 0));
    Add("b", At(10, 0, 0));
    // Postpones by 300 at 10:00:20. The five minutes count from where the reminders began showing,
    // 10:00:00, not from the press, so both return at 10:05:00.
    Sim().At(At(10, 0, 20), {AlarmSimulation::Action::Postpone, 300});
    Sim().Run(At(9, 59, 59), At(10, 6, 0));
    EXPECT_THAT(Lines({"ShowAlarmText", "HideAlarmText"}),
                ElementsAre("2024-05-15T10:00:00 ShowAlarmText \"a\" true",
                            "2024-05-15T10:00:00 ShowAlarmText \"a\\nb\" true",
                            "2024-05-15T10:00:20 HideAlarmText",
                            "2024-05-15T10:05:00 ShowAlarmText \"a\" true",
                            "2024-05-15T10:05:00 ShowAlarmText \"a\\nb\" true",
                            // a's count is one ahead of b's, so the cap ends it a tick earlier
                            "2024-05-15T10:05:59 ShowAlarmText \"b\" true",
                            "2024-05-15T10:06:00 HideAlarmText"));
    // The stored times themselves move here, unlike a reminder shown late, whose stored time
    // stays.
    EXPECT_EQ(doc.GetAlarm(0)->m_dtTime.ToIso(), "2024-05-15T10:05:00");
    EXPECT_EQ(doc.GetAlarm(1)->m_dtTime.ToIso(), "2024-05-15T10:05:00");
}

TEST_F(EngineTest, PostponedDailyReminderKeepsItsNewTime) {
    CAlarmLine& a = Add("run", DateTime(2020, 1, 1, 7, 30, 0));
    a.m_bDaily = 1;
    // Postponed by 600 inside its 07:30 window, the daily reminder comes back at 07:40. It keeps
    // 07:40 the next day instead of returning to 07:30.
    Sim().At(At(7, 30, 3), {AlarmSimulation::Action::Postpone, 600});
    Sim().Run(At(7, 29, 0), At(7, 45, 0));
    Sim().Run(At(7, 29, 0, 16), At(7, 45, 0, 16));
    EXPECT_THAT(Lines({"ShowAlarmText"}),
                ElementsAre("2024-05-15T07:30:00 ShowAlarmText \"run\" true",
                            "2024-05-15T07:40:00 ShowAlarmText \"run\" true",
                            "2024-05-16T07:40:00 ShowAlarmText \"run\" true"));
}

TEST_F(EngineTest, ExitActionRunsOnlyWhenChosen) {
    struct Case {
        AlarmSimulation::Action::Kind kind;
        int32_t action;
        std::vector<std::string> expected;
    } cases[] = {
        {AlarmSimulation::Action::TurnOffExecute,
         CAlarmLine::Restart,
         {"2024-05-15T10:00:10 ExecuteAfterAction 3"}},
        {AlarmSimulation::Action::TurnOff, CAlarmLine::Restart, {}},
        {AlarmSimulation::Action::TurnOffExecute,
         CAlarmLine::Shutdown,
         {"2024-05-15T10:00:10 ExecuteAfterAction 1"}},
        {AlarmSimulation::Action::TurnOffExecute, CAlarmLine::DoNothing, {}},
        {AlarmSimulation::Action::TurnOffExecute, 9, {}},
    };
    for (const auto& c : cases) {
        doc.DeleteAllAlarms();
        sim.reset();
        // The after-action is stored on the reminder and runs only with TurnOffExecute; DoNothing
        // and the value 9 record nothing. The number in the line is what the host receives: 3 for
        // Restart and 1 for Shutdown.
        Add("x", At(10, 0, 0)).m_nAfterAction = c.action;
        // The action comes ten seconds into the window, at 10:00:10, as the expected lines show.
        Sim().At(At(10, 0, 10), {c.kind});
        Sim().Run(At(10, 0, 0), At(10, 2, 0));
        EXPECT_EQ(Lines({"ExecuteAfterAction"}), c.expected) << c.action;
    }
}

TEST_F(EngineTest, ClosingActionStopsEveryLaterTick) {
    // No action is queued: the after-action runs by itself when the five-second window ends, at
    // 10:00:06. After CloseProgram the engine is closing, and the 10:01 reminder never shows.
    Add("close", At(10, 0, 0), 5).m_nAfterAction = CAlarmLine::CloseProgram;
    Add("later", At(10, 1, 0));
    Sim().Run(At(10, 0, 0), At(10, 2, 0));
    EXPECT_THAT(Lines({"ExecuteAfterAction", "ShowAlarmText"}),
                ElementsAre("2024-05-15T10:00:00 ShowAlarmText \"close\" true",
                            "2024-05-15T10:00:06 ExecuteAfterAction 4"));
    EXPECT_TRUE(sim->engine().IsClosing());
}

TEST_F(EngineTest, SleepSuspendsAndLaterRemindersStillCome) {
    // Sleep runs the same way, recorded as 2, but leaves the engine running, so the 10:01 reminder
    // still shows.
    Add("nap", At(10, 0, 0), 5).m_nAfterAction = CAlarmLine::Sleep;
    Add("later", At(10, 1, 0));
    Sim().Run(At(10, 0, 0), At(10, 2, 0));
    EXPECT_THAT(Lines({"ExecuteAfterAction", "ShowAlarmText"}),
                ElementsAre("2024-05-15T10:00:00 ShowAlarmText \"nap\" true",
                            "2024-05-15T10:00:06 ExecuteAfterAction 2",
                            "2024-05-15T10:01:00 ShowAlarmText \"later\" true"));
    EXPECT_FALSE(sim->engine().IsClosing());
}

TEST_F(EngineTest, AfterSleepOnlyAnOpenWindowFires) {
    // Both reminders are due at 10:00:00. The waking tick, 10:30:00, is past short's 60-second
    // window but inside long's hour, so only long shows, in that same tick.
    Add("short", At(10, 0, 0), 60);
    Add("long", At(10, 0, 0), 3600);
    Sim().Tick(At(9, 59, 59));
    Sim().Tick(At(10, 30, 0));  // the machine slept through 10:00
    Sim().Tick(At(10, 30, 1));
    EXPECT_THAT(Lines({"ShowAlarmText"}),
                ElementsAre("2024-05-15T10:30:00 ShowAlarmText \"long\" true"));
}

TEST_F(EngineTest, TurnOffIsOfferedWhileAnythingShows) {
    Add("x", At(10, 0, 0));
    Add("y", At(10, 0, 11));
    Sim().Tick(At(9, 59, 59));
    EXPECT_FALSE(sim->engine().IsAlarmShowing());
    Sim().Tick(At(10, 0, 0));
    EXPECT_TRUE(sim->engine().IsAlarmShowing());
    // A postpone of 0 turns off. The reminder is marked fired even though its 60-second window
    // runs on to 10:01:00.
    sim->engine().StopAlarms(false, 0);
    EXPECT_FALSE(sim->engine().IsAlarmShowing());
    EXPECT_EQ(doc.GetAlarm(0)->m_nState, CAlarmLine::Fired);
    // Due in the tick right after the turn-off, before that alarm has ended:
    // it shows, so it can be turned off.
    Sim().Tick(At(10, 0, 11));
    // Only y shows: x was turned off and does not come back inside its window.
    EXPECT_EQ(sim->engine().ShowingReminders().size(), 1u);
    EXPECT_TRUE(sim->engine().IsAlarmShowing());
}

TEST_F(EngineTest, StopOfNamedRemindersReachesOnlyThoseStillShowingInTheirWindow) {
    // What the turn-off dialog names when it opens is what its OK acts on:
    // never a reminder that began showing later, nor a later window of the
    // same one.
    struct Case {
        const char* what;
        std::function<void()> setUp;
        DateTime namedAt, resumedAt, stoppedAt;  // the ticks run on from resumedAt
        int32_t postpone;
        bool stopped;
        std::vector<std::string> expectedTimes;  // each reminder's m_dtTime afterwards
        std::vector<int32_t> expectedStates;
        bool stillShowing;
    };
    // stillShowing is checked two ways, by IsAlarmShowing and by the list of showing reminders. In
    // the last case the names are taken on the 15th and OK comes in the 16th's window. Today's
    // showing is left alone, and the stored 2020 time is unchanged.
    const Case cases[] = {
        {"named and showing: turned off",
         [this] { Add("a", At(10, 0, 0)); },
         At(10, 0, 5),
         At(10, 0, 6),
         At(10, 0, 20),
         0,
         true,
         {"2024-05-15T10:00:00"},
         {CAlarmLine::Fired},
         false},
        {"named and showing: postponed",
         [this] { Add("a", At(10, 0, 0)); },
         At(10, 0, 5),
         At(10, 0, 6),
         At(10, 0, 20),
         300,
         true,
         {"2024-05-15T10:05:00"},
         {CAlarmLine::Armed},
         false},
        {"a timer that came due while the dialog was open is left showing",
         [this] {
             // The timer falls due at 10:00:10, after the names were taken at 10:00:05. a is
             // postponed to 10:05, and the timer, which was not named, keeps showing.
             Add("a", At(10, 0, 0));
             Add("timer", At(10, 0, 10)).m_bTimer = 1;
         },
         At(10, 0, 5),
         At(10, 0, 6),
         At(10, 0, 20),
         300,
         true,
         {"2024-05-15T10:05:00", "2024-05-15T10:00:10"},
         {CAlarmLine::Armed, CAlarmLine::Armed},
         true},
        {"the named window ended and a timer took over before OK",
         [this] {
             // a's 10-second window ends on the tick after 10:00:10, which marks a fired, and the
             // timer shows from 10:00:15. StopAlarms finds no named reminder still in its window,
             // so it returns false and changes nothing.
             Add("a", At(10, 0, 0), 10);
             Add("timer", At(10, 0, 15)).m_bTimer = 1;
         },
         At(10, 0, 5),
         At(10, 0, 6),
         At(10, 0, 20),
         300,
         false,
         {"2024-05-15T10:00:00", "2024-05-15T10:00:15"},
         {CAlarmLine::Fired, CAlarmLine::Armed},  // a's window is over
         true},
        {"a daily reminder named yesterday is not today's",
         [this] { Add("daily", DateTime(2020, 1, 1, 10, 0, 0)).m_bDaily = 1; },
         At(10, 0, 5),
         At(9, 59, 59, 16),
         At(10, 0, 5, 16),
         0,
         false,
         {"2020-01-01T10:00:00"},
         {CAlarmLine::Armed},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.DeleteAllAlarms();
        sim.reset();
        c.setUp();
        // Runs up to namedAt, where the dialog's list is taken. Then the ticks from resumedAt to
        // stoppedAt pass while the dialog is open, before StopAlarms acts on the names taken
        // earlier.
        Sim().Run(At(9, 59, 59), c.namedAt);
        const std::vector<ShowingReminder> named = sim->engine().ShowingReminders();
        ASSERT_FALSE(named.empty());
        Sim().Run(c.resumedAt, c.stoppedAt);
        // Returns whether any named reminder was stopped; a postpone of 0 turns off.
        EXPECT_EQ(sim->engine().StopAlarms(named, false, c.postpone), c.stopped);
        std::vector<std::string> times;
        std::vector<int32_t> states;
        for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
            times.push_back(doc.GetAlarm(i)->m_dtTime.ToIso());
            states.push_back(doc.GetAlarm(i)->m_nState);
        }
        EXPECT_EQ(times, c.expectedTimes);
        EXPECT_EQ(states, c.expectedStates);
        EXPECT_EQ(sim->engine().IsAlarmShowing(), c.stillShowing);
        EXPECT_EQ(!sim->engine().ShowingReminders().empty(), c.stillShowing);
    }
}

TEST_F(EngineTest, AReminderShownLateIsPostponedFromWhereItShows) {
    // A missed reminder shown at 15:00 for its 08:00 window: five minutes
    // later means 15:05, not 08:05, which would never come.
    struct Case {
        AlarmSimulation::Action action;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{AlarmSimulation::Action::Postpone, 300},
         {"2024-05-15T15:00:00 ShowAlarmText \"pills\" true", "2024-05-15T15:00:20 HideAlarmText",
          "2024-05-15T15:05:00 ShowAlarmText \"pills\" true", "2024-05-15T15:06:01 HideAlarmText"}},
        {{AlarmSimulation::Action::TurnOff},
         {"2024-05-15T15:00:00 ShowAlarmText \"pills\" true", "2024-05-15T15:00:20 HideAlarmText"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action.kind);
        doc.DeleteAllAlarms();
        sim.reset();
        CAlarmLine& pills = Add("pills", At(8, 0, 0));
        // SetLateStart makes the 08:00 reminder show at 15:00.
        pills.SetLateStart(At(15, 0, 0));
        // Sim(600) creates the simulation with a 600-second cap and queues the action at 15:00:20.
        // The postponed showing ends at 15:06:01, at the end of its 60-second window and before
        // the cap.
        Sim(600).At(At(15, 0, 20), c.action);
        Sim().Run(At(14, 59, 59), At(15, 10, 0));
        EXPECT_EQ(Lines({"ShowAlarmText", "HideAlarmText"}), c.expected);
        // Neither action touches the stored 08:00.
        EXPECT_EQ(doc.GetAlarm(0)->m_dtTime.ToIso(), "2024-05-15T08:00:00");
    }
}

TEST_F(EngineTest, ReminderStickerLivesForItsWindow) {
    Add("note", At(10, 0, 0), 5).m_strSticker = "Yellow";
    // Yellow is installed twice in the list, and the reminder gets one sticker per match, each
    // expiring at the end of its five-second window. At 10:00:06 an empty list takes them down.
    Sim().host().SetStickerSkins({"Yellow", "Blue", "Yellow"});
    Sim().Run(At(10, 0, 0), At(10, 0, 7));
    EXPECT_THAT(
        Lines({"ApplyStickers"}),
        ElementsAre("2024-05-15T10:00:00 ApplyStickers "
                    "[{\"skin\":\"Yellow\",\"text\":\"note\",\"expiry\":\"2024-05-15T10:00:05\"},"
                    "{\"skin\":\"Yellow\",\"text\":\"note\",\"expiry\":\"2024-05-15T10:00:05\"}]",
                    "2024-05-15T10:00:06 ApplyStickers []"));
}

TEST_F(EngineTest, FailedStickerCompositionPicksANewWallpaper) {
    Add("note", At(10, 0, 0)).m_strSticker = "Yellow";
    Sim().host().SetStickerSkins({"Yellow"});
    // When the sticker composition fails once, the engine asks for a new wallpaper in the same
    // tick.
    Sim().host().FailNextStickers();
    Sim().Tick(At(10, 0, 0));
    EXPECT_THAT(Lines({"ChangeWallpaper"}),
                ElementsAre("2024-05-15T10:00:00 ChangeWallpaper true"));
}

TEST_F(EngineTest, DayNoteStickerLastsUntilMidnight) {
    CDayInfo note(DateTime(2024, 5, 15));
    note.m_strText = "Birthday";
    note.m_nRepeat = CDayInfo::Annual;
    note.m_strSticker = "Gift";
    doc.AddDay(note);
    Sim().host().SetStickerSkins({"Gift"});
    // The note's sticker expires at midnight. The first tick, 23:59:58, applies it, and the first
    // tick after midnight clears it.
    Sim().Run(At(23, 59, 58), At(0, 0, 1, 16));
    EXPECT_THAT(
        Lines({"ApplyStickers"}),
        ElementsAre(
            "2024-05-15T23:59:58 ApplyStickers "
            "[{\"skin\":\"Gift\",\"text\":\"Birthday\",\"expiry\":\"2024-05-16T00:00:00\"}]",
            "2024-05-16T00:00:01 ApplyStickers []"));
}

TEST_F(EngineTest, DayRefreshColoursTheTrayWithTheNoteType) {
    CDayInfo note(DateTime(2024, 5, 16));
    note.m_strText = "Holiday";
    note.m_nRepeat = CDayInfo::Once;
    note.m_nType = CDayInfo::Anniversary;
    doc.AddDay(note);
    // Verbose recording keeps the RefreshTray lines. Once the date turns, the tray's date, the
    // number after it and the text change with the new day's note.
    Sim().host().SetVerbose(true);
    Sim().Run(At(23, 59, 59), At(0, 0, 0, 16));
    // Once for the new day, once more by the idle tick's own refresh.
    EXPECT_THAT(Lines({"RefreshTray"}),
                ElementsAre("2024-05-15T23:59:59 RefreshTray \"2024-05-15\" 0 \"\"",
                            "2024-05-15T23:59:59 RefreshTray \"2024-05-15\" 0 \"\"",
                            "2024-05-16T00:00:00 RefreshTray \"2024-05-16\" 32768 \"Holiday \"",
                            "2024-05-16T00:00:00 RefreshTray \"2024-05-16\" 32768 \"Holiday \""));
}

// Installed skins with a default the test chooses, as the settings pages do.
class ChosenSkins : public SkinCatalog {
public:
    // The loaders do nothing: the lists below are filled by the test and read back as they stand.
    void LoadNotifierSkins() override {}
    void LoadStickerSkins() override {}
    void DeleteAll() override {}
    // The defaults are returned fresh on each call, so a change between runs reaches the next
    // alarm.
    std::string GetDefaultNotifierName() const override { return defaultNotifier; }
    std::string GetDefaultStickerName() const override { return defaultSticker; }
    std::vector<std::string> NotifierNames() const override { return notifiers; }
    std::vector<std::string> StickerNames() const override { return stickers; }

    std::string defaultNotifier = "n/a";  // what the skins say when none is chosen
    std::string defaultSticker = "n/a";
    std::vector<std::string> notifiers;
    std::vector<std::string> stickers;
};

// A reminder whose box was ticked with no skin chosen shows the default skin
// of the moment it fires: the one chosen on its page, else the first one
// installed. A default chosen after the reminder was made counts.
TEST_F(EngineTest, ANotifierAndStickerLeftToTheDefaultAreTheDefaultWhenTheAlarmComes) {
    ChosenSkins skins;
    skins.notifiers = {"Amber", "Sky"};
    skins.stickers = {"", "Lemon", "Mint"};  // a skin without a name is never a default
    skins.defaultNotifier = "Sky";
    doc.SetSkinCatalog(&skins);
    CAlarmLine& tea = Add("tea", At(10, 0, 0), 5);
    // n/a leaves the choice to the default. tea gets Sky, the chosen notifier, and, with no
    // sticker chosen, Lemon, the first installed sticker with a name.
    tea.m_strNotifier = "n/a";
    tea.m_strSticker = "n/a";
    Add("walk", At(11, 0, 0), 5).m_strNotifier = "n/a";
    Add("named", At(12, 0, 0), 5).m_strNotifier = "Amber";
    Sim().host().SetStickerSkins({"Lemon", "Mint"});

    // tea's sticker expires at 10:00:05. The next tick is 10:59:59, the first of the next run, and
    // it clears the sticker.
    Sim().Run(At(9, 59, 59), At(10, 0, 1));
    skins.defaultNotifier = "n/a";  // the user takes the default away
    // walk fires while no default is chosen and gets Amber, the first notifier installed.
    Sim().Run(At(10, 59, 59), At(11, 0, 1));
    skins.defaultNotifier = "Sky";
    Sim().Run(At(11, 59, 59), At(12, 0, 1));
    EXPECT_THAT(
        Lines({"ShowNotification", "ApplyStickers"}),
        ElementsAre("2024-05-15T10:00:00 ShowNotification \"tea\" 5 \"Sky\"",
                    "2024-05-15T10:00:00 ApplyStickers "
                    "[{\"skin\":\"Lemon\",\"text\":\"tea\",\"expiry\":\"2024-05-15T10:00:05\"}]",
                    "2024-05-15T10:59:59 ApplyStickers []",
                    "2024-05-15T11:00:00 ShowNotification \"walk\" 5 \"Amber\"",
                    // a skin named by the reminder stays its own
                    "2024-05-15T12:00:00 ShowNotification \"named\" 5 \"Amber\""));
}

TEST_F(EngineTest, WithoutAnInstalledSkinTheDefaultShowsNothing) {
    ChosenSkins skins;
    // An empty catalog: no notifier or sticker is installed and no default is chosen.
    doc.SetSkinCatalog(&skins);
    CAlarmLine& tea = Add("tea", At(10, 0, 0), 5);
    tea.m_strNotifier = "n/a";
    tea.m_strSticker = "n/a";
    Sim().Run(At(10, 0, 0), At(10, 0, 6));
    EXPECT_THAT(Lines({"ShowNotification", "ApplyStickers"}), IsEmpty());
    EXPECT_EQ(Lines({"ShowAlarmText"}).size(), 1u) << "the alarm itself still comes";
}

TEST_F(EngineTest, ADayNoteStickerLeftToTheDefaultIsTheDefaultSticker) {
    ChosenSkins skins;
    skins.stickers = {"Gift", "Balloon"};
    skins.defaultSticker = "Balloon";
    doc.SetSkinCatalog(&skins);
    CDayInfo note(DateTime(2024, 5, 15));
    note.m_strText = "Birthday";
    note.m_nRepeat = CDayInfo::Annual;
    // The note's n/a sticker becomes Balloon, the chosen default, and lasts until midnight like
    // any day-note sticker.
    note.m_strSticker = "n/a";
    doc.AddDay(note);
    Sim().host().SetStickerSkins({"Gift", "Balloon"});
    Sim().Run(At(9, 0, 0), At(9, 0, 1));
    EXPECT_THAT(
        Lines({"ApplyStickers"}),
        ElementsAre(
            "2024-05-15T09:00:00 ApplyStickers "
            "[{\"skin\":\"Balloon\",\"text\":\"Birthday\",\"expiry\":\"2024-05-16T00:00:00\"}]"));
}

// The views of the document (the lists) hear every change the engine makes to
// a reminder, once for it, and nothing while nothing stored changes.
TEST_F(EngineTest, TheDocumentsViewsHearEveryChangeTheEngineMakesToAReminder) {
    struct Step {
        const char* what;
        std::function<void()> run;
        int updates;  // heard so far
    };
    struct Case {
        const char* what;
        bool daily;
        std::vector<Step> steps;
    } const cases[] = {
        {"a reminder runs out",
         false,
         {{"idle seconds", [this] { Sim().Run(At(9, 59, 0), At(9, 59, 59)); }, 0},
          {"its seconds on screen", [this] { Sim().Run(At(10, 0, 0), At(10, 0, 5)); }, 0},
          {"its window ends: fired", [this] { Sim().Tick(At(10, 0, 6)); }, 1}}},
        {"a reminder is postponed",
         false,
         {{"it comes", [this] { Sim().Run(At(10, 0, 0), At(10, 0, 2)); }, 0},
          {"postponed", [this] { Sim().engine().StopAlarms(false, 600); }, 1},
          {"a turn-off with nothing showing", [this] { Sim().engine().StopAlarms(false, 0); }, 1},
          {"it comes again", [this] { Sim().Run(At(10, 10, 0), At(10, 10, 2)); }, 1}}},
        {"a daily reminder is turned off and armed for the next day",
         true,
         {{"it comes", [this] { Sim().Run(At(10, 0, 0), At(10, 0, 1)); }, 0},
          {"turned off", [this] { Sim().engine().StopAlarms(false, 0); }, 1},
          {"the rest of its window and after", [this] { Sim().Run(At(10, 0, 2), At(10, 5, 0)); },
           2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.DeleteAllAlarms();
        sim.reset();
        int updates = 0;
        // Counts every change notice the document sends its views during this case.
        doc.SetUpdateListener([&updates] { ++updates; });
        Add("tea", At(10, 0, 0), 60).m_bDaily = c.daily ? 1 : 0;
        if (!c.daily) {
            // The one-time reminder gets a five-second window, so it runs out at 10:00:06. The
            // daily one keeps 60 seconds, so after its turn-off the window runs on to 10:01:00,
            // and one more notice comes in the rest of its window or after.
            doc.GetAlarm(0)->m_nShowSeconds = 5;
        }
        for (const Step& step : c.steps) {
            // Each step checks the running count right after it runs.
            step.run();
            EXPECT_EQ(updates, step.updates) << step.what;
        }
        // Cleared before `updates` goes out of scope at the end of the loop body, so no later
        // change calls into a dead variable.
        doc.SetUpdateListener({});
    }
    // After the last case, the daily reminder that was turned off is armed again for the next day.
    EXPECT_EQ(doc.GetAlarm(0)->m_nState, CAlarmLine::Armed);
}

TEST_F(EngineTest, MissedReminderActionsTellTheViewsToo) {
    int updates = 0;
    doc.SetUpdateListener([&updates] { ++updates; });
    Add("tea", At(8, 0, 0), 5);
    const MissedReminder missed = MissedReminder::Of(*doc.GetAlarm(0), 0, At(8, 0, 0));
    // Dismiss, ShowNow and Postpone each change the stored reminder, and each sends exactly one
    // notice.
    ASSERT_TRUE(MissedReminderActions::Dismiss(doc, missed));
    EXPECT_EQ(updates, 1);
    ASSERT_TRUE(MissedReminderActions::ShowNow(doc, missed, At(9, 0, 0)));
    EXPECT_EQ(updates, 2);
    ASSERT_TRUE(MissedReminderActions::Postpone(doc, missed, At(9, 0, 0), 300));
    EXPECT_EQ(updates, 3);
}

}  // namespace
