// What the program was told is on disk whatever ends it: the session's end
// (SIGTERM, SIGHUP) right after a change, or SIGKILL once the change had its
// moment to be written; a document without a file is kept in the recovery
// file.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/types.h>

#include <csignal>

#include "programtest.h"

namespace {

class KeepingChangesTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // No window in the way, and no last document of another test.
        m_session.WriteSettings({{"AppSettings/MainFrameVisible", 0},
                                 {"ClockSettings/isClockVisible", 0},
                                 {"AppSettings/LoadLastDocument", 0}});
    }

    // The texts of the reminders the document file holds now, as
    // zorvane-tool reads them; "<unreadable>" when it cannot.
    QStringList TextsIn(const QString& path) {
        const ToolRun dumped = m_session.Run(QStringLiteral(ZRV_TOOL), {"dump", path});
        if (dumped.exitCode != 0) {
            return {QStringLiteral("<unreadable>")};
        }
        QStringList texts;
        const QJsonArray reminders =
            QJsonDocument::fromJson(dumped.out).object().value("reminders").toArray();
        for (const QJsonValue& reminder : reminders) {
            texts << reminder.toObject().value("m_strText").toString();
        }
        return texts;
    }

    // The program started on `document` (none when empty), its service up.
    void StartOn(const QString& document) {
        ASSERT_NO_FATAL_FAILURE(
            StartProgram(document.isEmpty() ? QStringList{} : QStringList{document}));
        ASSERT_TRUE(PollUntil([&] { return Gdbus(QStringLiteral("ListReminders")).exitCode == 0; },
                              kTestWaitMs))
            << ProgramLog();
    }

    void Add(const QString& text) {
        const ToolRun added = Request({"--add", "in 2 hours " + text});
        ASSERT_EQ(added.exitCode, 0) << added.err.toStdString() << ProgramLog();
    }

    void Kill(int signal) {
        ::kill(pid_t(m_program.processId()), signal);
        ASSERT_TRUE(m_program.waitForFinished(kTestWaitMs)) << ProgramLog();
    }
};

TEST_F(KeepingChangesTest, TheSessionsEndRightAfterAChangeLosesNothing) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const QString document = m_session.BuildDocument(QStringLiteral("end%1.alr").arg(signal),
                                                         QJsonObject{{"reminders", QJsonArray{}}});
        ASSERT_FALSE(document.isEmpty()) << Text(m_session.Error());
        ASSERT_NO_FATAL_FAILURE(StartOn(document));
        ASSERT_NO_FATAL_FAILURE(Add("dentist"));
        // At once: the change has had no moment of its own.
        ASSERT_NO_FATAL_FAILURE(Kill(signal));
        EXPECT_EQ(TextsIn(document), QStringList{"dentist"});
    }
}

TEST_F(KeepingChangesTest, AKilledProgramLeavesEveryChangeItHadAMomentToWrite) {
    const QString document = m_session.BuildDocument(QStringLiteral("kill.alr"),
                                                     QJsonObject{{"reminders", QJsonArray{}}});
    ASSERT_FALSE(document.isEmpty()) << Text(m_session.Error());
    ASSERT_NO_FATAL_FAILURE(StartOn(document));
    ASSERT_NO_FATAL_FAILURE(Add("dentist"));
    ASSERT_NO_FATAL_FAILURE(Add("plumber"));
    // Written by itself, with no way out taken.
    EXPECT_TRUE(PollUntil([&] { return TextsIn(document).size() == 2; }, kTestWaitMs))
        << Text(TextsIn(document).join(", "));
    ASSERT_NO_FATAL_FAILURE(Kill(SIGKILL));
    EXPECT_EQ(TextsIn(document), (QStringList{"dentist", "plumber"}));

    // A document without a file: the recovery file in the program's home folder.
    const QString recovery = m_session.Path(QStringLiteral("zorvane-home/unsaved.alr"));
    ASSERT_NO_FATAL_FAILURE(StartOn(QString()));
    ASSERT_NO_FATAL_FAILURE(Add("vet"));
    EXPECT_TRUE(PollUntil([&] { return TextsIn(recovery) == QStringList{"vet"}; }, kTestWaitMs))
        << Text(TextsIn(recovery).join(", ")) << ProgramLog();
    ASSERT_NO_FATAL_FAILURE(Kill(SIGKILL));
    EXPECT_EQ(TextsIn(recovery), QStringList{"vet"});
}

}  // namespace
