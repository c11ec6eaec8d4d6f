// A second copy of the program started while one runs: it only asks the
// running copy to come to the front and ends, leaving everything as it was.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>

#include <map>
#include <string>

#include "filebytes.h"
#include "programtest.h"

namespace {

using SecondCopyTest = ProgramTest;

// Every file under `folder` with its bytes, to see whether anything changed.
std::map<std::string, std::string> Snapshot(const QString& folder) {
    std::map<std::string, std::string> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path.toStdString()] = ReadBytes(path.toStdString());
    }
    return files;
}

TEST_F(SecondCopyTest, BringsTheHiddenFrameOfTheFirstForwardAndChangesNothing) {
    m_session.WriteSettings(
        {{"AppSettings/MainFrameVisible", 0}, {"ClockSettings/isClockVisible", 1}});
    const QString other = m_session.BuildDocument(
        QStringLiteral("other.alr"),
        {{"dayNotes", QJsonArray{NoteForToday(QStringLiteral("Only in the other"), 0)}}});
    ASSERT_FALSE(other.isEmpty()) << Text(m_session.Error());
    // A panel holds the icon; without one the frame would not start hidden.
    ASSERT_TRUE(m_session.StartHelper(&m_watcher, QStringLiteral(ZRV_SNI_WATCHER),
                                      {m_session.BusAddress()}))
        << Text(m_session.Error());

    ASSERT_NO_FATAL_FAILURE(StartProgram({}));
    // Up and running, in the tray: the clock shows, the frame does not.
    ASSERT_FALSE(VisibleWindow(kClockTitle).isEmpty());
    EXPECT_TRUE(m_session.FindWindows(kFrameTitle, true).isEmpty());
    // The program's settings folder (the desktop's own files beside it may
    // still be written by the first copy's registration of the file type).
    const QString settingsFolder = QFileInfo(m_session.SettingsPath()).path();
    const auto settingsBefore = Snapshot(settingsFolder);
    ASSERT_FALSE(settingsBefore.empty());

    QProcess second;
    m_session.StartProgram(&second, {other});
    ASSERT_TRUE(second.waitForFinished(kTestWaitMs)) << "the second copy did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();

    EXPECT_FALSE(VisibleWindow(kFrameTitle).isEmpty()) << "the first copy's frame did not come up";
    EXPECT_EQ(Snapshot(settingsFolder), settingsBefore) << "the second copy changed the settings";

    // The other document was never opened: it is not among the recent files
    // the first copy keeps when it ends.
    ASSERT_TRUE(TerminateProgram(&m_program)) << ProgramLog();
    const std::string settings = ReadBytes(m_session.SettingsPath().toStdString());
    EXPECT_NE(settings.find("[AppSettings]"), std::string::npos) << "the first copy saved nothing";
    EXPECT_EQ(settings.find("other.alr"), std::string::npos) << settings;
}

}  // namespace
