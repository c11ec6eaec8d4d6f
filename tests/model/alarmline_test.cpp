/*
 * Checks a single reminder record: its defaults, its two copy operations, when it falls due and
 * stays on screen, which days it is enabled on, how timers and set times fill in m_dtTime, and
 * when it is finished. The late start, ring moment and repeat end are set and read through
 * accessors, and the tests pin which of them the copy constructor or assignment carries over. A
 * window runs from the due time to that time plus m_nShowSeconds, with both ends included.
 */
#include "model/alarmline.h"

#include <gtest/gtest.h>

namespace {

DateTime At(int y, int mo, int d, int h, int mi, int s = 0) {
    return DateTime(y, mo, d, h, mi, s);
}

TEST(CAlarmLine, HasTheDefaultsOfANewReminder) {
    const DateTime now = At(2024, 5, 15, 10, 0, 7);
    // The second constructor argument becomes the show duration. 0x7F sets all seven weekday bits.
    const CAlarmLine a(now, 45);
    EXPECT_TRUE(a.m_dtTime.SameAs(now));
    EXPECT_EQ(a.m_nState, 1);
    EXPECT_EQ(a.m_bTimer, 0);
    EXPECT_EQ(a.m_bDaily, 0);
    EXPECT_EQ(a.m_nTimerMinutes, 0);
    EXPECT_EQ(a.m_nShowSeconds, 45);
    EXPECT_EQ(a.m_bShowOSD, 1);
    EXPECT_EQ(a.m_nAfterAction, 0);
    EXPECT_EQ(a.m_nWeekDays, 0x7F);
    EXPECT_EQ(a.m_nShownTicks, 0);
    EXPECT_TRUE(a.m_strText.empty() && a.m_strSound.empty() && a.m_strProgram.empty());
    EXPECT_TRUE(a.m_strNotifier.empty() && a.m_strWallpaper.empty() && a.m_strSticker.empty());
}

TEST(CAlarmLine, CopyingLeavesTheShownTicksAndTheLateWindowAlone) {
    CAlarmLine showing(At(2024, 5, 15, 10, 0), 60);
    showing.m_nShownTicks = 7;
    showing.SetLateStart(At(2024, 5, 15, 12, 0));
    showing.m_strText = "tea";
    // The copy constructor gives the copy zero ticks and no late window. Assignment, below, keeps
    // the target's own ticks and late window but takes every other field, text and duration
    // included.
    const CAlarmLine copy(showing);
    EXPECT_EQ(copy.m_nShownTicks, 0);
    EXPECT_FALSE(copy.GetLateStart().IsValid());
    EXPECT_EQ(copy.m_strText, "tea");

    CAlarmLine target(At(2020, 1, 1, 0, 0), 10);
    target.m_nShownTicks = 3;
    target.SetLateStart(At(2024, 5, 15, 11, 0));
    target = showing;
    EXPECT_EQ(target.m_nShownTicks, 3);
    EXPECT_EQ(target.GetLateStart().ToIso(), "2024-05-15T11:00:00");
    EXPECT_EQ(target.m_strText, "tea");
    EXPECT_EQ(target.m_nShowSeconds, 60);
}

TEST(CAlarmLine, DailyReminderFallsDueTodayWhateverItsStoredDate) {
    CAlarmLine a(At(2001, 3, 4, 7, 30, 42), 60);
    a.m_bDaily = 1;
    const DateTime now = At(2024, 5, 15, 7, 29, 59);
    // A daily reminder takes today's date from now and the hour and minute of its stored time,
    // dropping the stored 42 seconds. It is due at 07:30:00 and shows until 07:31:00 for its 60
    // seconds, so one second before, it is not active.
    EXPECT_EQ(a.GetAlarmTime(now).ToIso(), "2024-05-15T07:30:00");
    EXPECT_EQ(a.GetAlarmEnd(now).ToIso(), "2024-05-15T07:31:00");
    EXPECT_FALSE(a.IsActiveAt(now));
    EXPECT_TRUE(a.IsActiveAt(At(2024, 5, 15, 7, 30, 0)));
    EXPECT_TRUE(a.IsActiveAt(At(2024, 5, 15, 7, 31, 0)));
    EXPECT_FALSE(a.IsActiveAt(At(2024, 5, 15, 7, 31, 1)));
}

TEST(CAlarmLine, WindowIncludesBothEnds) {
    struct Case {
        int showSeconds;
        DateTime now;
        bool active;
    } cases[] = {
        {60, At(2024, 5, 15, 10, 0, 0), true},    {60, At(2024, 5, 15, 10, 1, 0), true},
        {60, At(2024, 5, 15, 10, 1, 1), false},   {60, At(2024, 5, 15, 9, 59, 59), false},
        {0, At(2024, 5, 15, 10, 0, 0), true},     {0, At(2024, 5, 15, 10, 0, 1), false},
        {90061, At(2024, 5, 16, 11, 1, 1), true}, {90061, At(2024, 5, 16, 11, 1, 2), false},
    };
    // With 0 seconds the window is the single instant of the due time. 90061 seconds is 86400 +
    // 3600 + 60 + 1, one day, hour, minute and second. From 10:00:00 on May 15, the last active
    // moment is therefore 11:01:01 on May 16.
    for (const auto& c : cases) {
        CAlarmLine a(At(2024, 5, 15, 10, 0, 0), c.showSeconds);
        EXPECT_EQ(a.IsActiveAt(c.now), c.active) << c.showSeconds << " " << c.now.ToIso();
    }
}

TEST(CAlarmLine, InvalidTimeNeverFallsDue) {
    // An invalid stored time never falls due, not even as a daily reminder that would otherwise
    // take today's date. An invalid now matches nothing either.
    CAlarmLine a(DateTime::MakeInvalid(), 60);
    EXPECT_FALSE(a.IsActiveAt(At(2024, 5, 15, 10, 0, 0)));
    a.m_bDaily = 1;
    EXPECT_FALSE(a.IsActiveAt(At(2024, 5, 15, 10, 0, 0)));
    CAlarmLine b(At(2024, 5, 15, 10, 0, 0), 60);
    EXPECT_FALSE(b.IsActiveAt(DateTime::MakeInvalid()));
}

TEST(CAlarmLine, DayFilter) {
    const DateTime saturday = At(2024, 5, 18, 8, 0), sunday = At(2024, 5, 19, 8, 0),
                   monday = At(2024, 5, 20, 8, 0);
    CAlarmLine workdays(At(2024, 1, 1, 8, 0), 60);
    workdays.m_bDaily = 1;
    // 0x3E sets bits 1 to 5. Saturday and Sunday are refused and Monday is allowed, so bit 0
    // stands for Sunday, bit 1 for Monday and bit 6 for Saturday.
    workdays.m_nWeekDays = 0x3E;
    EXPECT_FALSE(workdays.IsEnabledToday(saturday));
    EXPECT_FALSE(workdays.IsEnabledToday(sunday));
    EXPECT_TRUE(workdays.IsEnabledToday(monday));

    CAlarmLine once(At(2024, 5, 18, 23, 59), 60);
    // A one-time reminder is enabled only on its own calendar date, so one at 23:59 on Saturday is
    // off on Sunday.
    EXPECT_TRUE(once.IsEnabledToday(saturday));
    EXPECT_FALSE(once.IsEnabledToday(sunday));
    once.m_bTimer = 1;  // a timer is enabled on any day
    EXPECT_TRUE(once.IsEnabledToday(sunday));

    // Daily wins when both flags are set.
    workdays.m_bTimer = 1;
    // The weekday mask still decides here, and its Sunday bit is clear in 0x3E.
    EXPECT_FALSE(workdays.IsEnabledToday(sunday));
}

TEST(CAlarmLine, TimerCarriesMinutesHoursAndDays) {
    struct Case {
        DateTime now;
        int hours, minutes;
        const char* end;
        int timerMinutes;
    } cases[] = {
        {At(2024, 5, 15, 10, 15, 42), 0, 90, "2024-05-15T11:45:42", 90},
        {At(2024, 5, 15, 10, 15, 42), 25, 0, "2024-05-16T11:15:42", 60},
        {At(2024, 1, 31, 23, 30, 0), 1, 0, "2024-02-01T00:30:00", 60},
        {At(2024, 12, 31, 23, 59, 59), 0, 1, "2025-01-01T00:00:59", 1},
        {At(2024, 5, 15, 10, 0, 0), 23, 150, "2024-05-16T11:30:00", 90},
        // Europe/Berlin moves from 02:00 to 03:00 on 31 March 2024.
        {At(2024, 3, 31, 1, 30, 0), 1, 0, "2024-03-31T03:30:00", 60},
    };
    // SetTimer counts from now, keeping its seconds, and sets the end to now plus hours*60 +
    // minutes, however long that is. The stored m_nTimerMinutes fit that total taken modulo 1440.
    // 25 h is 1500 minutes, stored as 60. 23 h 150 min is 1530, stored as 90, while the end lands
    // 25 h 30 min later, at 11:30 on May 16. Across the spring change the end is one hour of
    // elapsed time, so the clock reads 03:30.
    for (const auto& c : cases) {
        CAlarmLine a(c.now, 60);
        a.SetTimer(c.hours, c.minutes, c.now);
        EXPECT_EQ(a.m_dtTime.ToIso(), c.end) << c.now.ToIso();
        EXPECT_EQ(a.m_nTimerMinutes, c.timerMinutes);
    }
}

TEST(CAlarmLine, DateTimeSetterDropsTheSeconds) {
    CAlarmLine a(At(2024, 5, 15, 10, 15, 42), 60);
    // Only the date of the first argument is used. The hour and minute come from the next two
    // arguments and the seconds become 0, so both 17:03:09 and the old 42 seconds are gone.
    a.SetDateTime(At(2024, 6, 1, 17, 3, 9), 7, 45);
    EXPECT_EQ(a.m_dtTime.ToIso(), "2024-06-01T07:45:00");
}

}  // namespace

