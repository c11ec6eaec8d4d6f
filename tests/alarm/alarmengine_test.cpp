// The engine over simulated time: each case runs seconds of a day and reads the
// effects the recording desktop wrote down, as "time Operation args" lines.
#include "alarm/alarmengine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "alarm/alarmsimulation.h"
#include "model/alarmdoc.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

DateTime At(int h, int m, int s, int day = 15) {
    return DateTime(2024, 5, day, h, m, s);
}

class EngineTest : public ::testing::Test {
protected:
    CAlarmLine& Add(const std::string& text, DateTime time, int showSeconds = 60) {
        CAlarmLine a(time, showSeconds);
        a.m_strText = text;
        doc.AddAlarm(a);
        return *doc.GetAlarm(doc.GetAlarmCount() - 1);
    }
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
            const std::string op = line.substr(20, line.find(' ', 20) - 20);
            if (ops.size() == 0 || std::find(ops.begin(), ops.end(), op) != ops.end()) {
                out.push_back(line);
            }
        }
        return out;
    }

    ManualClock clock{At(9, 0, 0)};
    CAlarmDoc doc{clock};
    std::unique_ptr<AlarmSimulation> sim;
};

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

TEST_F(EngineTest, FirstOfTwoDueRemindersStartsTheEffectsAndHandsOverTheText) {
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
                    // the first one's window ends: the second keeps the text on screen
                    "2024-05-15T10:00:11 ShowAlarmText \"second\" true",
                    // the second one's window ends: the alarm is over
                    "2024-05-15T10:00:31 HideAlarmText", "2024-05-15T10:00:31 StopTrayAnimation",
                    "2024-05-15T10:00:31 StopAlarmMusic", "2024-05-15T10:00:31 HideNotifications"));
}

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
    for (const auto& c : cases) {
        doc.DeleteAllAlarms();
        sim.reset();
        CAlarmLine& a = Add("wake up", DateTime(2020, 1, 1, 8, 0, 0), c.showSeconds);
        a.m_bDaily = 1;
        if (c.turnOff) {
            Sim(c.showTime).At(At(8, 0, 5), {AlarmSimulation::Action::TurnOff});
        }
        Sim(c.showTime).Run(At(7, 59, 0), At(8, 3, 0));
        Sim().Run(At(7, 59, 0, 16), At(8, 3, 0, 16));
        EXPECT_THAT(Lines({"ShowAlarmText"}),
                    ElementsAre("2024-05-15T08:00:00 ShowAlarmText \"wake up\" true",
                                "2024-05-16T08:00:00 ShowAlarmText \"wake up\" true"))
            << c.what;
    }
}

TEST_F(EngineTest, AlarmCaughtBySleepEndsWhenTheMachineWakes) {
    // Asleep during Friday's alarm, awake on Monday before it is due again: the
    // stale alarm ends at once and Monday's starts afresh, music and all.
    CAlarmLine& a = Add("wake", DateTime(2020, 1, 1, 8, 0, 0));
    a.m_bDaily = 1;
    a.m_strSound = "/music/wake.ogg";
    Sim().Run(At(7, 59, 59, 17), At(8, 0, 10, 17));
    Sim().Tick(At(6, 0, 0, 20));
    Sim().Run(At(7, 59, 59, 20), At(8, 0, 0, 20));
    EXPECT_THAT(Lines({"ShowAlarmText", "HideAlarmText", "PlayAlarmMusic"}),
                ElementsAre("2024-05-17T08:00:00 ShowAlarmText \"wake\" true",
                            "2024-05-17T08:00:00 PlayAlarmMusic \"/music/wake.ogg\"",
                            "2024-05-20T06:00:00 HideAlarmText",
                            "2024-05-20T08:00:00 ShowAlarmText \"wake\" true",
                            "2024-05-20T08:00:00 PlayAlarmMusic \"/music/wake.ogg\""));
}

TEST_F(EngineTest, WeekdayMaskKeepsTheWeekendQuiet) {
    CAlarmLine& a = Add("work", DateTime(2020, 1, 1, 8, 0, 0));
    a.m_bDaily = 1;
    a.m_nWeekDays = 0x3E;
    for (int day = 17; day <= 20; ++day) {  // Friday to Monday
        Sim().Run(At(7, 59, 59, day), At(8, 0, 1, day));
    }
    EXPECT_THAT(Lines({"ShowAlarmText"}),
                ElementsAre("2024-05-17T08:00:00 ShowAlarmText \"work\" true",
                            "2024-05-20T08:00:00 ShowAlarmText \"work\" true"));
}

