/*
 * Checks PulseRest::Seconds, which turns the current moment and a set of flags into the seconds
 * before the next tick that could matter. Every case starts idle at 9:05:07 with a next busy tick;
 * the flags set after the table each add one reason to wake sooner, and the nearest reason wins.
 */
#include "app/core/pulserest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PulseRest, SecondsToTheNextThingThatCanHappen) {
    const DateTime now(2024, 5, 15, 9, 5, 7);
    const DateTime inAnHour(2024, 5, 15, 10, 5, 7);
    struct Case {
        std::string what;
        PulseRest rest;
        int64_t seconds;
    };
    const auto idle = [&](const DateTime& next) {
        PulseRest rest;
        rest.now = now;
        rest.nextBusyTick = next;
        return rest;
    };
    // Across midnight, 9:05:07 to 0:00:00 is 14 h 54 min 53 s, which gives 53693.
    Case cases[] = {
        {"idle, the next window in an hour", idle(inAnHour), 3600},
        {"an alarm runs: the next second", idle(DateTime(2024, 5, 15, 9, 5, 8)), 1},
        {"the engine knows of nothing", idle(DateTime::MakeInvalid()), 1},
        {"the clock was set back past the engine's moment", idle(DateTime(2024, 5, 15, 9, 0, 0)),
         1},
        {"a clock that shows minutes: its next minute", idle(inAnHour), 53},
        {"a clock that shows seconds", idle(inAnHour), 1},
        {"a window is open", idle(inAnHour), 1},
        {"the wallpaper changer runs", idle(inAnHour), 1},
        {"no moment", idle(inAnHour), 1},
        {"across midnight", idle(DateTime(2024, 5, 16, 0, 0, 0)), 53693},
        {"the time is spoken each quarter hour: the next one", idle(inAnHour), 593},
        {"the time is spoken each hour, the window comes first",
         idle(DateTime(2024, 5, 15, 9, 30, 0)), 1493},
        {"a wake-up to set again: the next minute", idle(inAnHour), 53},
    };
    // The next minute after 9:05:07 is 9:06:00, 53 seconds away.
    cases[4].rest.clockShown = true;
    cases[4].rest.clockChangesOnlyOnMinutes = true;
    cases[5].rest.clockShown = true;
    cases[6].rest.windowOpen = true;
    cases[7].rest.wallpaperChanging = true;
    cases[8].rest.now = DateTime::MakeInvalid();
    // The next quarter hour, 9:15:00, is 593 seconds away.
    cases[10].rest.spokenStepMinutes = 15;
    // The next full hour is 3293 seconds away, but the busy tick at 9:30:00 comes at 1493.
    cases[11].rest.spokenStepMinutes = 60;
    cases[12].rest.retryEachMinute = true;
    for (const Case& c : cases) {
        EXPECT_EQ(c.rest.Seconds(), c.seconds) << c.what;
    }
}

}  // namespace
