// Where the reminders' windows fall: the ones missed between two moments, and
// the next one to open, from the document alone.
#include "alarm/reminderwindows.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/alarmdoc.h"
#include "model/manualclock.h"

namespace {

// 2024-05-15 was a Wednesday.
DateTime At(int day, int h, int m, int s = 0) {
    // Days of May 2024.
    return DateTime(2024, 5, day, h, m, s);
}

// Every one-time alarm carries the same text, so the text checks only confirm it is passed
// through.
CAlarmLine OneTime(const DateTime& time, int showSeconds = 60) {
    CAlarmLine alarm(time, showSeconds);
    alarm.m_strText = "one-time";
    return alarm;
}

// The 45 seconds show that daily windows start on the whole minute: Daily(8, 0) is due at 8:00:00,
// not 8:00:45.
CAlarmLine Daily(int h, int m, int weekDays = CAlarmLine::kAllWeekDays, int showSeconds = 60) {
    // Only the hour and minute count; the date and seconds are left from long ago.
    CAlarmLine alarm(DateTime(2020, 1, 1, h, m, 45), showSeconds);
    alarm.m_bDaily = 1;
    alarm.m_nWeekDays = weekDays;
    alarm.m_strText = "daily";
    return alarm;
}

// Only the bits these masks set matter here. The 15th is a Wednesday, so kWednesday matches today.
constexpr int kMonday = 1 << 1, kTuesday = 1 << 2, kWednesday = 1 << 3;
constexpr int kWorkDays = 0x3E;

// A window runs from due through due plus showSeconds, both ends included. It counts as missed
// only when it starts after since and ends before now. Starting at since, starting earlier or
// ending at now leaves it out, while ending a second before now lists it.
TEST(ReminderWindowsTest, MissedWindowsLieWhollyBetweenTheTwoMoments) {
    struct Case {
        const char* what;
        CAlarmLine alarm;
        DateTime since, now;
        DateTime due;  // invalid: not missed
    };
    const DateTime none = DateTime::MakeInvalid();
    // Inactive alarms are skipped, but Fired ones still count.
    CAlarmLine inactive = OneTime(At(15, 8, 0));
    inactive.m_nState = CAlarmLine::Inactive;
    CAlarmLine fired = OneTime(At(15, 8, 0));
    fired.m_nState = CAlarmLine::Fired;
    // A one-time timer is due at its exact seconds, 9:00:17.
    CAlarmLine timer = OneTime(At(15, 9, 0, 17));
    timer.m_bTimer = 1;
    // A daily timer is placed like any daily alarm, at 8:00:00 on the 15th.
    CAlarmLine dailyTimer = Daily(8, 0);
    dailyTimer.m_bTimer = 1;
    // From the 1st to the 15th at 10:00, a window at the 8th 10:00:01 is inside the last seven
    // days, and one at the 8th 10:00:00 is not. A daily alarm gives only its latest missed window:
    // from the 12th, Daily(8, 0) gives the 15th and Daily(11, 0) gives the 14th. A window crossing
    // midnight is dated by its start, and with 120 seconds it ends at 0:01:00.
    const Case cases[] = {
        {"one-time, asleep over its window", OneTime(At(15, 8, 0)), At(15, 7, 0), At(15, 10, 0),
         At(15, 8, 0)},
        {"started when the program was last seen: it was seen", OneTime(At(15, 8, 0)), At(15, 8, 0),
         At(15, 10, 0), none},
        {"started before", OneTime(At(15, 7, 59, 59)), At(15, 8, 0), At(15, 10, 0), none},
        {"still open: the tick shows it late", OneTime(At(15, 9, 59, 30)), At(15, 7, 0),
         At(15, 10, 0), none},
        {"ends at now, which still counts as inside", OneTime(At(15, 9, 59, 0)), At(15, 7, 0),
         At(15, 10, 0), none},
        {"ended a second before now", OneTime(At(15, 9, 59, 0), 59), At(15, 7, 0), At(15, 10, 0),
         At(15, 9, 59, 0)},
        {"a one-second window", OneTime(At(15, 9, 0), 0), At(15, 8, 59, 59), At(15, 9, 0, 1),
         At(15, 9, 0)},
        {"a window of negative length never opens", OneTime(At(15, 8, 0), -5), At(15, 7, 0),
         At(15, 10, 0), none},
        {"inactive", inactive, At(15, 7, 0), At(15, 10, 0), none},
        {"fired still counts", fired, At(15, 7, 0), At(15, 10, 0), At(15, 8, 0)},
        {"a timer keeps its seconds", timer, At(15, 7, 0), At(15, 10, 0), At(15, 9, 0, 17)},
        {"a daily timer is daily", dailyTimer, At(14, 12, 0), At(15, 10, 0), At(15, 8, 0)},
        {"one-time just inside the seven days", OneTime(At(8, 10, 0, 1)), At(1, 0, 0),
         At(15, 10, 0), At(8, 10, 0, 1)},
        {"one-time just beyond them", OneTime(At(8, 10, 0, 0)), At(1, 0, 0), At(15, 10, 0), none},
        {"daily: once, at its last missed window", Daily(8, 0), At(12, 12, 0), At(15, 10, 0),
         At(15, 8, 0)},
        {"daily: today's has not come yet", Daily(11, 0), At(12, 12, 0), At(15, 10, 0),
         At(14, 11, 0)},
        {"daily: the weekend is left out", Daily(8, 0, kWorkDays), At(10, 12, 0), At(12, 10, 0),
         none},
        {"daily: the last Tuesday", Daily(8, 0, kTuesday), At(1, 0, 0), At(15, 10, 0),
         At(14, 8, 0)},
        {"daily: last week's Wednesday, inside the seven days", Daily(8, 0, kWednesday),
         At(1, 0, 0), At(15, 7, 0), At(8, 8, 0)},
        {"daily: Monday's came before the program was last seen", Daily(8, 0, kMonday),
         At(13, 9, 0), At(15, 10, 0), none},
        {"daily: its window runs past midnight, from the day it starts on",
         Daily(23, 59, kTuesday, 120), At(14, 23, 0), At(15, 0, 2), At(14, 23, 59)},
        {"daily: not listed while that window is still open", Daily(23, 59, kTuesday, 120),
         At(14, 23, 0), At(15, 0, 1), none},
        {"no moment known", OneTime(At(15, 8, 0)), DateTime::MakeInvalid(), At(15, 10, 0), none},
        {"the moment is not before now", OneTime(At(15, 8, 0)), At(15, 10, 0), At(15, 10, 0), none},
    };
    // Each case gets its own clock and document, set to that case's now.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManualClock clock(c.now);
        CAlarmDoc doc(clock);
        // This alarm is never missed here, so the tested alarm sits at index 1. The index checks
        // then show that the result points into the document, not into the result list.
        doc.AddAlarm(OneTime(At(1, 0, 0)));  // long gone before any of the moments
        doc.AddAlarm(c.alarm);
        const std::vector<MissedReminder> missed = ReminderWindows::Missed(doc, c.since, c.now);
        if (!c.due.IsValid()) {
            // gtest streams the message only when the check fails, so front() is read only when
            // the list is not empty.
            EXPECT_TRUE(missed.empty()) << missed.front().due.ToIso();
            continue;
        }
        ASSERT_EQ(missed.size(), 1u);
        EXPECT_EQ(missed[0].due.ToIso(), c.due.ToIso());
        EXPECT_EQ(missed[0].index, 1u);
        EXPECT_EQ(missed[0].text, c.alarm.m_strText);
        // IsReminder matches the alarm at index 1, not the one at 0.
        EXPECT_TRUE(missed[0].IsReminder(*doc.GetAlarm(1)));
        EXPECT_FALSE(missed[0].IsReminder(*doc.GetAlarm(0)));
    }
}

