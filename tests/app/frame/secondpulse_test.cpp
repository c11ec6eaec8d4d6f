#include "app/frame/secondpulse.h"

#include <gtest/gtest.h>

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

}  // namespace
