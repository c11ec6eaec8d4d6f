// A signal that comes while a box of the start is open (the damaged
// document's "Unable to read ..."): the program takes its way out at once
// instead of waiting for someone to press OK, as logging out needs.
#include <QFile>
#include <QSettings>

#include <csignal>

#include "programtest.h"

namespace {

using SignalDuringBoxTest = ProgramTest;

// The document box's caption; the frame's title carries the version.
const QString kBoxTitle = QStringLiteral("^Zorvane$");

// A document whose reading fails part way.
QString DamagedDocument(const DesktopSession& session) {
    const QString path = session.Path(QStringLiteral("damaged.alr"));
    QFile::remove(path);
    return QFile::copy(QStringLiteral(ZRV_TEST_DATA "/model/bad_string.alr"), path) ? path
                                                                                    : QString();
}

void ForgetSetting(const DesktopSession& session, const QString& key) {
    QSettings store(session.SettingsPath(), QSettings::IniFormat);
    store.remove(key);
    store.sync();
}

TEST_F(SignalDuringBoxTest, EveryEndingSignalEndsTheProgramWhileTheLastDocumentsBoxIsOpen) {
    const QString damaged = DamagedDocument(m_session);
    ASSERT_FALSE(damaged.isEmpty());
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(number);
        m_session.WriteSettings({{"AppSettings/LoadLastDocument", 1},
                                 {"Recent File List/File1", damaged},
                                 {"ClockSettings/ClockPositionX", 321},
                                 {"AppSettings/MainPositionX", 77}});
        // Written again only by the way out.
        ForgetSetting(m_session, QStringLiteral("AppSettings/SkinPath"));

        ASSERT_NO_FATAL_FAILURE(StartProgram({}));
        ASSERT_FALSE(VisibleWindow(kBoxTitle).isEmpty());
        ASSERT_EQ(::kill(static_cast<pid_t>(m_program.processId()), number), 0);
        ASSERT_TRUE(m_program.waitForFinished(kTestWaitMs))
            << "the program waited for the box; it said: " << ProgramLog();
        EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_program.exitCode(), 0) << ProgramLog();

        // The settings were saved: the clock where it stood, the hidden
        // frame's place as it was stored, and the damaged document is no
        // longer offered as the last one.
        EXPECT_EQ(m_session.ReadSetting(QStringLiteral("AppSettings/SkinPath")).toString(),
                  QStringLiteral("skin.xml"));
        EXPECT_EQ(m_session.ReadSetting(QStringLiteral("ClockSettings/ClockPositionX")).toInt(),
                  321);
        EXPECT_EQ(m_session.ReadSetting(QStringLiteral("AppSettings/MainPositionX")).toInt(), 77);
        EXPECT_FALSE(m_session.ReadSetting(QStringLiteral("Recent File List/File1")).isValid());
    }
}

TEST_F(SignalDuringBoxTest, ASignalEndsTheProgramWhileTheBoxOfItsCommandLineDocumentIsOpen) {
    const QString damaged = DamagedDocument(m_session);
    ASSERT_FALSE(damaged.isEmpty());
    m_session.WriteSettings({});
    ASSERT_NO_FATAL_FAILURE(StartProgram({damaged}));
    ASSERT_FALSE(VisibleWindow(kBoxTitle).isEmpty());
    m_program.terminate();
    ASSERT_TRUE(m_program.waitForFinished(kTestWaitMs))
        << "the program waited for the box; it said: " << ProgramLog();
    // The document could not be opened, which ends the start as pressing OK
    // would: nothing written.
    EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_program.exitCode(), 1);
    EXPECT_FALSE(m_session.ReadSetting(QStringLiteral("AppSettings/SkinPath")).isValid());
}

}  // namespace
