#include "app/core/secondpulse.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <cstdint>
#include <string>
#include <vector>

#include "clock/clocktext.h"

namespace {

// 2024-05-15 09:05:07 UTC, on a whole second.
constexpr std::int64_t kSecond = 1715763907000;

TEST(SecondPulse, NextWakeUp) {
    struct Case {
        std::int64_t now;
        bool halfSeconds;
        int delay;
    };
    const Case cases[] = {
        // Just past the whole second, at the wake-up itself, and late.
        {kSecond + 0, false, 2},
        {kSecond + 1, false, 1},
        {kSecond + 2, false, 1000},
        {kSecond + 3, false, 999},
        {kSecond + 500, false, 502},
        {kSecond + 999, false, 3},
        // A timer that woke a millisecond early still waits for the second.
        {kSecond + 1001, false, 1},
        // Half seconds.
        {kSecond + 0, true, 2},
        {kSecond + 2, true, 500},
        {kSecond + 300, true, 202},
        {kSecond + 502, true, 500},
        {kSecond + 501, true, 1},
        {kSecond + 999, true, 3},
        // Before the epoch the seconds fall on the same grid.
        {-1, false, 3},
        {-998, false, 1000},
        {-1, true, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SecondPulse::DelayToNextMs(c.now, c.halfSeconds), c.delay)
            << c.now - kSecond << (c.halfSeconds ? " half" : "");
    }
}

TEST(SecondPulse, WholeOrHalfSecond) {
    struct Case {
        int msIntoSecond;
        bool whole;
    };
    const Case cases[] = {{2, true},    {3, true},    {400, true},  {499, true},
                          {500, false}, {502, false}, {999, false}, {1, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(SecondPulse::IsWholeSecond(kSecond + c.msIntoSecond), c.whole) << c.msIntoSecond;
    }
}

// The frame wakes once a second unless the clock's format shows the
// player's times, which run on the player's own seconds.
TEST(SecondPulse, WakeUpsOverClockFormats) {
    struct Case {
        std::string format;
        int msIntoSecond;
        int delay;
    };
    const Case cases[] = {
        {"%H:%M", 2, 1000},
        {"%H\xC2\x81%M", 700, 302},
        {"%H:%M:%S", 2, 1000},
        {"%d.%m.%Y %X", 2, 1000},
        // Countdown, day notes and Russian names count our whole seconds.
        {"%K %k %D %\xD0\xB4", 2, 1000},
        // The player's codes are empty without "%V".
        {"%H:%M %L", 2, 1000},
        {"%H:%M %V", 2, 500},
        {"%L / %T %V", 700, 302},
        {"%V%H", 2, 500},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            SecondPulse::DelayToNextMs(kSecond + c.msIntoSecond, ChangesBetweenSeconds(c.format)),
            c.delay)
            << c.format;
    }
}

TEST(SecondPulse, WhereARestEnds) {
    // kSecond is 09:05:07.
    struct Case {
        std::int64_t now;
        std::int64_t seconds;
        std::int64_t end;
    };
    const Case cases[] = {
        {kSecond + 2, 30, kSecond + 30002},
        {kSecond + 400, 30, kSecond + 30002},
        {kSecond + 2, 53, kSecond + 53002},
        // However far: past the minute, a whole day.
        {kSecond + 2, 54, kSecond + 54002},
        {kSecond + 2, 86400, kSecond + 86400002},
        // A wake-up a little early belongs to the second before.
        {kSecond + 1, 5, kSecond + 4002},
        // Nothing shorter than the next second.
        {kSecond + 2, 0, kSecond + 1002},
        {kSecond + 2, -5, kSecond + 1002},
        // Counted from the second the wake-up belongs to.
        {kSecond + 53002, 600, kSecond + 653002},
        // Before the epoch, on the same grid.
        {-59998, 90, 30002},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SecondPulse::RestEndMs(c.now, c.seconds), c.end)
            << c.now - kSecond << " +" << c.seconds;
    }
}

class SecondPulseTest : public ::testing::Test {
protected:
    SecondPulseTest() : m_pulse([this] { return m_now; }) {
        QObject::connect(&m_pulse, &SecondPulse::pulse,
                         [this](bool whole) { m_pulses.push_back(whole); });
    }

    std::int64_t m_now = kSecond + 250;
    SecondPulse m_pulse;
    std::vector<bool> m_pulses;
};

