// TimerfdWakeAlarm on this machine's kernel: armed where the process may wake
// the machine, refused (and said why) where it may not.
#include "platform/timerfdwakealarm.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <ctime>
#include <string>

#include <unistd.h>

#include "testprocesses.h"

namespace {

// Bit index of the wake-alarm right in the kernel's capability masks; MayWakeTheMachine tests this
// bit of the effective set.
constexpr int kCapWakeAlarm = 35;

// Whether this process may make a timer that wakes the machine.
bool MayWakeTheMachine() {
    // An unreadable status file or a missing CapEff line counts as not allowed, so the tests then
    // expect refusal.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("CapEff:")) {
            // The mask is printed in hexadecimal, hence base 16; mid(7) skips the seven characters
            // of "CapEff:".
            const qulonglong caps = line.mid(7).trimmed().toULongLong(nullptr, 16);
            return (caps >> kCapWakeAlarm) & 1;
        }
    }
    return false;
}

// Takes one of two paths depending on the process's rights. Without the capability it checks only
// the refusal and its exact message; with it, it checks arming, re-arming and disarming.
TEST(TimerfdWakeAlarmTest, ArmsReplacesAndDisarmsWhereTheSystemAllowsIt) {
    EnsureTestApplication();
    TimerfdWakeAlarm alarm;
    const std::time_t in = std::time(nullptr) + 3600;
    std::string error;
    bool refused = true;
    if (!MayWakeTheMachine()) {
        EXPECT_FALSE(alarm.Arm(in, &error, &refused));
        EXPECT_TRUE(refused);
        EXPECT_EQ(error, "timerfd_create(CLOCK_REALTIME_ALARM): Operation not permitted");
        // A refused Arm leaves nothing armed, which is reported as 0.
        EXPECT_EQ(alarm.ArmedAt(), 0);
        return;
    }
    ASSERT_TRUE(alarm.Arm(in, &error, &refused)) << error;
    EXPECT_FALSE(refused);
    EXPECT_EQ(alarm.ArmedAt(), in);
    // A second Arm moves the armed moment, and ArmedAt reports the newer one.
    ASSERT_TRUE(alarm.Arm(in + 60, &error, &refused)) << error;
    EXPECT_EQ(alarm.ArmedAt(), in + 60);
    alarm.Disarm();
    EXPECT_EQ(alarm.ArmedAt(), 0);
}

TEST(TimerfdWakeAlarmTest, AMomentAlreadyPastGoesOffAtOnce) {
    EnsureTestApplication();
    if (!MayWakeTheMachine()) {
        GTEST_SKIP() << "this process may not wake the machine";
    }
    TimerfdWakeAlarm alarm;
    int fired = 0;
    int clockSet = 0;
    alarm.SetHandlers([&fired] { ++fired; }, [&clockSet] { ++clockSet; });
    std::string error;
    bool refused = false;
    // Ten seconds in the past: the alarm is expected to go off as soon as events are processed,
    // not to be refused.
    ASSERT_TRUE(alarm.Arm(std::time(nullptr) - 10, &error, &refused)) << error;
    const QDeadlineTimer deadline(kTestWaitMs);
    // The handlers are only seen to run while Qt events are processed. The loop therefore pumps
    // events in slices of up to 20 ms until one fires or kTestWaitMs passes.
    while (fired == 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The alarm fired exactly once, sent no clock-change report, and nothing stays armed
    // afterwards.
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(clockSet, 0);
    EXPECT_EQ(alarm.ArmedAt(), 0);
}

TEST(TimerfdWakeAlarmTest, AnotherUserIsRefusedByTheKernel) {
    // Only the superuser can switch to another user id, which setpriv needs below.
    if (::geteuid() != 0) {
        // Already not the superuser: the first case saw what this user gets.
        GTEST_SKIP() << "needs the superuser to run the probe as another user";
    }
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) {
        GTEST_SKIP() << "setpriv (util-linux) is not installed";
    }
    // Runs the probe program as user and group 65534 with no extra groups.
    const ToolResult result =
        RunTool(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", ZRV_WAKE_PROBE});
    // The probe exits 1 on any failure and prints "refused" or "failed" before the reason, so this
    // proves the kernel refused rather than failed.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output,
              "refused: timerfd_create(CLOCK_REALTIME_ALARM): Operation not permitted");
}

TEST(TimerfdWakeAlarmTest, WhatTheKernelAnswersDecidesBetweenRefusedAndFailed) {
    struct Case {
        int error;
        bool refused;
        const char* text;
    };
    // EPERM, EINVAL and EOPNOTSUPP are expected to count as the system refusing wake alarms;
    // EMFILE, running out of descriptors, counts as an ordinary failure.
    const Case cases[] = {
        {EPERM, true, "timerfd_create(CLOCK_REALTIME_ALARM): Operation not permitted"},
        {EINVAL, true, "timerfd_create(CLOCK_REALTIME_ALARM): Invalid argument"},
        {EOPNOTSUPP, true, "timerfd_create(CLOCK_REALTIME_ALARM): Operation not supported"},
        {EMFILE, false, "timerfd_create(CLOCK_REALTIME_ALARM): Too many open files"},
    };
    EnsureTestApplication();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int asked = 0;
        // The constructor takes the function used to create the timer. This one checks the clock
        // asked for, counts its calls and fails with the case's errno.
        TimerfdWakeAlarm alarm([&](int clockId, int) {
            EXPECT_EQ(clockId, CLOCK_REALTIME_ALARM);
            ++asked;
            errno = c.error;
            return -1;
        });
        std::string error;
        // Starts opposite to the expected answer, so the check below proves that Arm wrote it.
        bool refused = !c.refused;
        EXPECT_FALSE(alarm.Arm(std::time(nullptr) + 60, &error, &refused));
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(error, c.text);
        // Nothing was made, so the next try asks the kernel again.
        EXPECT_FALSE(alarm.Arm(std::time(nullptr) + 60, &error, &refused));
        EXPECT_EQ(asked, 2);
        // Disarm on an alarm that never armed must leave ArmedAt at 0.
        alarm.Disarm();
        EXPECT_EQ(alarm.ArmedAt(), 0);
    }
}

}  // namespace