TEST_F(EngineTest, InactiveAndInvalidRemindersNeverFire) {
    Add("off", At(10, 0, 0)).m_nState = CAlarmLine::Inactive;
    Add("broken", DateTime::MakeInvalid());
    Sim().Run(At(9, 59, 0), At(10, 2, 0));
    EXPECT_THAT(Lines(), IsEmpty());
}

TEST_F(EngineTest, PostponingMovesEveryShowingReminder) {
    Add("a", At(10, 0, 0));
    Add("b", At(10, 0, 0));
    Sim().At(At(10, 0, 20), {AlarmSimulation::Action::Postpone, 300});
    Sim().Run(At(9, 59, 59), At(10, 6, 0));
    EXPECT_THAT(Lines({"ShowAlarmText", "HideAlarmText"}),
                ElementsAre("2024-05-15T10:00:00 ShowAlarmText \"a\" true",
                            "2024-05-15T10:00:20 HideAlarmText",
                            "2024-05-15T10:05:00 ShowAlarmText \"a\" true",
                            // a's count is one ahead of b's, so the cap ends it a tick earlier
                            "2024-05-15T10:05:59 ShowAlarmText \"b\" true",
                            "2024-05-15T10:06:00 HideAlarmText"));
    EXPECT_EQ(doc.GetAlarm(0)->m_dtTime.ToIso(), "2024-05-15T10:05:00");
    EXPECT_EQ(doc.GetAlarm(1)->m_dtTime.ToIso(), "2024-05-15T10:05:00");
}

TEST_F(EngineTest, PostponedDailyReminderKeepsItsNewTime) {
    CAlarmLine& a = Add("run", DateTime(2020, 1, 1, 7, 30, 0));
    a.m_bDaily = 1;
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
        Add("x", At(10, 0, 0)).m_nAfterAction = c.action;
        Sim().At(At(10, 0, 10), {c.kind});
        Sim().Run(At(10, 0, 0), At(10, 2, 0));
        EXPECT_EQ(Lines({"ExecuteAfterAction"}), c.expected) << c.action;
    }
}

TEST_F(EngineTest, ClosingActionStopsEveryLaterTick) {
    Add("close", At(10, 0, 0), 5).m_nAfterAction = CAlarmLine::CloseProgram;
    Add("later", At(10, 1, 0));
    Sim().Run(At(10, 0, 0), At(10, 2, 0));
    EXPECT_THAT(Lines({"ExecuteAfterAction", "ShowAlarmText"}),
                ElementsAre("2024-05-15T10:00:00 ShowAlarmText \"close\" true",
                            "2024-05-15T10:00:06 ExecuteAfterAction 4"));
    EXPECT_TRUE(sim->engine().IsClosing());
}

TEST_F(EngineTest, SleepSuspendsAndLaterRemindersStillCome) {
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
    Add("short", At(10, 0, 0), 60);
    Add("long", At(10, 0, 0), 3600);
    Sim().Tick(At(9, 59, 59));
    Sim().Tick(At(10, 30, 0));  // the machine slept through 10:00
    Sim().Tick(At(10, 30, 1));
    EXPECT_THAT(Lines({"ShowAlarmText"}),
                ElementsAre("2024-05-15T10:30:00 ShowAlarmText \"long\" true"));
}

TEST_F(EngineTest, TurnOffIsOnlyOfferedWhileShowing) {
    Add("x", At(10, 0, 0));
    Sim().Tick(At(9, 59, 59));
    EXPECT_FALSE(sim->engine().IsAlarmShowing());
    Sim().Tick(At(10, 0, 0));
    EXPECT_TRUE(sim->engine().IsAlarmShowing());
    sim->engine().StopAlarms(false, 0);
    EXPECT_FALSE(sim->engine().IsAlarmShowing());
    EXPECT_EQ(doc.GetAlarm(0)->m_nState, CAlarmLine::Fired);
}

TEST_F(EngineTest, ReminderStickerLivesForItsWindow) {
    Add("note", At(10, 0, 0), 5).m_strSticker = "Yellow";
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
    Sim().host().SetVerbose(true);
    Sim().Run(At(23, 59, 59), At(0, 0, 0, 16));
    // Once for the new day, once more by the idle tick's own refresh.
    EXPECT_THAT(Lines({"RefreshTray"}),
                ElementsAre("2024-05-15T23:59:59 RefreshTray \"2024-05-15\" 0 \"\"",
                            "2024-05-15T23:59:59 RefreshTray \"2024-05-15\" 0 \"\"",
                            "2024-05-16T00:00:00 RefreshTray \"2024-05-16\" 32768 \"Holiday \"",
                            "2024-05-16T00:00:00 RefreshTray \"2024-05-16\" 32768 \"Holiday \""));
}

}  // namespace
