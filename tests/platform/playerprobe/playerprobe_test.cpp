/*
 * Runs PlayerProbe against a private dbus-daemon, with shell scripts on PATH standing in for
 * players, and checks each Outcome it reports: unusable programs, no bus, no registration in time,
 * a player already on the bus, a real audacious started headless, and one that is stopped. The
 * fixture's Probe helper drives one check through the event loop, insists the result arrives once
 * and not from inside Start, and records any started pid so TearDown can kill it. SetUp must run
 * first: the environment variables and bus connection it sets up are what every probe uses.
 */
#include "platform/playerprobe.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

#include "testprocesses.h"

namespace {

using Outcome = PlayerProbe::Outcome;

// A private session bus in fresh folders, and a folder put first on PATH for
// the programs the tests write. Whatever a probe started is killed at the end.
class PlayerProbeTest : public ::testing::Test {
protected:
    // The runtime, home, config, data and cache folders all point into the temporary folder, so
    // the probe and the programs it starts write only there; the ScopedEnv objects stay in m_env
    // for the whole test.
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(m_dir.isValid());
        for (const char* sub : {"run", "home", "bin", "bus"}) {
            ASSERT_TRUE(QDir(m_dir.path()).mkpath(QString::fromLatin1(sub)));
        }
        // The runtime folder is made owner-only, as XDG runtime folders are expected to be.
        QFile::setPermissions(Path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_env.push_back(std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", Path("run").toLocal8Bit()));
        m_env.push_back(std::make_unique<ScopedEnv>("HOME", Path("home").toLocal8Bit()));
        m_env.push_back(
            std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", Path("home/.config").toLocal8Bit()));
        m_env.push_back(
            std::make_unique<ScopedEnv>("XDG_DATA_HOME", Path("home/.local/share").toLocal8Bit()));
        m_env.push_back(
            std::make_unique<ScopedEnv>("XDG_CACHE_HOME", Path("home/.cache").toLocal8Bit()));
        // With the dummy SDL audio driver, a player that outputs through SDL needs no sound
        // device.
        m_env.push_back(std::make_unique<ScopedEnv>("SDL_AUDIODRIVER", "dummy"));
        // The test's bin folder comes first on PATH, so a script named like a real program
        // (audacious) is found before it.
        m_env.push_back(
            std::make_unique<ScopedEnv>("PATH", Path("bin").toLocal8Bit() + ':' + qgetenv("PATH")));

        // An empty address means the daemon did not come up; the address is then exported so
        // programs the probe starts find this bus.
        m_address = StartPrivateBus(&m_bus, Path("bus"));
        ASSERT_FALSE(m_address.isEmpty()) << "dbus-daemon does not start";
        m_env.push_back(
            std::make_unique<ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", m_address.toLocal8Bit()));
        // Qt keeps named connections process-wide and hands back an existing one for a name
        // already in use, so a counter gives each test's connection its own name.
        static int connections = 0;
        m_connectionName = QStringLiteral("zrv-probe-test-%1").arg(++connections);
        m_conn = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_address, m_connectionName));
        ASSERT_TRUE(m_conn->isConnected());
    }

    // Each pid a probe reported gets SIGCONT and then SIGKILL, so a process a test left stopped is
    // resumed and ended too.
    void TearDown() override {
        for (qint64 pid : m_started) {
            kill(pid_t(pid), SIGCONT);
            kill(pid_t(pid), SIGKILL);
        }
        // The connection object goes first, then the named connection is dropped, and the bus
        // daemon is stopped last, once nothing uses it.
        m_conn.reset();
        QDBusConnection::disconnectFromBus(m_connectionName);
        StopProcess(&m_bus);
    }

    QString Path(const char* sub) const { return m_dir.filePath(QString::fromUtf8(sub)); }

    // A shell script in the PATH folder.
    void WriteScript(const char* name, const QByteArray& body, bool executable = true) {
        // With executable false the file is only readable and writable by its owner, which is what
        // the NotStarted case needs.
        QFile file(Path("bin/") + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body + "\n");
        file.close();
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable) {
            permissions |= QFile::ExeOwner;
        }
        ASSERT_TRUE(file.setPermissions(permissions));
    }

