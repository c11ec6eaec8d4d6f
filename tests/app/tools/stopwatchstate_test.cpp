#include "app/tools/stopwatchstate.h"

#include <gtest/gtest.h>

namespace {

constexpr int64_t kHour = 3600 * 1000;
constexpr int64_t kDay = 24 * kHour;
// Where a 32-bit count of milliseconds wraps: 49.7 days.
constexpr int64_t kWrap = int64_t{1} << 32;

TEST(StopwatchTime, Format) {
    struct Case {
        int64_t ms;
        const char* text;
    };
    const Case cases[] = {
        {0, "00:00:00.000"},
        {7, "00:00:00.007"},
        {999, "00:00:00.999"},
        {1000, "00:00:01.000"},
        {kHour + 2 * 60 * 1000 + 3456, "01:02:03.456"},
        {kHour - 1, "00:59:59.999"},
        // Hours within the day: 25 hours read 01.
        {25 * kHour, "01:00:00.000"},
        {kDay - 1, "23:59:59.999"},
        // A count that went below zero reads as zero.
        {-1, "00:00:00.000"},
        {-3723456, "00:00:00.000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatStopwatchTime(c.ms), c.text) << c.ms;
    }
}

// The count is the difference of two 64-bit readings, right where a 32-bit
// tick count would have wrapped to zero or run past its range.
TEST(StopwatchState, CountsAcrossAndBeyondThe32BitRange) {
    struct Case {
        int64_t start;
        int64_t now;
        const char* text;
    };
    const Case cases[] = {
        {kWrap - 1000, kWrap + 2456, "00:00:03.456"},
        {kWrap - 1, kWrap, "00:00:00.001"},
        // Longer than the 32-bit range: 50 days and 01:02:03.456.
        {5000, 5000 + 50 * kDay + kHour + 2 * 60 * 1000 + 3456, "01:02:03.456"},
        {3 * kWrap + 17, 3 * kWrap + 17 + kWrap + 1, "17:02:47.297"},
    };
    for (const Case& c : cases) {
        StopwatchState state;
        state.Reset(c.start);
        EXPECT_TRUE(state.Tick(c.now));
        EXPECT_EQ(state.StopwatchElapsed, c.now - c.start) << c.start;
        EXPECT_EQ(state.Text(), c.text) << c.start;
    }
}

TEST(StopwatchState, FreezeKeepsCountingAndResetReleases) {
    StopwatchState state;
    state.Reset(100);
    state.ToggleFreeze();
    EXPECT_TRUE(state.IsFrozen());
    // Frozen: not shown, but counted.
    EXPECT_FALSE(state.Tick(5100));
    EXPECT_EQ(state.StopwatchElapsed, 5000);
    state.Reset(6000);
    EXPECT_FALSE(state.IsFrozen());
    EXPECT_EQ(state.StopwatchElapsed, 0);
    EXPECT_TRUE(state.Tick(6250));
    EXPECT_EQ(state.Text(), "00:00:00.250");
    // A reading before the start never shows a negative time.
    EXPECT_TRUE(state.Tick(5000));
    EXPECT_EQ(state.StopwatchElapsed, 0);
}

}  // namespace
