// Scripts and desktop key bindings drive the running program through its
// D-Bus service, with gdbus and with `zorvane --action` / `--add`; a request
// made while no copy runs starts one and is carried out there.
#include <QDate>
#include <QFile>
#include <QRegularExpression>

#include <sys/types.h>

#include <csignal>

#include "busconnection.h"
#include "dbusinterfacemembers.h"
#include "programtest.h"

namespace {

const QString kName = QStringLiteral("org.zorvane.Zorvane");
const QString kPath = QStringLiteral("/org/zorvane/Zorvane");
const QString kInterface = QStringLiteral("org.zorvane.Zorvane1");
const QString kClock = QStringLiteral("^AlarmClock$");
const QString kStopwatch = QStringLiteral("^Stopwatch$");
constexpr int kLeadSeconds = 3;
// A request that starts the program waits for it to come up.
constexpr int kStartWaitMs = 3 * kTestWaitMs;
constexpr int kPollMs = 100;

class ScriptingTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(m_bus.Open(m_session.BusAddress()));
        // The window goes to the tray and back only when there is one.
        ASSERT_TRUE(m_session.StartHelper(&m_watcher, QStringLiteral(ZRV_SNI_WATCHER),
                                          {m_session.BusAddress()}))
            << Text(m_session.Error());
    }

    void TearDown() override {
        StopProcess(&m_monitor);
        // A copy that a request started is nobody's child here.
        if (m_startedPid > 0) {
            ::kill(pid_t(m_startedPid), SIGKILL);
        }
        ProgramTest::TearDown();
    }

    bool ServiceUp() const { return m_bus.NameHasOwner(kName); }

    // Waits until the program has written `text` to its error output.
    bool ProgramSays(const std::string& text) {
        return PollUntil(
            [&] {
                m_program.waitForReadyRead(kPollMs);
                return ProgramLog().find(text) != std::string::npos;
            },
            kTestWaitMs);
    }

    // Follows the service's signals with gdbus, as a script would.
    void StartMonitor() {
        m_monitor.setProcessEnvironment(m_session.Environment());
        m_monitor.start(QStringLiteral("gdbus"), {"monitor", "--session", "--dest", kName});
        ASSERT_TRUE(m_monitor.waitForStarted(kTestWaitMs));
        // It names the owner once it watches.
        ASSERT_TRUE(NextMonitorLine("is owned by").has_value());
    }

    std::optional<QString> NextMonitorLine(const QString& containing) {
        QByteArray line;
        while (ReadProcessLine(m_monitor, &line)) {
            if (line.contains(containing.toUtf8())) {
                return QString::fromUtf8(line);
            }
        }
        return std::nullopt;
    }

    static std::string Describe(const ToolRun& run) {
        return "exit " + std::to_string(run.exitCode) + ", out: " + run.out.toStdString() +
               ", err: " + run.err.toStdString();
    }

    BusConnection m_bus;
    QProcess m_monitor;
    qint64 m_startedPid = 0;
};

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST_F(ScriptingTest, TheServiceDescribesItselfAsItsDescriptionFileDoes) {
    ASSERT_NO_FATAL_FAILURE(StartProgram({}));
    ASSERT_TRUE(PollUntil([&] { return ServiceUp(); }, kTestWaitMs)) << ProgramLog();
    const ToolRun introspected = m_session.Run(
        QStringLiteral("gdbus"),
        {"introspect", "--session", "--dest", kName, "--object-path", kPath, "--xml"});
    ASSERT_EQ(introspected.exitCode, 0) << Describe(introspected);
    QString error;
    const std::vector<DBusMember> described =
        InterfaceMembers(ReadText(ZRV_SERVICE_DESCRIPTION), kInterface, &error);
    ASSERT_TRUE(error.isEmpty()) << Text(error);
    ASSERT_EQ(described.size(), 12u);
    EXPECT_EQ(InterfaceMembers(QString::fromUtf8(introspected.out), kInterface, &error), described)
        << introspected.out.toStdString();
}

