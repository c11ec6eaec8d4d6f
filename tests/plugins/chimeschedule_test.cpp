/*
 * Checks ChimeSchedule against fixed UTC instants that it reads in local time. Due answers whether
 * a chosen full hour has just been reached: only within that hour's first minute, only once, and
 * not again after the clock is set back. The schedule remembers what it already sounded, so calls
 * must come in time order on one object. UntilNextFullHour gives the wait to the next local full
 * hour. Daylight-saving changes and a half-hour zone offset show that hours follow the local
 * clock, not UTC.
 */
#include "chimeschedule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using TimePoint = ChimeSchedule::TimePoint;

// A moment given in UTC, so daylight-saving days are spelled out exactly.
TimePoint Utc(int year, int month, int day, int hour, int minute, int second, int millisecond = 0) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // timegm reads the fields as UTC whatever TZ says, so each case gets the same instant in any
    // zone; milliseconds are added afterwards because std::tm holds whole seconds only.
    return std::chrono::system_clock::from_time_t(timegm(&fields)) + milliseconds(millisecond);
}

std::bitset<24> Hours(std::initializer_list<int> hours) {
    std::bitset<24> set;
    for (int hour : hours) {
        set.set(hour);
    }
    return set;
}

// The tests' time zone (Europe/Berlin) is the test main's; a case may use
// another for a while.
class ScopedTimeZone {
public:
    // tzset makes the C library's local-time conversions use the new TZ at once; the destructor
    // sets the old value back the same way.
    explicit ScopedTimeZone(const char* zone) : m_old(std::getenv("TZ")) {
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        setenv("TZ", m_old.c_str(), 1);
        tzset();
    }

private:
    std::string m_old;
};

TEST(ChimeScheduleTest, ChimesEachChosenFullHourOnceAndNeverLate) {
    struct Step {
        TimePoint now;  // Berlin summer time is UTC+2
        bool due;
        const char* why;
    } const steps[] = {
        {Utc(2024, 6, 3, 7, 59, 59, 999), false, "before the hour"},
        {Utc(2024, 6, 3, 8, 0, 0), true, "10:00 is chosen"},
        {Utc(2024, 6, 3, 8, 0, 30), false, "the same hour twice"},
        {Utc(2024, 6, 3, 9, 0, 0), false, "11:00 is not chosen"},
        {Utc(2024, 6, 3, 10, 0, 59, 999), true, "12:00, late but within its minute"},
        {Utc(2024, 6, 3, 11, 1, 0), false, "13:00, found only after its minute"},
        {Utc(2024, 6, 3, 10, 0, 30), false, "12:00 again, after the clock was set back"},
        {Utc(2024, 6, 4, 8, 0, 1), true, "10:00 the next day"},
    };
    // Due keeps state between calls, so the steps run in order on one schedule, and each answer
    // depends on what the earlier steps already sounded.
    ChimeSchedule schedule;
    schedule.SetHours(Hours({10, 12, 13}));
    for (const Step& step : steps) {
        EXPECT_EQ(schedule.Due(step.now), step.due) << step.why;
    }
}

TEST(ChimeScheduleTest, FollowsLocalTimeAcrossDaylightSavingAndOddOffsets) {
    {
        // 31 March 2024: 02:00 CET becomes 03:00 CEST; hour 2 never comes.
        ChimeSchedule schedule;
        schedule.SetHours(Hours({2, 3}));
        EXPECT_FALSE(schedule.Due(Utc(2024, 3, 31, 0, 59, 59)));  // 01:59:59 CET
        EXPECT_TRUE(schedule.Due(Utc(2024, 3, 31, 1, 0, 0)));     // 03:00 CEST
    }
    {
        // 27 October 2024: 03:00 CEST becomes 02:00 CET; hour 2 comes twice.
        ChimeSchedule schedule;
        schedule.SetHours(Hours({2}));
        EXPECT_TRUE(schedule.Due(Utc(2024, 10, 27, 0, 0, 0)));   // 02:00 CEST
        // Both 02:00s are due, so whether an hour has already sounded is not told by its local
        // hour number alone.
        EXPECT_TRUE(schedule.Due(Utc(2024, 10, 27, 1, 0, 10)));  // 02:00 CET
    }
    {
        // India is UTC+5:30: its full hours are at half past in UTC.
        const ScopedTimeZone india("Asia/Kolkata");
        ChimeSchedule schedule;
        schedule.SetHours(Hours({9}));
        EXPECT_FALSE(schedule.Due(Utc(2024, 6, 3, 3, 0, 0)));  // 08:30
        EXPECT_TRUE(schedule.Due(Utc(2024, 6, 3, 3, 30, 0)));  // 09:00
        // 03:45 UTC is 09:15 there, so the next full hour is 45 minutes away, not the 15 minutes a
        // UTC reckoning would give.
        EXPECT_EQ(ChimeSchedule::UntilNextFullHour(Utc(2024, 6, 3, 3, 45, 0)), seconds(45 * 60));
    }
}

TEST(ChimeScheduleTest, TellsTheTimeToTheNextFullHour) {
    // A time exactly on the hour gives a whole hour, not zero.
    EXPECT_EQ(ChimeSchedule::UntilNextFullHour(Utc(2024, 6, 3, 8, 0, 0)), seconds(3600));
    EXPECT_EQ(ChimeSchedule::UntilNextFullHour(Utc(2024, 6, 3, 8, 59, 59, 250)), milliseconds(750));
    EXPECT_EQ(ChimeSchedule::UntilNextFullHour(Utc(2024, 6, 3, 8, 30, 0)), seconds(1800));
}

}  // namespace
