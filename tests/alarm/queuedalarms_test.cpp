// Reminders that fall due while another shows wait behind it, and every one
// of them is seen: their texts are up with the first one's, and a turn-off
// brings the next one on at once with its own effects, and one whose time runs out while it waits,
// or that shows and is never answered, is kept for the "Missed reminders" list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "alarm/alarmsimulation.h"
#include "model/alarmdoc.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// All moments fall on 2024-05-15.
DateTime At(int h, int m, int s) {
    return DateTime(2024, 5, 15, h, m, s);
}

class QueuedAlarmsTest : public ::testing::Test {
protected:
    // Each sound path carries the alarm's text, so PlayAlarmMusic lines show whose sound plays.
    // The returned reference is the document's own copy, the last one added, for setting more
    // fields.
    CAlarmLine& Add(const std::string& text, DateTime time, int showSeconds = 60) {
        CAlarmLine a(time, showSeconds);
        a.m_strText = text;
        a.m_strSound = "/music/" + text + ".ogg";
        doc.AddAlarm(a);
        return *doc.GetAlarm(doc.GetAlarmCount() - 1);
    }
    AlarmSimulation& Sim() {
        // The simulation is built on first use, so alarms added before the first Sim() call are in
        // the document it starts from. After sim.reset(), the next call builds a fresh one with an
        // empty log.
        if (!sim) {
            sim = std::make_unique<AlarmSimulation>(doc, clock, 60);
        }
        return *sim;
    }
    // Needs sim to exist already. Keeps, in log order, the lines whose operation name is one of
    // ops.
    std::vector<std::string> Lines(std::initializer_list<const char*> ops) {
        std::vector<std::string> out;
        for (const std::string& line : sim->lines()) {
            // A line begins with a 19-character ISO moment and a space, so the name starts at
            // column 20 and ends at the next space. For "2024-05-15T09:00:00 HideAlarmText", find
            // gives npos and substr takes the rest.
            const std::string op = line.substr(20, line.find(' ', 20) - 20);
            if (std::find(ops.begin(), ops.end(), op) != ops.end()) {
                out.push_back(line);
            }
        }
        return out;
    }
    // What the engine kept of the alarms that ended by themselves: "kind
    // text due", kind "missed" or "not answered".
    std::vector<std::string> Unanswered() {
        std::vector<std::string> out;
        // TakeUnanswered hands the kept entries over and leaves none behind, as the last check in
        // this file shows.
        for (const MissedReminder& m : sim->engine().TakeUnanswered()) {
            out.push_back(std::string(m.kind == MissedReminder::Kind::NotAnswered ? "not answered"
                                                                                  : "missed") +
                          " " + m.text + " " + m.due.ToIso());
        }
        return out;
    }

    // doc takes the clock when it is built, so clock is declared first. sim stays empty until
    // Sim() is called.
    ManualClock clock{At(9, 0, 0)};
    CAlarmDoc doc{clock};
    std::unique_ptr<AlarmSimulation> sim;
};

TEST_F(QueuedAlarmsTest, ThreeDueInTheSameSecondAreEachSeen) {
    // Left alone, all three texts are up together until the first one's cap;
    // the other two stay up for the last second of their windows. All three
    // are kept for the Missed reminders, as none was answered.
    Add("ALPHA", At(9, 0, 0)).m_strNotifier = "Blue";
    Add("BRAVO", At(9, 0, 0)).m_strNotifier = "Blue";
    Add("CHARLIE", At(9, 0, 0));
    // Only ALPHA's notification and music are logged. BRAVO's "Blue" notifier never shows, because
    // BRAVO never comes on screen by itself.
    Sim().Run(At(8, 59, 59), At(9, 3, 0));
    EXPECT_THAT(Lines({"ShowAlarmText", "ShowNotification", "PlayAlarmMusic", "HideAlarmText"}),
                ElementsAre("2024-05-15T09:00:00 ShowAlarmText \"ALPHA\" true",
                            "2024-05-15T09:00:00 ShowNotification \"ALPHA\" 60 \"Blue\"",
                            "2024-05-15T09:00:00 PlayAlarmMusic \"/music/ALPHA.ogg\"",
                            "2024-05-15T09:00:00 ShowAlarmText \"ALPHA\\nBRAVO\\nCHARLIE\" true",
                            "2024-05-15T09:00:59 ShowAlarmText \"BRAVO\\nCHARLIE\" true",
                            "2024-05-15T09:01:00 HideAlarmText"));
    // Entries come in list order, each as not answered, because each was shown.
    EXPECT_THAT(Unanswered(), ElementsAre("not answered ALPHA 2024-05-15T09:00:00",
                                          "not answered BRAVO 2024-05-15T09:00:00",
                                          "not answered CHARLIE 2024-05-15T09:00:00"));
}

