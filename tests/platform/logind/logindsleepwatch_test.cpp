// LogindSleepWatch against the logind stand-in on a private bus: the
// PrepareForSleep signal both ways, and the sleep delay lock held, let go,
// refused, and let go while still being asked for.
#include "platform/logindsleepwatch.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDBusMessage>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "privatebus.h"
#include "testprocesses.h"

namespace {

class LogindSleepWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_bus.Start(m_dir.path())) << "dbus-daemon is not installed";
    }

    void TearDown() override {
        m_watch.reset();
        StopProcess(&m_standin);
        m_bus.Stop();
    }

    void StartStandin(const QString& mode = QString()) {
        ASSERT_TRUE(StartStandIn(&m_standin, ZRV_LOGIND_STANDIN, m_bus.Address(), mode))
            << "the stand-in did not start";
    }

    LogindSleepWatch& Watch() {
        if (!m_watch) {
            m_watch = std::make_unique<LogindSleepWatch>(m_bus.Connection());
            // Default handlers record every sleep event and error for the assertions.
            m_watch->SetSleepHandler([this](bool sleeping) { m_events.push_back(sleeping); });
            m_watch->SetErrorHandler([this](const std::string& e) { m_errors.push_back(e); });
        }
        return *m_watch;
    }

    // The stand-in's next line, with this process's events running meanwhile.
    QByteArray NextLine() {
        const bool got = RunUntil([this] {
            if (!m_standin.canReadLine()) {
                m_standin.waitForReadyRead(10);
            }
            return m_standin.canReadLine();
        });
        if (!got) {
            // A fixed text that no test expects, so a missing line fails with a readable value.
            return "(nothing)";
        }
        return m_standin.readLine().trimmed();
    }

    void Emit(bool start) {
        const QDBusMessage reply =
            m_bus.Call("org.freedesktop.login1", "/org/freedesktop/login1",
                       "org.zorvane.Test.Login1", "EmitPrepareForSleep", {start});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    QTemporaryDir m_dir;
    PrivateBus m_bus;
    QProcess m_standin;
    std::unique_ptr<LogindSleepWatch> m_watch;
    std::vector<bool> m_events;
    std::vector<std::string> m_errors;
};

TEST_F(LogindSleepWatchTest, GoingToSleepAndWakingReachTheHandler) {
    StartStandin();
    ASSERT_TRUE(Watch().IsConnected());
    Emit(true);
    EXPECT_EQ(NextLine(), "PrepareForSleep true");
    ASSERT_TRUE(RunUntil([this] { return m_events.size() == 1; }));
    Emit(false);
    ASSERT_TRUE(RunUntil([this] { return m_events.size() == 2; }));
    EXPECT_EQ(m_events, (std::vector<bool>{true, false}));
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(LogindSleepWatchTest, TheDelayLockIsHeldUntilTheMomentIsNotedBeforeSleep) {
    StartStandin();
    // What the program does: let go of the lock once it noted going to sleep.
    Watch().SetSleepHandler([this](bool sleeping) {
        m_events.push_back(sleeping);
        if (sleeping) {
            m_watch->ReleaseSleepDelay();
        }
    });
    Watch().HoldSleepDelay("Zorvane is showing a reminder");
    EXPECT_TRUE(Watch().HoldsSleepDelay());
    EXPECT_EQ(NextLine(), "Inhibit sleep Zorvane Zorvane is showing a reminder delay");
    // HoldsSleepDelay is already true after the request, while HoldsGrantedLock becomes true only
    // once logind's reply has arrived.
    ASSERT_TRUE(RunUntil([this] { return m_watch->HoldsGrantedLock(); }));
    // Asked again while held: nothing new.
    Watch().HoldSleepDelay("again");
    Emit(true);
    EXPECT_EQ(NextLine(), "PrepareForSleep true");
    EXPECT_EQ(NextLine(), "Released sleep");
    EXPECT_FALSE(Watch().HoldsSleepDelay());
    EXPECT_EQ(m_events, std::vector<bool>{true});
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(LogindSleepWatchTest, ALockLetGoWhileBeingAskedForIsLetGoAsItArrives) {
    StartStandin();
    Watch().HoldSleepDelay("why");
    // Let go before logind answered: HoldsSleepDelay is false at once, and the lock is released as
    // soon as it arrives.
    Watch().ReleaseSleepDelay();
    EXPECT_FALSE(Watch().HoldsSleepDelay());
    EXPECT_EQ(NextLine(), "Inhibit sleep Zorvane why delay");
    EXPECT_EQ(NextLine(), "Released sleep");
    EXPECT_FALSE(Watch().HoldsGrantedLock());
    // Wanted again before the answer came: kept.
    Watch().HoldSleepDelay("why");
    Watch().ReleaseSleepDelay();
    Watch().HoldSleepDelay("why");
    // Only one Inhibit request is expected for hold, release, hold, and the lock is kept when it
    // comes.
    EXPECT_EQ(NextLine(), "Inhibit sleep Zorvane why delay");
    ASSERT_TRUE(RunUntil([this] { return m_watch->HoldsGrantedLock(); }));
    // Destroying the watch lets go of a granted lock.
    m_watch.reset();
    EXPECT_EQ(NextLine(), "Released sleep");
}

TEST_F(LogindSleepWatchTest, ARefusedLockIsReported) {
    StartStandin("--refuse");
    Watch().HoldSleepDelay("why");
    EXPECT_EQ(NextLine(), "Inhibit sleep Zorvane why delay");
    // The refusal arrives with the reply, so the error handler runs only once events have been
    // handled.
    ASSERT_TRUE(RunUntil([this] { return !m_errors.empty(); }));
    EXPECT_EQ(m_errors.front(),
              "logind gave no sleep delay lock: org.freedesktop.DBus.Error.AccessDenied: "
              "Permission denied");
    EXPECT_FALSE(Watch().HoldsSleepDelay());
}

TEST_F(LogindSleepWatchTest, AMissingSystemBusIsReportedAndNotRememberedAsMissing) {
    // The system bus the program is given is not there yet...
    QTemporaryDir later;
    ASSERT_TRUE(later.isValid());
    ScopedEnv systemBus("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + later.filePath("bus")).toUtf8());
    {
        LogindSleepWatch watch;
        EXPECT_FALSE(watch.IsConnected());
        watch.SetErrorHandler([this](const std::string& e) { m_errors.push_back(e); });
        watch.HoldSleepDelay("why");
        EXPECT_FALSE(watch.HoldsSleepDelay());
        // With no bus to reach, the error comes at once from HoldSleepDelay, without waiting for
        // events.
        ASSERT_EQ(m_errors.size(), 1u);
        EXPECT_EQ(m_errors[0].rfind("no system bus for a sleep delay lock: ", 0), 0u)
            << m_errors[0];
    }
    // ... and comes up: the next watch reaches it.
    ASSERT_TRUE(m_bus.Start(later.path()));
    StartStandin();
    LogindSleepWatch watch;
    // A new watch connects, so the earlier failure is not kept anywhere the next watch would see
    // it.
    EXPECT_TRUE(watch.IsConnected());
    watch.HoldSleepDelay("why");
    EXPECT_EQ(NextLine(), "Inhibit sleep Zorvane why delay");
}

}  // namespace