namespace {

// Done: a one-time or timer reminder, not switched off, whose window (and any
// late window opened for it) ended before now. Windows are 60 seconds.
TEST(CAlarmLine, FinishedOnceItsWindowHasPassed) {
    const DateTime now = At(2024, 5, 15, 10, 0, 0);
    struct Case {
        const char* name;
        DateTime time;
        bool daily, timer;
        int32_t state;
        DateTime lateStart;
        bool finished;
    } const cases[] = {
        {"to come", At(2024, 5, 15, 10, 0, 1), false, false, CAlarmLine::Armed,
         DateTime::MakeInvalid(), false},
        {"at the last second of its window", At(2024, 5, 15, 9, 59, 0), false, false,
         CAlarmLine::Fired, DateTime::MakeInvalid(), false},
        {"a second after it", At(2024, 5, 15, 9, 58, 59), false, false, CAlarmLine::Fired,
         DateTime::MakeInvalid(), true},
        {"long past, armed", At(2020, 1, 1, 8, 0), false, false, CAlarmLine::Armed,
         DateTime::MakeInvalid(), true},
        {"a timer that ran out", At(2024, 5, 15, 9, 0), false, true, CAlarmLine::Armed,
         DateTime::MakeInvalid(), true},
        {"switched off", At(2020, 1, 1, 8, 0), false, false, CAlarmLine::Inactive,
         DateTime::MakeInvalid(), false},
        {"daily", At(2020, 1, 1, 8, 0), true, false, CAlarmLine::Armed, DateTime::MakeInvalid(),
         false},
        {"daily and timer", At(2020, 1, 1, 8, 0), true, true, CAlarmLine::Armed,
         DateTime::MakeInvalid(), false},
        {"shown late, still on screen", At(2024, 5, 15, 8, 0), false, false, CAlarmLine::Armed,
         At(2024, 5, 15, 9, 59, 30), false},
        {"shown late, over", At(2024, 5, 15, 8, 0), false, false, CAlarmLine::Armed,
         At(2024, 5, 15, 9, 30), true},
        {"never due", DateTime(0.0, DateTime::Invalid), false, false, CAlarmLine::Armed,
         DateTime::MakeInvalid(), false},
    };
    // A late window also lasts 60 seconds: from 09:59:30 it runs to 10:00:30, past now, while one
    // from 09:30 ended at 09:31. Armed and Fired reminders alike count as finished once past. The
    // Inactive, daily and invalid-time cases do not.
    for (const Case& c : cases) {
        CAlarmLine a(c.time, 60);
        a.m_bDaily = c.daily;
        a.m_bTimer = c.timer;
        a.m_nState = c.state;
        a.SetLateStart(c.lateStart);
        EXPECT_EQ(a.IsFinishedAt(now), c.finished) << c.name;
    }
    // Even a reminder four years past is not finished against an invalid now.
    EXPECT_FALSE(CAlarmLine(At(2020, 1, 1, 8, 0), 60).IsFinishedAt(DateTime::MakeInvalid()));
}

// What the document file has no room for goes with the record through the
// editors' copies.
TEST(CAlarmLine, TheRingMomentAndTheRepeatEndAreCopied) {
    // Unlike the late window, the ring moment and the repeat end are taken over by both assignment
    // and the copy constructor.
    CAlarmLine a(At(2024, 5, 15, 10, 0), 60);
    a.SetRang(At(2024, 5, 15, 10, 0, 2));
    a.SetRepeatEnd({3, DateTime::MakeInvalid()});
    CAlarmLine target(At(2020, 1, 1, 0, 0), 10);
    target = a;
    EXPECT_EQ(target.GetRang().ToIso(), "2024-05-15T10:00:02");
    EXPECT_EQ(target.GetRepeatEnd().count, 3);
    EXPECT_EQ(CAlarmLine(a).GetRang().ToIso(), "2024-05-15T10:00:02");
}

// The late window, the ring moment and the repeat end live apart from the
// record, and only while one of them is set; whatever each of the two records
// had, a copy takes the ring moment and the repeat end (set or not) and never
// the late window, and every value comes back exactly as it was set.
TEST(CAlarmLine, RunTimeValuesFollowTheirOwnCopyRules) {
    struct Values {
        DateTime lateStart = DateTime::MakeInvalid();
        DateTime rang = DateTime::MakeInvalid();
        RepeatEnd end;
    };
    const DateTime late = At(2024, 5, 15, 11, 0);
    const DateTime rang = At(2024, 5, 15, 10, 0, 2);
    const RepeatEnd end{3, At(2024, 6, 1, 10, 0)};
    // Its Null status and nonzero value make it differ from MakeInvalid(). A store that dropped
    // every value that is not valid, not just the unset default, would fail the last case.
    const DateTime odd(45000.25, DateTime::Null);  // not the default, though not valid
    const struct {
        const char* name;
        Values source;
        Values target;
    } cases[] = {
        {"nothing on either side", {}, {}},
        {"all on the source", {late, rang, end}, {}},
        {"all on the target", {}, {late, rang, end}},
        {"late window on both", {late, {}, {}}, {At(2024, 5, 15, 9, 0), {}, {}}},
        {"ring moment replaced", {{}, rang, {}}, {{}, At(2023, 1, 1, 8, 0), end}},
        {"values that are not valid", {odd, odd, {0, odd}}, {{}, odd, {}}},
    };
    // All three values are set on every record, defaults included, so setting a value to unset is
    // exercised as well.
    auto set = [](CAlarmLine& a, const Values& v) {
        a.SetLateStart(v.lateStart);
        a.SetRang(v.rang);
        a.SetRepeatEnd(v.end);
    };
    auto same = [](const RepeatEnd& a, const RepeatEnd& b) {
        return a.count == b.count && a.last.SameAs(b.last);
    };
    for (const auto& c : cases) {
        CAlarmLine source(At(2024, 5, 15, 10, 0), 60);
        set(source, c.source);
        EXPECT_TRUE(source.GetLateStart().SameAs(c.source.lateStart)) << c.name;
        EXPECT_TRUE(source.GetRang().SameAs(c.source.rang)) << c.name;
        EXPECT_TRUE(same(source.GetRepeatEnd(), c.source.end)) << c.name;

        CAlarmLine target(At(2020, 1, 1, 0, 0), 10);
        set(target, c.target);
        // The target's own late window must survive the assignment. Its ring moment and repeat end
        // are replaced by the source's even when the source's are unset, as in the "all on the
        // target" case.
        target = source;
        EXPECT_TRUE(target.GetLateStart().SameAs(c.target.lateStart)) << c.name;
        EXPECT_TRUE(target.GetRang().SameAs(c.source.rang)) << c.name;
        EXPECT_TRUE(same(target.GetRepeatEnd(), c.source.end)) << c.name;

        // A new copy never has a late window, whatever the source had.
        const CAlarmLine made(source);
        EXPECT_TRUE(made.GetLateStart().SameAs(DateTime::MakeInvalid())) << c.name;
        EXPECT_TRUE(made.GetRang().SameAs(c.source.rang)) << c.name;
        EXPECT_TRUE(same(made.GetRepeatEnd(), c.source.end)) << c.name;

        // Cleared one by one, each of the others stays.
        source.SetLateStart(DateTime::MakeInvalid());
        EXPECT_TRUE(source.GetRang().SameAs(c.source.rang)) << c.name;
        // After the late start is cleared, clearing the ring moment must still leave the repeat
        // end as it was set.
        source.SetRang(DateTime::MakeInvalid());
        EXPECT_TRUE(same(source.GetRepeatEnd(), c.source.end)) << c.name;
    }
}

}  // namespace
