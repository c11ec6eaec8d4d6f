#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "testprocesses.h"

namespace {

constexpr int kWaitMs = kTestWaitMs;

// A private bus handed to the programs under test as their system bus, and
// on it, when started, the logind stand-in.
class LogindPowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(m_dir.isValid());  // made 0700, as a runtime folder must be
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("XDG_RUNTIME_DIR", m_dir.path());
        m_bus = std::make_unique<QProcess>();
        m_bus->setProcessEnvironment(m_env);
        // --nofork keeps the daemon as this child so StopProcess ends it, and --print-address
        // makes its first output line the address read below.
        m_bus->start("dbus-daemon", {"--session", "--nofork", "--print-address",
                                     "--address=unix:path=" + m_dir.filePath("bus")});
        ASSERT_TRUE(m_bus->waitForStarted(kWaitMs)) << "dbus-daemon is not installed";
        QByteArray address;
        ASSERT_TRUE(ReadProcessLine(*m_bus, &address)) << "the bus did not start";
        m_address = QString::fromUtf8(address);
        // The same private bus serves as the system bus the helper calls logind on.
        m_env.insert("DBUS_SYSTEM_BUS_ADDRESS", m_address);
        // Nothing may reach, or start, a session bus of its own.
        m_env.insert("DBUS_SESSION_BUS_ADDRESS", m_address);
        m_env.remove("DISPLAY");
    }

    void TearDown() override {
        StopProcess(m_standin.get());
        StopProcess(m_bus.get());
    }

    void StartStandin(const QString& mode = QString()) {
        m_standin = std::make_unique<QProcess>();
        m_standin->setProcessEnvironment(m_env);
        ASSERT_TRUE(StartStandIn(m_standin.get(), ZRV_LOGIND_STANDIN, m_address, mode))
            << "the stand-in did not start";
    }

    struct Outcome {
        int exitCode = -1;
        std::string output;
    };
    // Runs one LogindPower call in its own process with our bus as system bus.
    Outcome Call(const QString& action, int timeoutMs = 5000) {
        QProcess call;
        call.setProcessEnvironment(m_env);
        // The timeout goes as the helper's second argument, which it turns into LogindPower's
        // timeout.
        call.start(ZRV_LOGIND_CALL, {action, QString::number(timeoutMs)});
        Outcome outcome;
        // kWaitMs bounds the helper as a whole; if it hangs, it is stopped and the outcome keeps
        // exitCode -1.
        if (!call.waitForFinished(kWaitMs)) {
            StopProcess(&call);
            ADD_FAILURE() << "the call did not return";
            return outcome;
        }
        // A crash also gives -1, apart from the helper's own 0, 1 and 2.
        outcome.exitCode = call.exitStatus() == QProcess::NormalExit ? call.exitCode() : -1;
        // Trimming drops the newline, so "ok\n" compares equal to "ok".
        outcome.output = call.readAllStandardOutput().trimmed().toStdString();
        return outcome;
    }

    // Everything the stand-in recorded up to now, one call a line.
    std::string StandinRecord(int expectedLines) {
        // Reads up to expectedLines lines and stops at the first that does not come.
        QByteArray lines;
        for (int i = 0; i < expectedLines; ++i) {
            QByteArray line;
            if (!ReadProcessLine(*m_standin, &line)) {
                break;
            }
            lines += line + "\n";
        }
        // Anything more has been flushed before the reply went out.
        return (lines + m_standin->readAll()).toStdString();
    }

    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    QString m_address;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_standin;
};

TEST_F(LogindPowerTest, EachActionAsksLogindWithoutInteraction) {
    StartStandin();
    for (const char* action : {"PowerOff", "Reboot", "Suspend"}) {
        const Outcome outcome = Call(action);
        EXPECT_EQ(outcome.exitCode, 0) << action;
        EXPECT_EQ(outcome.output, "ok") << action;
        EXPECT_EQ(StandinRecord(1), std::string(action) + " false\n") << action;
    }
}

TEST_F(LogindPowerTest, RefusalGivesFalseAndLogindsReason) {
    StartStandin("--refuse");
    const Outcome outcome = Call("Reboot");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.output,
              "error: org.freedesktop.DBus.Error.InteractiveAuthorizationRequired: "
              "Interactive authentication required.");
    EXPECT_EQ(StandinRecord(1), "Reboot false\n");
}

TEST_F(LogindPowerTest, UnansweredCallEndsAtItsTimeout) {
    StartStandin("--silent");
    // 200 ms is far below kWaitMs, so the call runs out inside LogindPower and reports NoReply
    // rather than being stopped from outside; rfind(..., 0) == 0 tests the prefix.
    const Outcome outcome = Call("PowerOff", 200);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.output.rfind("error: org.freedesktop.DBus.Error.NoReply", 0), 0u)
        << outcome.output;
    EXPECT_EQ(StandinRecord(1), "PowerOff false\n");
}

TEST_F(LogindPowerTest, MissingLogindGivesFalse) {
    const Outcome outcome = Call("Suspend");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.output.rfind("error: org.freedesktop.DBus.Error.ServiceUnknown", 0), 0u)
        << outcome.output;
}

TEST_F(LogindPowerTest, MissingSystemBusGivesFalse) {
    // The socket is never created; since the error text can vary, only a non-empty message after
    // "error: " is checked.
    m_env.insert("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + m_dir.filePath("no-bus-here"));
    const Outcome outcome = Call("PowerOff");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_GT(outcome.output.size(), std::string("error: ").size()) << outcome.output;
    EXPECT_EQ(outcome.output.rfind("error: ", 0), 0u) << outcome.output;
}

}  // namespace