TEST_F(SecondPulseTest, ArmsAtTheNextSecond) {
    EXPECT_FALSE(m_pulse.IsActive());
    EXPECT_EQ(m_pulse.ArmedDelayMs(), -1);
    m_pulse.Start();
    EXPECT_TRUE(m_pulse.IsActive());
    EXPECT_EQ(m_pulse.ArmedDelayMs(), 752);

    // The half seconds take effect at once; back to whole seconds as well.
    m_pulse.SetHalfSeconds(true);
    EXPECT_TRUE(m_pulse.HalfSeconds());
    EXPECT_EQ(m_pulse.ArmedDelayMs(), 252);
    m_pulse.SetHalfSeconds(false);
    EXPECT_EQ(m_pulse.ArmedDelayMs(), 752);

    m_pulse.Stop();
    EXPECT_FALSE(m_pulse.IsActive());
    // Changing the rate of a stopped pulse does not start it.
    m_pulse.SetHalfSeconds(true);
    EXPECT_FALSE(m_pulse.IsActive());
    EXPECT_TRUE(m_pulses.empty());
}

TEST_F(SecondPulseTest, EachWakeUpArmsTheNextAndSaysWhichItIs) {
    m_pulse.Start();
    m_now = kSecond + 1002;
    m_pulse.Step();
    m_now = kSecond + 2005;  // a little late
    m_pulse.Step();
    EXPECT_EQ(m_pulse.ArmedDelayMs(), 997);
    EXPECT_EQ(m_pulses, (std::vector<bool>{true, true}));

    m_pulses.clear();
    m_pulse.SetHalfSeconds(true);
    m_now = kSecond + 2502;
    m_pulse.Step();
    EXPECT_EQ(m_pulse.ArmedDelayMs(), 500);
    m_now = kSecond + 3002;
    m_pulse.Step();
    m_now = kSecond + 3503;
    m_pulse.Step();
    EXPECT_EQ(m_pulse.ArmedDelayMs(), 499);
    EXPECT_EQ(m_pulses, (std::vector<bool>{false, true, false}));

    // A wake-up that came far too late skips to the next second, once.
    m_pulses.clear();
    m_pulse.SetHalfSeconds(false);
    m_now = kSecond + 7400;
    m_pulse.Step();
    EXPECT_EQ(m_pulse.ArmedDelayMs(), 602);
    EXPECT_EQ(m_pulses, (std::vector<bool>{true}));
}

TEST_F(SecondPulseTest, RestsAndWakesAgain) {
    m_now = kSecond + 2;
    // A stopped pulse does not start resting.
    m_pulse.Rest(30);
    EXPECT_FALSE(m_pulse.IsActive());

    m_pulse.Start();
    EXPECT_EQ(m_pulse.Rest(1), 1);
    EXPECT_FALSE(m_pulse.IsResting());
    EXPECT_EQ(m_pulse.ArmedDelayMs(), 1000);
    EXPECT_EQ(m_pulse.Rest(30), 30);
    EXPECT_TRUE(m_pulse.IsResting());
    EXPECT_TRUE(m_pulse.IsActive());
    EXPECT_EQ(m_pulse.ArmedDelayMs(), -1);
    EXPECT_EQ(m_pulse.RestEndsAtMs(), kSecond + 30002);

    // Something changed: the next whole second again.
    m_now = kSecond + 5300;
    m_pulse.Wake();
    EXPECT_FALSE(m_pulse.IsResting());
    EXPECT_EQ(m_pulse.RestEndsAtMs(), -1);
    EXPECT_EQ(m_pulse.ArmedDelayMs(), 702);

    // Half seconds are never skipped, and turning them on ends a rest.
    m_pulse.Rest(30);
    m_pulse.SetHalfSeconds(true);
    EXPECT_FALSE(m_pulse.IsResting());
    m_pulse.Rest(30);
    EXPECT_FALSE(m_pulse.IsResting());
    m_pulse.SetHalfSeconds(false);

    // An hour, counted from the second the wake-up belongs to.
    m_now = kSecond + 400;
    EXPECT_EQ(m_pulse.Rest(3600), 3600);
    EXPECT_EQ(m_pulse.RestEndsAtMs(), kSecond + 3600002);
    m_pulse.Wake();

    // One second: nothing to skip.
    m_now = kSecond + 52500;
    EXPECT_EQ(m_pulse.Rest(1), 1);
    EXPECT_FALSE(m_pulse.IsResting());

    m_pulse.Rest(0);
    m_pulse.Stop();
    m_pulse.Wake();
    EXPECT_FALSE(m_pulse.IsActive());
    EXPECT_TRUE(m_pulses.empty());
}

// The rest waits on the system's own clock: a moment it has already passed
// (this test's clock lies in 2024) ends the rest at the next turn of the
// event loop, with one whole second's wake-up.
TEST_F(SecondPulseTest, ARestWhoseMomentHasPassedEndsAtOnce) {
    m_now = kSecond + 2;
    m_pulse.Start();
    m_pulse.Rest(30);
    ASSERT_TRUE(m_pulse.IsResting());
    const QDeadlineTimer deadline(10000);
    while (m_pulses.empty() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    EXPECT_EQ(m_pulses, std::vector<bool>{true});
    EXPECT_FALSE(m_pulse.IsResting());
    EXPECT_EQ(m_pulse.ArmedDelayMs(), 1000);
}

}  // namespace