    // Checks `program` and waits (bounded) for the outcome, which must not
    // come from inside Start and must come once.
    PlayerProbe::Result Probe(const QString& program, int timeoutMs,
                              std::optional<QDBusConnection> bus = std::nullopt) {
        // The finished signal is collected into a vector, so both a missing report and a second
        // report show up as a wrong size.
        PlayerProbe probe(bus ? *bus : *m_conn);
        probe.SetTimeout(timeoutMs);
        std::vector<PlayerProbe::Result> results;
        QObject::connect(&probe, &PlayerProbe::finished,
                         [&](const PlayerProbe::Result& r) { results.push_back(r); });
        probe.Start(program);
        EXPECT_TRUE(results.empty()) << "reported from inside Start";
        EXPECT_TRUE(probe.IsRunning());
        // The wait allows the probe's own timeout plus kTestWaitMs: with a 300 ms timeout, the
        // loop pumps events in 50 ms slices for up to 300 + kTestWaitMs ms.
        const QDeadlineTimer deadline(timeoutMs + kTestWaitMs);
        while (results.empty() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        EXPECT_EQ(results.size(), 1u);
        EXPECT_FALSE(probe.IsRunning());
        // If nothing was reported, a default Result comes back; its fields then fail the caller's
        // checks.
        if (results.empty()) {
            return {};
        }
        // Only positive pids are kept, so TearDown never signals pid 0 or a negative pid.
        if (results.front().pid > 0) {
            m_started.push_back(results.front().pid);
        }
        return results.front();
    }

    // Asks the bus daemon, through the test's own connection, whether any connection holds the
    // name.
    bool HasName(const QString& name) {
        return m_conn->interface()->isServiceRegistered(name).value();
    }

    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<ScopedEnv>> m_env;
    QProcess m_bus;
    QString m_address;
    QString m_connectionName;
    std::unique_ptr<QDBusConnection> m_conn;
    std::vector<qint64> m_started;
};

// None of these may start anything, and each result echoes the program as given, the empty string
// included. A program with no slash is looked up on PATH; a path is taken as it stands.
TEST_F(PlayerProbeTest, AProgramThatCannotBeUsedIsReportedWithoutStartingAnything) {
    WriteScript("zrvnoexec", "exit 0", false);
    WriteScript("zrv.player", "exit 0");
    ASSERT_TRUE(QDir(Path("bin")).mkpath("zrvfolder"));
    struct Case {
        QString program;
        Outcome outcome;
    } const cases[] = {
        {"zrv-no-such-player", Outcome::NotFound},
        {Path("bin/zrv-missing"), Outcome::NotFound},
        {"", Outcome::NotFound},
        {Path("bin/zrvfolder"), Outcome::NotFound},    // a folder is no program
        {"zrvnoexec", Outcome::NotFound},              // PATH lists programs only
        {Path("bin/zrvnoexec"), Outcome::NotStarted},  // there, but not executable
        {"zrv.player", Outcome::BadName},              // no bus name can hold the dot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        const PlayerProbe::Result result = Probe(c.program, 5000);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.program, c.program);
        EXPECT_FALSE(result.started);
    }
}

// The connection points to a socket path that does not exist. The result still carries the
// resolved path and the MPRIS service name, so the program is looked up before the bus is needed,
// and the missing "started" file shows the script never ran.
TEST_F(PlayerProbeTest, WithoutABusNothingIsStarted) {
    WriteScript("zrvplayer", "echo started > '" + Path("started").toLocal8Bit() + "'");
    const auto none = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                    QStringLiteral("zrv-probe-no-bus"));
    const PlayerProbe::Result result = Probe("zrvplayer", 5000, none);
    EXPECT_EQ(result.outcome, Outcome::NoBus);
    EXPECT_EQ(result.path, Path("bin/zrvplayer"));
    EXPECT_EQ(result.service, "org.mpris.MediaPlayer2.zrvplayer");
    EXPECT_FALSE(result.started);
    EXPECT_FALSE(QFile::exists(Path("started")));
}

// sleep never takes a bus name, so with a 300 ms timeout the outcome is NoAnswer. kill with signal
// 0 only checks that the process still exists; TearDown ends it.
TEST_F(PlayerProbeTest, AProgramThatNeverRegistersRunsOutOfTime) {
    WriteScript("zrvsilent", "exec sleep 60");
    const PlayerProbe::Result result = Probe("zrvsilent", 300);
    EXPECT_EQ(result.outcome, Outcome::NoAnswer);
    EXPECT_TRUE(result.started);
    EXPECT_GT(result.pid, 0);
    EXPECT_EQ(kill(pid_t(result.pid), 0), 0) << "the started program is left running";
}

// Another connection holds the name first, so PlayerProbe must find it on the bus rather than
// start the script.
TEST_F(PlayerProbeTest, APlayerAlreadyOnTheBusAnswersUnderAnyInstanceName) {
    // The program would only write a file: it must not be started again.
    WriteScript("zrvfake", "echo started > '" + Path("started").toLocal8Bit() + "'");
    // The names are held by a connection of their own, as another program
    // would hold them.
    QDBusConnection owner =
        QDBusConnection::connectToBus(m_address, QStringLiteral("zrv-probe-test-owner"));
    ASSERT_TRUE(owner.isConnected());
    for (const char* name :
         {"org.mpris.MediaPlayer2.zrvfake", "org.mpris.MediaPlayer2.zrvfake.instance4242"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(owner.registerService(QString::fromLatin1(name)));
        const PlayerProbe::Result result = Probe("zrvfake", 5000);
        EXPECT_EQ(result.outcome, Outcome::Answers);
        EXPECT_FALSE(result.started);
        owner.unregisterService(QString::fromLatin1(name));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("zrv-probe-test-owner"));
    EXPECT_FALSE(QFile::exists(Path("started")));
}

// The wrapper writes the arguments it was given, then runs the real audacious with --headless
// added and its output sent to a log. The first check allows 20 s for the player to start and take
// its name.
TEST_F(PlayerProbeTest, AudaciousIsStartedAndAnswersThenAHungOneDoesNot) {
    const QString audacious = QStandardPaths::findExecutable(QStringLiteral("audacious"));
    ASSERT_FALSE(audacious.isEmpty()) << "audacious is not installed";
    // Started by its name as the program starts it; headless, as there is no
    // display here.
    WriteScript("audacious", "echo \"$@\" >'" + Path("arguments").toLocal8Bit() + "'; exec '" +
                                 audacious.toLocal8Bit() + "' --headless \"$@\" >'" +
                                 Path("audacious.log").toLocal8Bit() + "' 2>&1");
    const PlayerProbe::Result started = Probe("audacious", 20000);
    EXPECT_EQ(started.outcome, Outcome::Answers);
    // Started without its window, as an alarm starts it.
    QFile arguments(Path("arguments"));
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    // The wrapper writes "$@" before it adds its own flag, so this is exactly what PlayerProbe
    // passed.
    EXPECT_EQ(arguments.readAll().trimmed(), "--headless");
    EXPECT_TRUE(started.started);
    EXPECT_EQ(started.path, Path("bin/audacious"));
    EXPECT_EQ(started.service, "org.mpris.MediaPlayer2.audacious");
    ASSERT_TRUE(HasName("org.mpris.MediaPlayer2.audacious"));

    // Running already, by name or by path: nothing more is started.
    for (const QString& program : {QStringLiteral("audacious"), Path("bin/audacious")}) {
        const PlayerProbe::Result again = Probe(program, 5000);
        EXPECT_EQ(again.outcome, Outcome::Answers);
        EXPECT_FALSE(again.started);
    }

    // A player that holds its name but is stopped does not answer.
    ASSERT_EQ(kill(pid_t(started.pid), SIGSTOP), 0);
    const PlayerProbe::Result hung = Probe("audacious", 500);
    kill(pid_t(started.pid), SIGCONT);
    EXPECT_EQ(hung.outcome, Outcome::NoAnswer);
    EXPECT_FALSE(hung.started);
}

// The second Start comes before any event is processed. Only one result may arrive, and it must be
// for the second program, so the first check is dropped without a report.
TEST_F(PlayerProbeTest, ANewCheckDropsTheOneRunning) {
    WriteScript("zrvsilent", "exec sleep 60");
    PlayerProbe probe(*m_conn);
    probe.SetTimeout(5000);
    std::vector<PlayerProbe::Result> results;
    QObject::connect(&probe, &PlayerProbe::finished,
                     [&](const PlayerProbe::Result& r) { results.push_back(r); });
    probe.Start("zrvsilent");
    probe.Start("zrv-no-such-player");
    const QDeadlineTimer deadline(kTestWaitMs);
    while (results.empty() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, Outcome::NotFound);
    EXPECT_EQ(results[0].program, "zrv-no-such-player");
}

}  // namespace
