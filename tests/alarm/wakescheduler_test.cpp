// The machine's wake-up follows the next window the document holds.
#include "alarm/wakescheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/alarmdoc.h"
#include "model/manualclock.h"
#include "platform/wakealarm.h"

namespace {

DateTime At(int day, int h, int m, int s = 0) {
    return DateTime(2024, 5, day, h, m, s);
}

// Writes down what it was asked; refuses or fails when told to.
class FakeWakeAlarm final : public WakeAlarm {
public:
    enum class Mode { Accept, Refuse, Fail } mode = Mode::Accept;
    std::time_t armedAt = 0;

    bool Arm(std::time_t at, std::string* error, bool* refused) override {
        calls.push_back("Arm " + DateTime::FromTimeT(at).ToIso());
        armedAt = at;
        *refused = mode == Mode::Refuse;
        if (mode != Mode::Accept) {
            *error = mode == Mode::Refuse ? "not permitted" : "too many open files";
            return false;
        }
        return true;
    }
    void Disarm() override { calls.push_back("Disarm"); }
    void SetHandlers(std::function<void()>, std::function<void()>) override {}

    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;
using Outcome = WakeScheduler::Outcome;

class WakeSchedulerTest : public ::testing::Test {
protected:
    CAlarmLine& Add(const DateTime& time) {
        doc.AddAlarm(CAlarmLine(time, 60));
        return *doc.AlarmAt(doc.GetAlarmCount() - 1);
    }

    ManualClock clock{At(15, 10, 0)};
    CAlarmDoc doc{clock};
    FakeWakeAlarm alarm;
    WakeScheduler scheduler{alarm};
};

TEST_F(WakeSchedulerTest, ArmsForTheNextWindowAndAgainOnlyWhenItMoves) {
    Add(At(15, 12, 0));
    EXPECT_EQ(scheduler.Update(doc, clock.Now()), Outcome::Armed);
    EXPECT_EQ(scheduler.ArmedFor().ToIso(), "2024-05-15T12:00:00");
    EXPECT_EQ(scheduler.Update(doc, At(15, 10, 1)), Outcome::Unchanged);

    // An earlier reminder is added; then the clock is set and the same moment armed again.
    Add(At(15, 11, 0));
    EXPECT_EQ(scheduler.Update(doc, At(15, 10, 2)), Outcome::Armed);
    scheduler.Invalidate();
    EXPECT_EQ(scheduler.Update(doc, At(15, 10, 3)), Outcome::Armed);
    // Its window opened: the next one follows.
    EXPECT_EQ(scheduler.Update(doc, At(15, 11, 0)), Outcome::Armed);
    EXPECT_EQ(alarm.calls, (Calls{"Arm 2024-05-15T12:00:00", "Arm 2024-05-15T11:00:00",
                                  "Arm 2024-05-15T11:00:00", "Arm 2024-05-15T12:00:00"}));
    // Nothing left to come: disarmed once.
    EXPECT_EQ(scheduler.Update(doc, At(15, 12, 0)), Outcome::Disarmed);
    EXPECT_EQ(scheduler.Update(doc, At(15, 12, 1)), Outcome::Unchanged);
    EXPECT_EQ(alarm.calls.back(), "Disarm");
    EXPECT_EQ(alarm.calls.size(), 5u);
    EXPECT_FALSE(scheduler.ArmedFor().IsValid());
}

TEST_F(WakeSchedulerTest, ARefusalIsToldOnceAndNeverTriedAgain) {
    Add(At(15, 12, 0));
    alarm.mode = FakeWakeAlarm::Mode::Refuse;
    EXPECT_EQ(scheduler.Update(doc, clock.Now()), Outcome::Refused);
    EXPECT_TRUE(scheduler.Refused());
    EXPECT_EQ(scheduler.LastError(), "not permitted");
    Add(At(15, 11, 0));
    EXPECT_EQ(scheduler.Update(doc, At(15, 10, 1)), Outcome::Unchanged);
    EXPECT_EQ(alarm.calls, Calls{"Arm 2024-05-15T12:00:00"});
}

TEST_F(WakeSchedulerTest, AFailureIsTriedAgainNextTime) {
    Add(At(15, 12, 0));
    alarm.mode = FakeWakeAlarm::Mode::Fail;
    EXPECT_EQ(scheduler.Update(doc, clock.Now()), Outcome::Failed);
    EXPECT_FALSE(scheduler.Refused());
    EXPECT_EQ(scheduler.LastError(), "too many open files");
    alarm.mode = FakeWakeAlarm::Mode::Accept;
    EXPECT_EQ(scheduler.Update(doc, At(15, 10, 1)), Outcome::Armed);
    EXPECT_EQ(scheduler.LastError(), "");
    EXPECT_EQ(alarm.calls, (Calls{"Arm 2024-05-15T12:00:00", "Arm 2024-05-15T12:00:00"}));
}

TEST_F(WakeSchedulerTest, TheWakeUpIsTheLocalMomentInTheSystemClock) {
    // Berlin keeps summer time in May: 12:00 there is 10:00 UTC.
    Add(At(15, 12, 0));
    ASSERT_EQ(scheduler.Update(doc, clock.Now()), Outcome::Armed);
    EXPECT_EQ(At(15, 12, 0).ToTimeT(), 1715767200);
}

TEST_F(WakeSchedulerTest, ATimeTheClocksPassTwiceWakesAtItsFirstPass) {
    // Berlin goes from 03:00 summer time back to 02:00 on 2024-10-27: 02:30
    // comes at 00:30 UTC and again at 01:30 UTC; its window rings at the first.
    Add(DateTime(2024, 10, 27, 2, 30, 0));
    ASSERT_EQ(scheduler.Update(doc, DateTime(2024, 10, 26, 23, 0, 0)), Outcome::Armed);
    EXPECT_EQ(alarm.armedAt, 1729989000);
}

}  // namespace
