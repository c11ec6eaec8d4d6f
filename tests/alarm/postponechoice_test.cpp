/*
 * Checks the minute entries PostponeChoice offers, and how Decide turns a mode and its settings
 * into an exit-action flag and a postponement in seconds. RemindOn results are measured from the
 * moment passed to Decide.
 */
#include "alarm/postponechoice.h"

#include <gtest/gtest.h>

namespace {

TEST(PostponeChoice, MinutesListRunsFromFiveToSixty) {
    // There are twelve entries. Entry 2, shown as "15", is the one the next check turns into 900
    // seconds.
    const auto entries = PostponeChoice::MinutesEntries();
    ASSERT_EQ(entries.size(), 12u);
    EXPECT_EQ(entries.front(), "5");
    EXPECT_EQ(entries[2], "15");
    EXPECT_EQ(entries.back(), "60");
}

TEST(PostponeChoice, EachModeGivesItsResult) {
    // From this moment, the next day at the same time gives 86400 and a minute earlier gives -60,
    // so a postponement can be negative.
    const DateTime opened(2024, 5, 15, 10, 0, 20);
    struct Case {
        const char* what;
        PostponeChoice choice;
        bool execute;
        int32_t seconds;
    } cases[] = {
        {"third minutes entry",
         [] {
             PostponeChoice c;
             c.m_nMode = PostponeChoice::RemindIn;
             c.SelectMinutesEntry(2);
             return c;
         }(),
         false, 900},
        {"tomorrow, time untouched",
         [&] {
             PostponeChoice c;
             c.m_nMode = PostponeChoice::RemindOn;
             c.m_dtRemindOn = DateTime(2024, 5, 16, 10, 0, 20);
             return c;
         }(),
         false, 86400},
        {"an earlier date goes back",
         [&] {
             PostponeChoice c;
             c.m_nMode = PostponeChoice::RemindOn;
             c.m_dtRemindOn = DateTime(2024, 5, 15, 9, 59, 20);
             return c;
         }(),
         false, -60},
        {"fraction of a second rounds",
         [&] {
             PostponeChoice c;
             c.m_nMode = PostponeChoice::RemindOn;
             // ole() counts days, so 10.6 / 86400 adds 10.6 seconds, and Decide rounds it to 11.
             c.m_dtRemindOn = DateTime(opened.ole() + 10.6 / 86400);
             return c;
         }(),
         false, 11},
        {"turn off with the exit action",
         [] {
             PostponeChoice c;
             // The mode is left at its default: the same turn-off that PostponeChoice{} gives
             // below, there without the exit action.
             c.m_bExecuteExitAction = 1;
             return c;
         }(),
         true, 0},
        {"turn off without it", PostponeChoice{}, false, 0},
        {"invalid date keeps the alarm",
         [] {
             PostponeChoice c;
             c.m_nMode = PostponeChoice::RemindOn;
             // An invalid date gives neither a postponement nor the exit action.
             c.m_dtRemindOn = DateTime::MakeInvalid();
             return c;
         }(),
         false, 0},
    };
    for (const auto& c : cases) {
        const auto r = c.choice.Decide(opened);
        EXPECT_EQ(r.executeExitAction, c.execute) << c.what;
        EXPECT_EQ(r.postponeSeconds, c.seconds) << c.what;
    }
}

}  // namespace
