// zorvane-tool sync run as a user runs it: a real process, a real document
// file, and a stand-in server in this process that holds a write on demand.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#include "model/alarmdoc.h"
#include "model/codepage.h"
#include "model/documentfile.h"
#include "model/manualclock.h"
#include "standincaldav.h"
#include "sync/syncstatestore.h"
#include "testprocesses.h"

namespace {

using Answer = StandInCalDav::Answer;
using Request = StandInCalDav::Request;

class SyncToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ManualClock clock(DateTime(2024, 6, 3, 9, 0, 0));
        CAlarmDoc doc(clock);
        for (const char* text : {"Dentist", "Pay rent"}) {
            CAlarmLine a = doc.MakeAlarm();
            a.m_strText = text;
            a.m_dtTime = DateTime(2024, 6, 4, 9, 0, 0);
            doc.AddAlarm(a);
        }
        ASSERT_TRUE(
            DocumentFile::Save(Document().toStdString(), *CodePage::Get(1251, nullptr), doc).ok);
        QFile password(dir.filePath("password"));
        ASSERT_TRUE(password.open(QIODevice::WriteOnly));
        password.write("s3cr3t-Zq7\n");
    }

    QString Document() const { return dir.filePath("reminders.alr"); }

    QStringList Args(const QString& url) const {
        return {"sync",
                Document(),
                "--url",
                url,
                "--user",
                "alice",
                "--password-file",
                dir.filePath("password"),
                "--state-folder",
                dir.filePath("state"),
                "--at",
                "2024-06-03T09:00:00",
                "--timeout",
                "2"};
    }

    // Runs the tool to its end while this process serves the stand-in.
    struct Run {
        int exitCode = -1;
        bool crashed = false;
        QByteArray out, err;
    };
    Run Tool(const QStringList& args, const std::function<void(QProcess&)>& started = {}) {
        QProcess p;
        p.start(ZRV_TOOL_PATH, args);
        EXPECT_TRUE(p.waitForStarted());
        if (started) {
            started(p);
        }
        EXPECT_TRUE(RunUntil([&] { return p.state() == QProcess::NotRunning; }, 30000));
        return {p.exitCode(), p.exitStatus() == QProcess::CrashExit, p.readAllStandardOutput(),
                p.readAllStandardError()};
    }

    QTemporaryDir dir;
    StandInCalDav server;
};

TEST_F(SyncToolTest, TheQueueSurvivesAKillBetweenTwoWrites) {
    // The second write is held; the tool is killed while it waits for it.
    int puts = 0;
    server.SetRule([&puts](const Request& r) -> std::optional<Answer> {
        if (r.method == "PUT" && ++puts == 2) {
            return Answer{0, {}, {}, true};
        }
        return std::nullopt;
    });
    QProcess* running = nullptr;
    QObject::connect(&server, &StandInCalDav::held, [&running](const Request&) {
        ::kill(static_cast<pid_t>(running->processId()), SIGKILL);
    });
    const Run killed = Tool(Args(server.CalendarUrl()), [&](QProcess& p) { running = &p; });
    EXPECT_TRUE(killed.crashed);
    EXPECT_EQ(server.Items().size(), 1);

    SyncState state;
    QString error;
    ASSERT_TRUE(SyncStateStore(dir.filePath("state")).Load(Document(), state, &error))
        << error.toStdString();
    // The one held waits (the one stored may still wait too: the state is
    // not written after every single change).
    ASSERT_FALSE(state.queue.empty());
    EXPECT_LE(state.queue.size(), 2u);

    // The next run sends what waited, and nothing twice.
    server.SetRule({});
    const Run again = Tool(Args(server.CalendarUrl()));
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(again.out.count("sent new: "), 1) << again.out.toStdString();
    EXPECT_TRUE(again.out.endsWith("sent 1, received 0, conflicts 0\n")) << again.out.toStdString();
    EXPECT_EQ(server.Summaries(), (QStringList{"Dentist", "Pay rent"}));
    EXPECT_EQ(server.Items().size(), 2);
}

TEST_F(SyncToolTest, FailuresExitWithOneClearLine) {
    struct Case {
        const char* name;
        StandInCalDav::Rule rule;
        const char* message;
    } const cases[] = {
        {"wrong password", [](const Request&) { return StandInCalDav::Status(401); },
         "sign-in failed"},
        {"not a calendar server",
         [](const Request&) {
             return std::optional<Answer>(
                 Answer{200, {{"Content-Type", "text/html"}}, "<html>hello</html>", false});
         },
         "is not a CalDAV server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetRule(c.rule);
        const Run run = Tool(Args(server.CalendarUrl()));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("2 changes wait to be sent")) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
    // Nothing listens there.
    const Run unreachable = Tool(Args("http://127.0.0.1:1/"));
    EXPECT_EQ(unreachable.exitCode, 1);
    EXPECT_TRUE(unreachable.err.contains("cannot be reached")) << unreachable.err.toStdString();
    // The password is nowhere in what was kept.
    for (const QFileInfo& file : QDir(dir.filePath("state")).entryInfoList(QDir::Files)) {
        QFile f(file.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("s3cr3t-Zq7"));
    }
}

}  // namespace

// Records are read and written through the program's iCalendar module. A
// tool that cannot load it says so and touches nothing: no request goes
// out and the document stays as it was.
TEST_F(SyncToolTest, WithoutTheCalendarModuleNothingIsTouched) {
    const QString alone = dir.filePath("alone");
    ASSERT_TRUE(QDir().mkpath(alone));
    const QString tool = alone + "/zorvane-tool";
    ASSERT_TRUE(QFile::copy(ZRV_TOOL_PATH, tool));
    QFile original(Document());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    QProcess p;
    p.start(tool, Args(server.CalendarUrl()));
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(RunUntil([&] { return p.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(p.exitCode(), 1);
    const QByteArray err = p.readAllStandardError();
    EXPECT_TRUE(err.contains("iCalendar support could not be loaded")) << err.toStdString();
    EXPECT_TRUE(server.Requests().empty());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), before);
}
