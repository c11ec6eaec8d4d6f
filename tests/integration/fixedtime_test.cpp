// ZORVANE_FIXED_TIME stops the program's clock at one moment, for screenshots
// and tests of the whole program: the alarms, the scripting service and the
// command line all read that moment, and a value that is no time stops the
// program before it starts instead of giving the real time.
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include "busconnection.h"
#include "programtest.h"

namespace {

const QString kFixedTime = QStringLiteral("2024-05-15T10:00:00");

using FixedTimeTest = ProgramTest;

TEST_F(FixedTimeTest, TheWholeProgramLivesAtTheFixedMoment) {
    m_session.SetEnvironment(QStringLiteral("ZORVANE_FIXED_TIME"), kFixedTime);
    m_session.WriteSettings(
        {{"AppSettings/MainFrameVisible", 1}, {"ClockSettings/isClockVisible", 0}});
    // Due at the fixed moment, long before the real one: with the real clock
    // it would be a missed reminder, with the fixed one it shows now.
    const QDateTime fixed = QDateTime::fromString(kFixedTime, Qt::ISODate);
    const QString document = m_session.BuildDocument(
        QStringLiteral("fixed.alr"),
        {{"reminders", QJsonArray{OneTimeReminder(fixed, QStringLiteral("Fixed moment"))}}});
    ASSERT_FALSE(document.isEmpty()) << Text(m_session.Error());
    ASSERT_NO_FATAL_FAILURE(StartProgram({document}));
    ASSERT_FALSE(VisibleWindow(kAlarmTextTitle).isEmpty());

    BusConnection bus;
    ASSERT_TRUE(bus.Open(m_session.BusAddress()));
    ASSERT_TRUE(PollUntil([&] { return bus.NameHasOwner(QStringLiteral("org.zorvane.Zorvane")); },
                          kTestWaitMs))
        << ProgramLog();
    const ToolRun added = Gdbus(QStringLiteral("AddReminder"), {"in 15 min", "Tea"});
    EXPECT_EQ(added.exitCode, 0) << added.err.toStdString();
    EXPECT_EQ(added.out.trimmed(), "('2024-05-15T10:15:00',)");
    const ToolRun requested = Request({"--add", "tomorrow 9:00 dentist"});
    EXPECT_EQ(requested.exitCode, 0) << requested.err.toStdString();
    EXPECT_EQ(requested.out.trimmed(), "2024-05-16T09:00:00");
}

TEST_F(FixedTimeTest, AValueThatIsNoTimeStopsTheProgramAndSaysSo) {
    for (const char* wrong : {"", "yesterday", "2024-05-15T25:00", "2024-05-15T10:00:00Z"}) {
        SCOPED_TRACE(wrong);
        m_session.SetEnvironment(QStringLiteral("ZORVANE_FIXED_TIME"), QString::fromLatin1(wrong));
        const ToolRun run = Request({});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.startsWith("zorvane: ZORVANE_FIXED_TIME is not a time"))
            << run.err.toStdString();
    }
    EXPECT_TRUE(m_session.FindWindows(kFrameTitle, false).isEmpty());
}

}  // namespace