TEST_F(QueuedAlarmsTest, EachTurnOffBringsTheNextOneOnScreenWithItsEffects) {
    Add("ALPHA", At(9, 0, 0)).m_strNotifier = "Blue";
    CAlarmLine& bravo = Add("BRAVO", At(9, 0, 0));
    bravo.m_strNotifier = "Red";
    bravo.m_strProgram = "xclock";
    Add("CHARLIE", At(9, 0, 0)).m_strWallpaper = "/pics/c.jpg";
    // Turn-offs come at ten-second steps, and the log shows each one reaching the reminder then on
    // screen.
    Sim().At(At(9, 0, 10), {AlarmSimulation::Action::TurnOff});
    Sim().At(At(9, 0, 20), {AlarmSimulation::Action::TurnOff});
    Sim().At(At(9, 0, 30), {AlarmSimulation::Action::TurnOff});
    // The first run stops on the last turn-off, and by then all three are Fired.
    Sim().Run(At(8, 59, 59), At(9, 0, 30));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(doc.GetAlarm(i)->m_nState, CAlarmLine::Fired) << i;
    }
    // The run goes on from the next second, and nothing new starts after the 9:00:30 turn-off.
    Sim().Run(At(9, 0, 31), At(9, 3, 0));
    // Each turn-off stops the music first, then shows the next text alone with its own effects,
    // then widens the text to those still waiting.
    EXPECT_THAT(
        Lines({"ShowAlarmText", "ShowNotification", "SetReminderWallpaper", "PlayAlarmMusic",
               "StopAlarmMusic", "RunAlarmProgram", "HideAlarmText"}),
        ElementsAre("2024-05-15T09:00:00 ShowAlarmText \"ALPHA\" true",
                    "2024-05-15T09:00:00 ShowNotification \"ALPHA\" 60 \"Blue\"",
                    "2024-05-15T09:00:00 PlayAlarmMusic \"/music/ALPHA.ogg\"",
                    "2024-05-15T09:00:00 ShowAlarmText \"ALPHA\\nBRAVO\\nCHARLIE\" true",
                    "2024-05-15T09:00:10 StopAlarmMusic",
                    "2024-05-15T09:00:10 ShowAlarmText \"BRAVO\" true",
                    "2024-05-15T09:00:10 ShowNotification \"BRAVO\" 60 \"Red\"",
                    "2024-05-15T09:00:10 PlayAlarmMusic \"/music/BRAVO.ogg\"",
                    "2024-05-15T09:00:10 RunAlarmProgram \"xclock\"",
                    "2024-05-15T09:00:10 ShowAlarmText \"BRAVO\\nCHARLIE\" true",
                    "2024-05-15T09:00:20 StopAlarmMusic",
                    "2024-05-15T09:00:20 ShowAlarmText \"CHARLIE\" true",
                    "2024-05-15T09:00:20 SetReminderWallpaper \"/pics/c.jpg\"",
                    "2024-05-15T09:00:20 PlayAlarmMusic \"/music/CHARLIE.ogg\"",
                    "2024-05-15T09:00:30 HideAlarmText", "2024-05-15T09:00:30 StopAlarmMusic"));
    // Each was turned off, so none is kept.
    EXPECT_THAT(Unanswered(), IsEmpty());
}

