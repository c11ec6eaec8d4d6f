// Showing, postponing and dismissing a missed reminder, with the engine
// running over simulated time for the one shown now.
#include "alarm/missedreminderactions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "alarm/alarmsimulation.h"
#include "alarm/reminderwindows.h"
#include "model/alarmdoc.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Long enough that each window, not the cap on showing, ends the alarm.
constexpr int32_t kShowTime = 3600;

// Builds a time in May 2024 from the day, hour, minute and optional second.
DateTime At(int day, int h, int m, int s = 0) {
    return DateTime(2024, 5, day, h, m, s);
}

class MissedActionsTest : public ::testing::Test {
protected:
    // Each reminder shows for 60 seconds and gets a sound path built from its text, so Effects
    // lines can be matched to it. The returned reference points at the copy the document holds.
    CAlarmLine& Add(const std::string& text, const DateTime& time, bool daily = false) {
        CAlarmLine alarm(time, 60);
        alarm.m_strText = text;
        alarm.m_strSound = "/music/" + text + ".ogg";
        alarm.m_bDaily = daily ? 1 : 0;
        doc.AddAlarm(alarm);
        return *doc.AlarmAt(doc.GetAlarmCount() - 1);
    }
    MissedReminder Missed(size_t index) {
        // Missed reminders are searched from 14 May 07:00 up to the clock's now, which is 15 May
        // 10:00 unless a test moves it.
        const std::vector<MissedReminder> all =
            ReminderWindows::Missed(doc, At(14, 7, 0), clock.Now());
        for (const MissedReminder& m : all) {
            if (m.index == index) {
                return m;
            }
        }
        // If the index is not missed, the test fails and a default-constructed value is returned.
        ADD_FAILURE() << "not missed: " << index;
        return {};
    }
    // The effects lines that show, play or end an alarm.
    std::vector<std::string> Effects() {
        std::vector<std::string> out;
        for (const std::string& line : sim->lines()) {
            if (line.find("ShowAlarmText") != std::string::npos ||
                line.find("PlayAlarmMusic") != std::string::npos ||
                line.find("HideAlarmText") != std::string::npos) {
                out.push_back(line);
            }
        }
        return out;
    }

    // 15 May 10:00, so a one-time reminder at 08:00 that day is already missed.
    ManualClock clock{At(15, 10, 0)};
    CAlarmDoc doc{clock};
    // Created in each test only after its reminders are set up, so the engine starts from that
    // document.
    std::unique_ptr<AlarmSimulation> sim;
};