TEST_F(ScriptingTest, GdbusAndTheCommandLineDriveTheRunningProgram) {
    m_session.WriteSettings(
        {{"AppSettings/MainFrameVisible", 1}, {"ClockSettings/isClockVisible", 0}});
    ASSERT_NO_FATAL_FAILURE(StartProgram({}));
    ASSERT_FALSE(VisibleWindow(kFrameTitle).isEmpty());
    ASSERT_TRUE(PollUntil([&] { return ServiceUp(); }, kTestWaitMs)) << ProgramLog();
    ASSERT_NO_FATAL_FAILURE(StartMonitor());

    // A reminder a few seconds ahead, added by a script: it shows, and the
    // script hears it start.
    const ToolRun added = Gdbus(QStringLiteral("AddReminder"),
                                {QStringLiteral("in %1 sec").arg(kLeadSeconds), "Feed the cat"});
    ASSERT_EQ(added.exitCode, 0) << Describe(added);
    const QRegularExpressionMatch due =
        QRegularExpression(QStringLiteral("^\\('(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d)',\\)$"))
            .match(QString::fromUtf8(added.out).trimmed());
    ASSERT_TRUE(due.hasMatch()) << added.out.toStdString();
    const QDateTime dueAt = QDateTime::fromString(due.captured(1), Qt::ISODate);
    EXPECT_LE(qAbs(QDateTime::currentDateTime().secsTo(dueAt) - kLeadSeconds), 2)
        << Text(due.captured(1));
    const QString text = VisibleWindow(kAlarmTextTitle, kTestWaitMs + kLeadSeconds * 1000);
    ASSERT_FALSE(text.isEmpty());
    const std::optional<QString> started = NextMonitorLine(QStringLiteral("AlarmStarted"));
    ASSERT_TRUE(started.has_value());
    EXPECT_TRUE(started->contains("org.zorvane.Zorvane1.AlarmStarted ('Feed the cat',)"))
        << Text(*started);

    // The desktop's key for `zorvane --action turn-off` ends it.
    ToolRun run = Request({"--action", "turn-off"});
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_TRUE(run.out.isEmpty() && run.err.isEmpty()) << Describe(run);
    EXPECT_TRUE(m_session.WaitForViewable(text, false, kTestWaitMs));
    const std::optional<QString> ended = NextMonitorLine(QStringLiteral("AlarmEnded"));
    ASSERT_TRUE(ended.has_value());
    EXPECT_TRUE(ended->contains("org.zorvane.Zorvane1.AlarmEnded ()")) << Text(*ended);

    // Nothing left to turn off, and numbers out of range: named errors.
    run = Request({"--action", "turn-off"});
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    EXPECT_EQ(run.err, "zorvane: No alarm is showing\n");
    run = Gdbus(QStringLiteral("Postpone"), {"0"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains("org.zorvane.Zorvane1.Error.OutOfRange")) << Describe(run);
    EXPECT_TRUE(run.err.contains("Postpone takes 1 to 1440 minutes, not 0")) << Describe(run);

    run = Request({"--add", "tomorrow 9:00 dentist"});
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    EXPECT_EQ(run.out, (tomorrow + "T09:00:00\n").toUtf8());
    run = Gdbus(QStringLiteral("ListReminders"));
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(QString::fromUtf8(run.out).trimmed(),
              QStringLiteral("([('%1', 'Feed the cat', true), ('%2T09:00:00', 'dentist', true)],)")
                  .arg(due.captured(1), tomorrow));
    // The document was changed, as the title says.
    EXPECT_FALSE(VisibleWindow(QStringLiteral("^\\*Untitled - Zorvane$")).isEmpty());

    // Unreadable requests end at once with one line, and reach nothing.
    run = Request({"--action", "dance"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err,
              "zorvane: unknown action \"dance\"; the actions are toggle-clock, toggle-window, "
              "turn-off, change-wallpaper, paste-1, paste-2, paste-3, stopwatch, sync\n");
    run = Request({"--add", "at 25:99 tea"});
    EXPECT_EQ(run.exitCode, 2) << Describe(run);
    EXPECT_TRUE(run.err.startsWith("zorvane: Cannot read \"at 25:99 tea\": ")) << Describe(run);
    EXPECT_EQ(run.err.count('\n'), 1) << Describe(run);
    run = Gdbus(QStringLiteral("ListReminders"));
    EXPECT_EQ(QString::fromUtf8(run.out).count(QStringLiteral("', '")), 2) << Describe(run);

    // The window commands, from the command line and from gdbus alike.
    run = Request({"--action", "toggle-clock"});
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    const QString clock = VisibleWindow(kClock);
    ASSERT_FALSE(clock.isEmpty());
    run = Gdbus(QStringLiteral("ToggleClock"));
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_TRUE(m_session.WaitForViewable(clock, false, kTestWaitMs));

    const QString frame = VisibleWindow(kFrameTitle);
    ASSERT_FALSE(frame.isEmpty());
    run = Request({"--action", "toggle-window"});
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_TRUE(m_session.WaitForViewable(frame, false, kTestWaitMs));
    run = Gdbus(QStringLiteral("ToggleWindow"));
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_TRUE(m_session.WaitForViewable(frame, true, kTestWaitMs));

    run = Request({"--action", "stopwatch"});
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_FALSE(VisibleWindow(kStopwatch).isEmpty());

    // The quick-paste strings of a new document are there to paste.
    run = Request({"--action", "paste-3"});
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    // The wallpaper changer of a new user is off.
    run = Request({"--action", "change-wallpaper"});
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    EXPECT_TRUE(run.err.startsWith("zorvane: The wallpaper changer is off")) << Describe(run);
    // Nor has a new user a calendar account to sync with.
    run = Request({"--action", "sync"});
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    EXPECT_TRUE(run.err.startsWith("zorvane: No calendar account is set up")) << Describe(run);

    EXPECT_TRUE(TerminateProgram(&m_program)) << ProgramLog();
}

TEST_F(ScriptingTest, ARequestWhileNoCopyRunsStartsOneAndIsCarriedOutThere) {
    m_session.WriteSettings(
        {{"AppSettings/MainFrameVisible", 1}, {"ClockSettings/isClockVisible", 0}});
    // A request that cannot be read starts nothing.
    ToolRun run = Request({"--action", "dance"});
    EXPECT_EQ(run.exitCode, 2) << Describe(run);
    run = Request({"--add", "31 february 10:00 party"});
    EXPECT_EQ(run.exitCode, 2) << Describe(run);
    EXPECT_FALSE(ServiceUp());
    EXPECT_TRUE(m_session.FindWindows(kFrameTitle, false).isEmpty());

    run = Request({"--action", "toggle-clock"}, kStartWaitMs);
    ASSERT_EQ(run.exitCode, 0) << Describe(run);
    ASSERT_TRUE(ServiceUp()) << "the request ended before the program it started was up";
    const QDBusMessage owner =
        m_bus.Call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                   QStringLiteral("org.freedesktop.DBus"),
                   QStringLiteral("GetConnectionUnixProcessID"), {kName});
    m_startedPid = owner.arguments().value(0).toLongLong();
    ASSERT_GT(m_startedPid, 0);
    // Started as the request was, in the same home folder: the clock it
    // keeps hidden is shown by the request, and the window is up.
    EXPECT_FALSE(VisibleWindow(kClock).isEmpty());
    EXPECT_FALSE(VisibleWindow(kFrameTitle).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(m_session.Path(QStringLiteral("zorvane-home/Skins"))));

    // The next request finds it running.
    run = Request({"--add", "in 1 hour tea"});
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    run = Gdbus(QStringLiteral("ListReminders"));
    EXPECT_TRUE(run.out.contains("'tea', true")) << Describe(run);
    EXPECT_EQ(m_session.FindWindows(kFrameTitle, false).size(), 1);

    // It ends as the program ends on a signal, and gives the name back.
    ASSERT_EQ(::kill(pid_t(m_startedPid), SIGTERM), 0);
    EXPECT_TRUE(PollUntil([&] { return !ServiceUp(); }, kTestWaitMs));
    EXPECT_TRUE(PollUntil([&] { return ::kill(pid_t(m_startedPid), 0) != 0; }, kTestWaitMs));
    m_startedPid = 0;
    EXPECT_EQ(m_session.ReadSetting(QStringLiteral("ClockSettings/isClockVisible")).toInt(), 1);
}

TEST_F(ScriptingTest, HelpListsTheRequestsWithoutADisplay) {
    QProcessEnvironment environment = m_session.Environment();
    environment.remove(QStringLiteral("DISPLAY"));
    QProcess help;
    help.setProcessEnvironment(environment);
    help.start(QStringLiteral(ZRV_PROGRAM), {"--help"});
    ASSERT_TRUE(help.waitForFinished(kTestWaitMs));
    EXPECT_EQ(help.exitCode(), 0) << help.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(help.readAllStandardOutput());
    for (const char* expected :
         {"--add", "--action", "toggle-clock", "toggle-window", "turn-off", "change-wallpaper",
          "paste-1", "paste-2", "paste-3", "stopwatch", "sync"}) {
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n"
                                                            << text.toStdString();
    }
}

TEST_F(ScriptingTest, AProgramHoldingTheNameGetsNoRequestAndGivesTheNameBackWhenItLeaves) {
    QProcess squatter;
    ASSERT_TRUE(StartStandIn(&squatter, QStringLiteral(ZRV_NAME_SQUATTER), m_session.BusAddress()));
    ASSERT_NO_FATAL_FAILURE(StartProgram({}));
    ASSERT_TRUE(ProgramSays("org.zorvane.Zorvane is held by process")) << ProgramLog();

    // The request is not handed to the other program, and says so.
    ToolRun run = Request({"--add", "in 1 hour tea"});
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    const QString holder = QStringLiteral("zorvane: org.zorvane.Zorvane is held by process %1 (")
                               .arg(squatter.processId());
    EXPECT_TRUE(run.err.startsWith(holder.toUtf8())) << Describe(run);
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("not by this program (the running copy is process %1)")
                             .arg(m_program.processId())
                             .toUtf8()))
        << Describe(run);
    EXPECT_TRUE(run.out.isEmpty()) << Describe(run);
    run = Request({"--action", "toggle-clock"});
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    // What it heard: only the marker sent to it now (gdbus asks what the
    // object offers first).
    m_session.Run(QStringLiteral("gdbus"), {"call", "--session", "--dest", kName, "--object-path",
                                            kPath, "--method", "org.zorvane.Zorvane1.Marker"});
    QByteArrayList heard;
    QByteArray line;
    while (ReadProcessLine(squatter, &line) && line != "Marker") {
        heard << line;
    }
    EXPECT_EQ(line, "Marker");
    heard.removeAll("Introspect");
    EXPECT_TRUE(heard.isEmpty()) << heard.join(", ").toStdString();

    // Once it has gone, the program holds the name and takes requests.
    squatter.terminate();
    ASSERT_TRUE(squatter.waitForFinished(kTestWaitMs));
    ASSERT_TRUE(PollUntil(
        [&] {
            const QDBusMessage owner = m_bus.Call(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"),
                QStringLiteral("GetConnectionUnixProcessID"), {kName});
            return owner.arguments().value(0).toLongLong() == m_program.processId();
        },
        kTestWaitMs))
        << ProgramLog();
    run = Request({"--add", "in 1 hour tea"});
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    run = Gdbus(QStringLiteral("ListReminders"));
    EXPECT_TRUE(run.out.contains("'tea', true")) << Describe(run);
    EXPECT_TRUE(ProgramSays("org.zorvane.Zorvane is this copy's now")) << ProgramLog();
    EXPECT_TRUE(TerminateProgram(&m_program)) << ProgramLog();
}

}  // namespace