TEST_F(QueuedAlarmsTest, ATurnOffOfEveryoneShowingReachesOnlyWhatWasOnScreen) {
    // The turn-off dialog and the bus name every reminder showing; the one
    // waiting behind was never seen, so it stays and shows next. A
    // postponement moves them all: nothing is lost by it.
    struct Case {
        const char* what;
        int32_t postpone;
        std::vector<int32_t> states;
        std::vector<std::string> times;
        size_t showingAfter;
    } const cases[] = {
        {"turned off",
         0,
         {CAlarmLine::Fired, CAlarmLine::Armed},
         {"2024-05-15T09:00:00", "2024-05-15T09:00:00"},
         1},
        {"postponed",
         300,
         {CAlarmLine::Armed, CAlarmLine::Armed},
         {"2024-05-15T09:05:00", "2024-05-15T09:05:00"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.DeleteAllAlarms();
        // Each case gets a fresh simulation, so neither the log nor the engine carries over.
        sim.reset();
        Add("alpha", At(9, 0, 0));
        Add("beta", At(9, 0, 0));
        Sim().Run(At(8, 59, 59), At(9, 0, 20));
        const std::vector<ShowingReminder> named = sim->engine().ShowingReminders();
        ASSERT_EQ(named.size(), 2u);
        // Both names go to StopAlarms, and a postponement of 0 is the turn-off case.
        EXPECT_TRUE(sim->engine().StopAlarms(named, false, c.postpone));
        std::vector<int32_t> states;
        std::vector<std::string> times;
        for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
            states.push_back(doc.GetAlarm(i)->m_nState);
            times.push_back(doc.GetAlarm(i)->m_dtTime.ToIso());
        }
        // After a turn-off, the first alarm is Fired and the second still Armed. After a
        // 300-second postponement, both are Armed again at 9:05:00.
        EXPECT_EQ(states, c.states);
        EXPECT_EQ(times, c.times);
        EXPECT_EQ(sim->engine().ShowingReminders().size(), c.showingAfter);
        EXPECT_EQ(sim->engine().IsAlarmShowing(), c.showingAfter > 0);
        // One more tick shows what comes next: beta alone after the turn-off. After the
        // postponement no new text appears, so the last ShowAlarmText line is still the 9:00:00
        // one.
        Sim().Run(At(9, 0, 21), At(9, 0, 21));
        EXPECT_EQ(Lines({"ShowAlarmText"}).back(),
                  c.postpone == 0 ? "2024-05-15T09:00:21 ShowAlarmText \"beta\" true"
                                  : "2024-05-15T09:00:00 ShowAlarmText \"alpha\\nbeta\" true");
    }
}

TEST_F(QueuedAlarmsTest, AReminderDueWhileATurnedOffOneIsStillInItsWindowStartsWithItsEffects) {
    // Whichever stands first in the list.
    for (const bool laterFirst : {false, true}) {
        SCOPED_TRACE(laterFirst ? "the later one first in the list" : "in the order they come");
        doc.DeleteAllAlarms();
        sim.reset();
        if (laterFirst) {
            Add("later", At(10, 0, 11));
        }
        // A 300-second window, so at 10:00:11 first's window is still open, although it was turned
        // off at 10:00:05.
        Add("first", At(10, 0, 0), 300);
        if (!laterFirst) {
            Add("later", At(10, 0, 11));
        }
        Sim().At(At(10, 0, 5), {AlarmSimulation::Action::TurnOff});
        Sim().Run(At(9, 59, 59), At(10, 0, 12));
        // The turn-off hides first's text at once. Later then starts by itself with its own text
        // and music, rather than joining a text that is no longer up.
        EXPECT_THAT(Lines({"ShowAlarmText", "PlayAlarmMusic", "HideAlarmText"}),
                    ElementsAre("2024-05-15T10:00:00 ShowAlarmText \"first\" true",
                                "2024-05-15T10:00:00 PlayAlarmMusic \"/music/first.ogg\"",
                                "2024-05-15T10:00:05 HideAlarmText",
                                "2024-05-15T10:00:11 ShowAlarmText \"later\" true",
                                "2024-05-15T10:00:11 PlayAlarmMusic \"/music/later.ogg\""));
    }
}

TEST_F(QueuedAlarmsTest, AWaitingReminderWithoutTextStartsWhenTheOneOnScreenEnds) {
    // Nothing of it would be seen by the text handed over: it starts with
    // its popup and sound instead, and the text of the one before goes.
    Add("short", At(9, 0, 0), 10);
    // Its window is 60 seconds, against short's 10.
    CAlarmLine& quiet = Add("quiet", At(9, 0, 0), 60);
    // With its text off, quiet never joins short's text. The log shows its notification and sound
    // in the second that short's text goes.
    quiet.m_bShowOSD = 0;
    quiet.m_strNotifier = "Blue";
    Sim().Run(At(8, 59, 59), At(9, 2, 0));
    EXPECT_THAT(Lines({"ShowAlarmText", "ShowNotification", "PlayAlarmMusic", "HideAlarmText"}),
                ElementsAre("2024-05-15T09:00:00 ShowAlarmText \"short\" true",
                            "2024-05-15T09:00:00 PlayAlarmMusic \"/music/short.ogg\"",
                            "2024-05-15T09:00:12 HideAlarmText",
                            "2024-05-15T09:00:12 ShowNotification \"quiet\" 60 \"Blue\"",
                            "2024-05-15T09:00:12 PlayAlarmMusic \"/music/quiet.ogg\""));
    // Both were shown and left alone, so both are kept as not answered.
    EXPECT_THAT(Unanswered(), ElementsAre("not answered short 2024-05-15T09:00:00",
                                          "not answered quiet 2024-05-15T09:00:00"));
}

TEST_F(QueuedAlarmsTest, AnExitActionChosenAtATurnOffRunsWhenTheAlarmsBehindAreOver) {
    // Only alpha carries an after action.
    Add("alpha", At(9, 0, 0)).m_nAfterAction = CAlarmLine::Sleep;
    Add("beta", At(9, 0, 0));
    // TurnOffExecute turns alpha off with its exit action chosen. The log shows that action
    // running only after beta, shown next, has run out and its text is hidden at 9:01:01.
    Sim().At(At(9, 0, 10), {AlarmSimulation::Action::TurnOffExecute});
    Sim().Run(At(8, 59, 59), At(9, 2, 0));
    EXPECT_THAT(Lines({"ShowAlarmText", "HideAlarmText", "ExecuteAfterAction"}),
                ElementsAre("2024-05-15T09:00:00 ShowAlarmText \"alpha\" true",
                            "2024-05-15T09:00:00 ShowAlarmText \"alpha\\nbeta\" true",
                            "2024-05-15T09:00:10 ShowAlarmText \"beta\" true",
                            "2024-05-15T09:01:01 HideAlarmText",
                            "2024-05-15T09:01:01 ExecuteAfterAction 2"));
}

TEST_F(QueuedAlarmsTest, AnAlarmAnsweredOrCaughtBySleepIsKeptOnlyWhenUnanswered) {
    // Only the run-out case keeps tea. A turn-off or a 600-second postponement at 10:00:05 counts
    // as an answer.
    struct Case {
        const char* what;
        std::vector<AlarmSimulation::Action> actions;  // at 10:00:05
        std::vector<std::string> kept;
    } const cases[] = {
        {"runs out", {}, {"not answered tea 2024-05-15T10:00:00"}},
        {"turned off", {{AlarmSimulation::Action::TurnOff}}, {}},
        {"postponed", {{AlarmSimulation::Action::Postpone, 600}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.DeleteAllAlarms();
        sim.reset();
        Add("tea", At(10, 0, 0));
        // The run-out case schedules nothing.
        for (const auto& action : c.actions) {
            Sim().At(At(10, 0, 5), action);
        }
        Sim().Run(At(9, 59, 59), At(10, 2, 0));
        EXPECT_EQ(Unanswered(), c.kept);
        // A second take finds nothing, in every case.
        EXPECT_THAT(Unanswered(), IsEmpty());  // taken once
    }
}

}  // namespace