TEST_F(MissedActionsTest, ShowNowRunsTheAlarmAsIfDueThenLeavesTheReminderAsItWas) {
    CAlarmLine& pills = Add("pills", At(15, 8, 0));
    const MissedReminder missed = Missed(0);
    // Clearing the flag lets the later check show that ShowNow left the document unmodified.
    doc.SetModifiedFlag(false);
    sim = std::make_unique<AlarmSimulation>(doc, clock, kShowTime);
    // The engine ticking at 10:00 does not show the overdue reminder by itself.
    sim->Tick(At(15, 10, 0));
    EXPECT_FALSE(sim->engine().IsAlarmShowing());
    ASSERT_TRUE(MissedReminderActions::ShowNow(doc, missed, clock.Now()));
    // The showing starts at the first tick after ShowNow, 10:00:01, and ends 60 seconds later at
    // 10:01:01, well before kShowTime would cut it.
    sim->Run(At(15, 10, 0, 1), At(15, 12, 0));
    // Its own m_nShowSeconds from the moment it was asked for, and no more.
    EXPECT_THAT(Effects(), ElementsAre("2024-05-15T10:00:01 ShowAlarmText \"pills\" true",
                                       "2024-05-15T10:00:01 PlayAlarmMusic \"/music/pills.ogg\"",
                                       "2024-05-15T10:01:01 HideAlarmText"));
    EXPECT_EQ(pills.m_dtTime.ToIso(), "2024-05-15T08:00:00");
    // ShowNow leaves the reminder's time and its Armed state unchanged.
    EXPECT_EQ(pills.m_nState, CAlarmLine::Armed);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(MissedActionsTest, ShowNowOfADailyReminderKeepsItsOwnWindowsAndCanBeTurnedOff) {
    Add("standup", DateTime(2020, 1, 1, 9, 0, 0), true);
    const MissedReminder missed = Missed(0);
    sim = std::make_unique<AlarmSimulation>(doc, clock, kShowTime);
    ASSERT_TRUE(MissedReminderActions::ShowNow(doc, missed, clock.Now()));
    // Turns the alarm off 20 seconds into the showing, and the hide falls at that moment.
    sim->At(At(15, 10, 0, 20), {AlarmSimulation::Action::TurnOff});
    sim->Run(At(15, 10, 0), At(15, 10, 5));
    // Tomorrow's window is its own, at 09:00.
    sim->Run(At(16, 8, 59, 58), At(16, 9, 1, 5));
    EXPECT_THAT(Effects(), ElementsAre("2024-05-15T10:00:00 ShowAlarmText \"standup\" true",
                                       "2024-05-15T10:00:00 PlayAlarmMusic \"/music/standup.ogg\"",
                                       "2024-05-15T10:00:20 HideAlarmText",
                                       "2024-05-16T09:00:00 ShowAlarmText \"standup\" true",
                                       "2024-05-16T09:00:00 PlayAlarmMusic \"/music/standup.ogg\"",
                                       "2024-05-16T09:01:01 HideAlarmText"));
    // The daily reminder keeps its stored 2020 date and its 09:00 time.
    EXPECT_EQ(doc.AlarmAt(0)->m_dtTime.ToIso(), "2020-01-01T09:00:00");
}

TEST_F(MissedActionsTest, PostponeBringsItBackFromNow) {
    struct Case {
        const char* what;
        bool daily;
        int32_t seconds;
        const char* time;  // m_dtTime afterwards
        int32_t state;
    };
    const Case cases[] = {
        {"one-time, five minutes", false, 300, "2024-05-15T10:05:00", CAlarmLine::Armed},
        {"daily: its hour and minute move, as a postponed daily reminder's do", true, 900,
         "2024-05-15T10:15:00", CAlarmLine::Armed},
        {"the dialog's turn-off dismisses it", false, 0, "2024-05-15T08:00:00", CAlarmLine::Fired},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.DeleteAllAlarms();
        // The document is emptied for each case, so the reminder under test is always at index 0.
        Add("pills", c.daily ? DateTime(2024, 5, 15, 8, 0, 0) : At(15, 8, 0), c.daily);
        doc.SetModifiedFlag(false);
        ASSERT_TRUE(MissedReminderActions::Postpone(doc, Missed(0), clock.Now(), c.seconds));
        EXPECT_EQ(doc.AlarmAt(0)->m_dtTime.ToIso(), c.time);
        EXPECT_EQ(doc.AlarmAt(0)->m_nState, c.state);
        EXPECT_EQ(doc.IsModified(), c.seconds != 0);
    }
    // The postponed reminder fires at its new time.
    doc.DeleteAllAlarms();
    Add("pills", At(15, 8, 0));
    ASSERT_TRUE(MissedReminderActions::Postpone(doc, Missed(0), clock.Now(), 300));
    sim = std::make_unique<AlarmSimulation>(doc, clock, kShowTime);
    sim->Run(At(15, 10, 0), At(15, 10, 4, 58));
    // Nothing fires before the new time, 10:00 plus 300 seconds.
    EXPECT_THAT(Effects(), IsEmpty());
    sim->Run(At(15, 10, 4, 59), At(15, 10, 5, 1));
    EXPECT_THAT(Effects(), ElementsAre("2024-05-15T10:05:00 ShowAlarmText \"pills\" true",
                                       "2024-05-15T10:05:00 PlayAlarmMusic \"/music/pills.ogg\""));
}

TEST_F(MissedActionsTest, DismissMarksAOneTimeReminderFiredAndLeavesADailyOneAlone) {
    Add("pills", At(15, 8, 0));
    Add("standup", DateTime(2020, 1, 1, 9, 0, 0), true);
    CAlarmLine& timer = Add("tea", At(15, 9, 30));
    // A timer, marked with m_bTimer, is dismissed the same way as a one-time reminder.
    timer.m_bTimer = 1;
    doc.SetModifiedFlag(false);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(MissedReminderActions::Dismiss(doc, Missed(i))) << i;
    }
    EXPECT_EQ(doc.AlarmAt(0)->m_nState, CAlarmLine::Fired);
    // The daily reminder stays Armed, so its later windows still ring.
    EXPECT_EQ(doc.AlarmAt(1)->m_nState, CAlarmLine::Armed);
    EXPECT_EQ(doc.AlarmAt(2)->m_nState, CAlarmLine::Fired);
    // As the alarm's own turn-off, not a change the user has to save.
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(MissedActionsTest, AReminderIsFoundAgainAfterTheListChangedAndNotWhenItIsGone) {
    Add("first", At(15, 7, 30));
    Add("pills", At(15, 8, 0));
    // The reminder was missed at index 1. After the first reminder is removed, Find still locates
    // it at index 0, so Find does not rely on the index alone.
    const MissedReminder pills = Missed(1);
    doc.RemoveAlarm(0);
    EXPECT_EQ(MissedReminderActions::Find(doc, pills), doc.AlarmAt(0));
    // Edited since: no longer the reminder that was missed.
    doc.AlarmAt(0)->m_strText = "vitamins";
    // After an edit to its text it no longer matches, and every action refuses it and leaves the
    // reminder unchanged.
    EXPECT_EQ(MissedReminderActions::Find(doc, pills), nullptr);
    EXPECT_FALSE(MissedReminderActions::ShowNow(doc, pills, clock.Now()));
    EXPECT_FALSE(MissedReminderActions::Postpone(doc, pills, clock.Now(), 300));
    EXPECT_FALSE(MissedReminderActions::Dismiss(doc, pills));
    EXPECT_EQ(doc.AlarmAt(0)->m_nState, CAlarmLine::Armed);
    EXPECT_EQ(doc.AlarmAt(0)->m_dtTime.ToIso(), "2024-05-15T08:00:00");
}

TEST_F(MissedActionsTest, AnInactiveReminderIsNotShown) {
    Add("pills", At(15, 8, 0));
    const MissedReminder missed = Missed(0);
    // Made inactive after it was found missed.
    doc.AlarmAt(0)->m_nState = CAlarmLine::Inactive;
    EXPECT_FALSE(MissedReminderActions::ShowNow(doc, missed, clock.Now()));
    // No late start is set on the refused reminder.
    EXPECT_FALSE(doc.AlarmAt(0)->GetLateStart().IsValid());
}

}  // namespace
