// The last moment seen, moved on by starts, wake-ups and ticks: each missed
// window is reported once, whichever finds it.
#include "alarm/missedremindertracker.h"

#include <gtest/gtest.h>

#include "model/alarmdoc.h"
#include "model/manualclock.h"

namespace {

// Every moment in these checks falls in May 2024, and seconds default to zero.
DateTime At(int day, int h, int m, int s = 0) {
    return DateTime(2024, 5, day, h, m, s);
}

class TrackerTest : public ::testing::Test {
protected:
    // With showSeconds left at 60, the window runs from time through a minute later. The daily
    // switch is stored as the 0 or 1 flag the alarm line holds.
    void Add(const std::string& text, const DateTime& time, int showSeconds = 60,
             bool daily = false) {
        CAlarmLine alarm(time, showSeconds);
        alarm.m_strText = text;
        alarm.m_bDaily = daily ? 1 : 0;
        doc.AddAlarm(alarm);
    }
    // "text@ISO" of each window found.
    std::vector<std::string> Advance(const DateTime& now) {
        std::vector<std::string> found;
        // Each found window becomes one string, so a whole Advance result compares as one ordered
        // list.
        for (const MissedReminder& missed : tracker.Advance(doc, now)) {
            found.push_back(missed.text + "@" + missed.due.ToIso());
        }
        return found;
    }

    // The document takes the clock when it is built, so clock has to be declared before doc,
    // because members start in declaration order.
    ManualClock clock{At(15, 10, 0)};
    CAlarmDoc doc{clock};
    MissedReminderTracker tracker;
};

using Found = std::vector<std::string>;

TEST_F(TrackerTest, AStartFindsWhatWasMissedOnceAcrossRepeatsAndRestarts) {
    Add("pills", At(15, 8, 0));
    tracker.Reset(At(15, 7, 0));
    EXPECT_EQ(Advance(At(15, 10, 0)), Found{"pills@2024-05-15T08:00:00"});
    EXPECT_EQ(tracker.LastSeen().ToIso(), "2024-05-15T10:00:00");
    EXPECT_EQ(Advance(At(15, 10, 0)), Found{});
    EXPECT_EQ(Advance(At(15, 10, 5)), Found{});
    // The same document started over from a moment stored before it was found.
    tracker.Reset(At(15, 7, 0));
    // The span from 7:00 to 10:00:10 holds the 8:00 window again, yet nothing comes back: what the
    // tracker has reported outlives Reset.
    EXPECT_EQ(Advance(At(15, 10, 10)), Found{});
}

TEST_F(TrackerTest, NothingCountsBeforeTheFirstKnownMoment) {
    Add("pills", At(15, 8, 0));
    // With no known moment, the first Advance has no span to look through. It only takes now as
    // its last moment.
    tracker.Reset(DateTime::MakeInvalid());
    EXPECT_FALSE(tracker.LastSeen().IsValid());
    EXPECT_EQ(Advance(At(15, 10, 0)), Found{});
    EXPECT_EQ(tracker.LastSeen().ToIso(), "2024-05-15T10:00:00");
}

TEST_F(TrackerTest, TicksSecondBySecondLeaveTheWindowsToTheTick) {
    // A showSeconds of 0 leaves a window of the single second 10:00:05.
    Add("blink", At(15, 10, 0, 5), 0);
    tracker.Reset(At(15, 10, 0));
    // Step 5 ends on the window, so it is still open at now. Step 6 starts on it, so it was seen
    // at the last moment. No span holds it wholly.
    for (int s = 1; s <= 10; ++s) {
        EXPECT_EQ(Advance(At(15, 10, 0, s)), Found{}) << s;
    }
}

// A tick that rested as long as it planned saw every window open: the moment
// follows it, and only a later jump is looked through, from there.
TEST_F(TrackerTest, FollowingARestedTickLooksOnlyThroughLaterJumps) {
    Add("tea", At(15, 10, 0, 30));
    Add("call", At(15, 10, 2));
    tracker.Reset(At(15, 10, 0));
    // Follow only moves the last moment. Tea's window, 10:00:30 to 10:01:30, lies before 10:01:31
    // and is never reported, while call at 10:02 lies inside the next jump.
    tracker.Follow(At(15, 10, 1, 31));
    EXPECT_EQ(tracker.LastSeen().ToIso(), "2024-05-15T10:01:31");
    EXPECT_EQ(Advance(At(15, 10, 5)), Found{"call@2024-05-15T10:02:00"});
    // An invalid moment leaves the last moment where Advance put it.
    tracker.Follow(DateTime::MakeInvalid());
    EXPECT_EQ(tracker.LastSeen().ToIso(), "2024-05-15T10:05:00");
}

TEST_F(TrackerTest, ATickThatJumpedPastAWindowFindsIt) {
    struct Case {
        const char* what;
        DateTime from, to;
        Found found;
    };
    const Case cases[] = {
        {"one second skipped over a one-second window",
         At(15, 10, 0, 4),
         At(15, 10, 0, 6),
         {"blink@2024-05-15T10:00:05"}},
        {"a jump that ends on it leaves it to the tick", At(15, 10, 0, 4), At(15, 10, 0, 5), {}},
        {"an hour's jump",
         At(15, 9, 0),
         At(15, 11, 0),
         {"blink@2024-05-15T10:00:05", "tea@2024-05-15T10:30:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both the document and the tracker start over, so a window reported in one case cannot
        // hide the same window in the next.
        doc.DeleteAllAlarms();
        tracker = MissedReminderTracker();
        Add("blink", At(15, 10, 0, 5), 0);
        Add("tea", At(15, 10, 30), 60);
        tracker.Reset(c.from);
        EXPECT_EQ(Advance(c.to), c.found);
    }
}

TEST_F(TrackerTest, AClockSetBackAndForthReportsNothingTwice) {
    Add("tea", At(15, 10, 30));
    tracker.Reset(At(15, 10, 0));
    EXPECT_EQ(Advance(At(15, 11, 0)), Found{"tea@2024-05-15T10:30:00"});
    // Going back reports nothing but still moves the last moment back to 9:00.
    EXPECT_EQ(Advance(At(15, 9, 0)), Found{});
    EXPECT_EQ(tracker.LastSeen().ToIso(), "2024-05-15T09:00:00");
    Add("lunch", At(15, 12, 0));
    // The span from 9:00 to 13:00 holds tea's 10:30 window too, yet only lunch comes back, because
    // tea was already reported.
    EXPECT_EQ(Advance(At(15, 13, 0)), Found{"lunch@2024-05-15T12:00:00"});
}

TEST_F(TrackerTest, ADailyReminderMissedOnTwoDaysIsReportedForEach) {
    // The alarm's own date lies long before. Each day's window is a separate due moment, reported
    // once for the 14th and once for the 15th.
    Add("standup", DateTime(2020, 1, 1, 9, 0, 0), 60, true);
    tracker.Reset(At(13, 18, 0));
    EXPECT_EQ(Advance(At(14, 12, 0)), Found{"standup@2024-05-14T09:00:00"});
    EXPECT_EQ(Advance(At(14, 12, 0, 1)), Found{});
    EXPECT_EQ(Advance(At(15, 12, 0)), Found{"standup@2024-05-15T09:00:00"});
}

}  // namespace