// Results follow the document's order, not their due moments. The 9:00 alarm at index 0 comes
// before the 7:30 one at index 3, and the 11:00 alarm, not yet due, is left out.
TEST(ReminderWindowsTest, MissedWindowsComeInListOrder) {
    ManualClock clock(At(15, 10, 0));
    CAlarmDoc doc(clock);
    doc.AddAlarm(Daily(9, 0));
    doc.AddAlarm(OneTime(At(15, 8, 0)));
    doc.AddAlarm(OneTime(At(15, 11, 0)));
    doc.AddAlarm(Daily(7, 30));
    const std::vector<MissedReminder> missed =
        ReminderWindows::Missed(doc, At(14, 20, 0), clock.Now());
    ASSERT_EQ(missed.size(), 3u);
    EXPECT_EQ(missed[0].index, 0u);
    EXPECT_EQ(missed[0].due.ToIso(), "2024-05-15T09:00:00");
    EXPECT_TRUE(missed[0].daily);
    EXPECT_EQ(missed[1].index, 1u);
    EXPECT_EQ(missed[2].index, 3u);
    EXPECT_EQ(missed[2].due.ToIso(), "2024-05-15T07:30:00");
}

// Every case is seen from the 15th at 10:00. A window opening at now has already opened and gives
// none, while one a second later counts.
TEST(ReminderWindowsTest, NextStartIsTheEarliestWindowToOpen) {
    struct Case {
        const char* what;
        std::vector<CAlarmLine> alarms;
        DateTime next;  // invalid: none
    };
    const DateTime none = DateTime::MakeInvalid();
    CAlarmLine inactive = OneTime(At(15, 11, 0));
    inactive.m_nState = CAlarmLine::Inactive;
    // A daily window that has passed today moves to the next allowed day: Daily(8, 0) to the 16th,
    // Mondays only to the 20th, and Wednesdays only to the 22nd, a week on. A mask of 0 gives
    // none, and across several alarms the earliest wins.
    const Case cases[] = {
        {"nothing at all", {}, none},
        {"one-time later today", {OneTime(At(15, 11, 0))}, At(15, 11, 0)},
        {"one-time a year on",
         {OneTime(DateTime(2025, 5, 15, 9, 0, 0))},
         DateTime(2025, 5, 15, 9, 0, 0)},
        {"one-time now has already opened", {OneTime(At(15, 10, 0))}, none},
        {"one-time a second on", {OneTime(At(15, 10, 0, 1))}, At(15, 10, 0, 1)},
        {"inactive", {inactive}, none},
        {"daily later today", {Daily(11, 0)}, At(15, 11, 0)},
        {"daily earlier: tomorrow", {Daily(8, 0)}, At(16, 8, 0)},
        {"daily on Mondays only", {Daily(8, 0, kMonday)}, At(20, 8, 0)},
        {"daily on Wednesdays only, already past today", {Daily(8, 0, kWednesday)}, At(22, 8, 0)},
        {"daily on no day at all", {Daily(8, 0, 0)}, none},
        {"the earliest of several",
         {Daily(8, 0), OneTime(At(15, 23, 0)), OneTime(At(15, 12, 30)), Daily(12, 0, kMonday)},
         At(15, 12, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManualClock clock(At(15, 10, 0));
        CAlarmDoc doc(clock);
        for (const CAlarmLine& alarm : c.alarms) {
            doc.AddAlarm(alarm);
        }
        // Results are compared as ISO text, so an invalid result has to meet the invalid expected
        // value.
        EXPECT_EQ(ReminderWindows::NextStart(doc, clock.Now()).ToIso(), c.next.ToIso());
    }
}

// The fingerprint changes with whatever places a window: time, active or not, daily, timer, week
// days, length, and the number of alarms. Text, and the step from armed to Fired, leave it alone.
TEST(ReminderWindowsTest, TheFingerprintFollowsWhatPlacesTheWindows) {
    ManualClock clock(At(15, 10, 0));
    CAlarmDoc doc(clock);
    doc.AddAlarm(OneTime(At(15, 11, 0)));
    doc.AddAlarm(Daily(8, 0));
    const uint64_t before = ReminderWindows::Fingerprint(doc);
    EXPECT_EQ(ReminderWindows::Fingerprint(doc), before);
    struct Case {
        const char* what;
        std::function<void(CAlarmLine&)> change;
        bool changes;
    };
    const Case cases[] = {
        {"time", [](CAlarmLine& a) { a.m_dtTime = At(15, 11, 1); }, true},
        {"made inactive", [](CAlarmLine& a) { a.m_nState = CAlarmLine::Inactive; }, true},
        {"fired is still active", [](CAlarmLine& a) { a.m_nState = CAlarmLine::Fired; }, false},
        {"daily", [](CAlarmLine& a) { a.m_bDaily = 1; }, true},
        {"timer", [](CAlarmLine& a) { a.m_bTimer = 1; }, true},
        {"days", [](CAlarmLine& a) { a.m_nWeekDays = 1; }, true},
        {"length", [](CAlarmLine& a) { a.m_nShowSeconds = 61; }, true},
        {"text", [](CAlarmLine& a) { a.m_strText = "other"; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // AlarmAt gives the stored alarm to change. The kept copy puts it back after each case, so
        // every case starts from the same fingerprint.
        CAlarmLine& alarm = *doc.AlarmAt(0);
        const CAlarmLine kept(alarm);
        c.change(alarm);
        EXPECT_EQ(ReminderWindows::Fingerprint(doc) != before, c.changes);
        alarm = kept;
        EXPECT_EQ(ReminderWindows::Fingerprint(doc), before);
    }
    // Even a copy of an existing alarm changes the fingerprint, and removing it at index 2 brings
    // back the first value.
    doc.AddAlarm(OneTime(At(15, 11, 0)));
    EXPECT_NE(ReminderWindows::Fingerprint(doc), before);
    doc.RemoveAlarm(2);
    EXPECT_EQ(ReminderWindows::Fingerprint(doc), before);
}

}  // namespace

namespace {

// The next moment a window opens or has closed: until then nothing can pass
// unseen.
TEST(ReminderWindowsTest, TheNextBoundaryIsTheNextOpeningOrClosing) {
    // Inside a window, the next boundary is the second after it closes: 10:30 plus 60 seconds ends
    // at 10:31:00, so the boundary is 10:31:01. Before a window it is the start, and with nothing
    // left to open, or only inactive alarms, there is none.
    struct Case {
        const char* what;
        std::vector<CAlarmLine> alarms;
        DateTime now;
        DateTime next;
    };
    CAlarmLine off = OneTime(At(15, 10, 30));
    off.m_nState = CAlarmLine::Inactive;
    const Case cases[] = {
        {"before a window: its start", {OneTime(At(15, 10, 30))}, At(15, 10, 0), At(15, 10, 30)},
        {"inside it: the second after it closes",
         {OneTime(At(15, 10, 30))},
         At(15, 10, 30, 20),
         At(15, 10, 31, 1)},
        {"the earlier of two",
         {OneTime(At(15, 12, 0)), Daily(11, 0)},
         At(15, 10, 0),
         DateTime(2024, 5, 15, 11, 0, 0)},
        {"a daily one tomorrow", {Daily(9, 0)}, At(15, 10, 0), DateTime(2024, 5, 16, 9, 0, 0)},
        {"all passed", {OneTime(At(15, 9, 0))}, At(15, 10, 0), DateTime::MakeInvalid()},
        {"switched off", {off}, At(15, 10, 0), DateTime::MakeInvalid()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManualClock clock(c.now);
        CAlarmDoc doc(clock);
        for (const CAlarmLine& alarm : c.alarms) {
            doc.AddAlarm(alarm);
        }
        const DateTime next = ReminderWindows::NextBoundary(doc, c.now);
        // Validity is compared first, and the ISO text only when a boundary is expected.
        EXPECT_EQ(next.IsValid(), c.next.IsValid());
        if (c.next.IsValid()) {
            EXPECT_EQ(next.ToIso(), c.next.ToIso());
        }
    }
}

}  // namespace
