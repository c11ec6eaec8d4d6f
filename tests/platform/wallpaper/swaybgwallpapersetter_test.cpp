/*
 * Exercises SwaybgWallpaperSetter with the program named by ZRV_SWAYBG_STANDIN, which keeps
 * running until it is signalled. The setter records the running process's number in the file named
 * by PidFile(picture). Tests read that number with PidOf and inspect the process through /proc
 * with Running and CommandLine. TearDown ends whatever the setter left running, but only when its
 * command line names this test's folder.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <string>

#include "platform/swaybgwallpapersetter.h"
#include "testbmp.h"
#include "testprocesses.h"

namespace {

// Whether a process runs and is not a zombie left for its parent to reap.
bool Running(qint64 pid) {
    // In /proc/PID/stat the state letter follows the command name's closing parenthesis and a
    // space. lastIndexOf finds the last ')', since the name itself may hold one. A 'Z' marks a
    // zombie, which counts as not running, and an unreadable file means there is no such process.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && text.size() > close + 2 && text.at(close + 2) != 'Z';
}

// Arguments in /proc are NUL-separated; turning the NULs into spaces and trimming the final one
// gives a line such as "PROGRAM -i FILE -m tile". The result is empty when the process is gone.
QByteArray CommandLine(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll().replace('\0', ' ').trimmed()
                                          : QByteArray();
}

// Gives 0 when the file is missing or holds no number, which callers treat as no process.
qint64 PidOf(const std::string& pidFile) {
    QFile file(QString::fromStdString(pidFile));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

class SwaybgWallpaperSetterTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(m_dir.isValid());
        m_bmp = m_dir.filePath(QStringLiteral("ZorvaneCurWP.bmp")).toStdString();
        ASSERT_TRUE(WriteTestBmp(m_bmp, 4, 4, 24, false, [](int, int) { return 0x336699u; }));
    }
    void TearDown() override {
        // Ends what the setter left running (it outlives the program on purpose).
        const qint64 pid = PidOf(SwaybgWallpaperSetter::PidFile(m_bmp));
        // pid > 1 keeps 0 and 1 out of reach, and the command-line check keeps the signal off any
        // process that merely reuses the number.
        if (pid > 1 && CommandLine(pid).contains(m_dir.path().toUtf8())) {
            ::kill(pid_t(pid), SIGTERM);
        }
    }

    QTemporaryDir m_dir;
    std::string m_bmp;
};

// Style 0 is center, 1 tile and 2 stretch, and an unknown style such as 7 falls back to stretch.
TEST_F(SwaybgWallpaperSetterTest, ModesOfTheStyles) {
    EXPECT_STREQ(SwaybgWallpaperSetter::Mode(0), "center");
    EXPECT_STREQ(SwaybgWallpaperSetter::Mode(1), "tile");
    EXPECT_STREQ(SwaybgWallpaperSetter::Mode(2), "stretch");
    EXPECT_STREQ(SwaybgWallpaperSetter::Mode(7), "stretch");
}

// Two applies from one setter: the second must start a new process on a new copy and end the first
// one. Exactly one copy must remain, and its name is the one passed with -i.
TEST_F(SwaybgWallpaperSetterTest, EachChangeStartsSwaybgOnAFreshCopyAndEndsThePreviousOne) {
    SwaybgWallpaperSetter setter(ZRV_SWAYBG_STANDIN);
    const std::string pidFile = SwaybgWallpaperSetter::PidFile(m_bmp);
    std::string error;
    ASSERT_TRUE(setter.Apply(m_bmp, 1, &error)) << error;
    const qint64 first = PidOf(pidFile);
    ASSERT_GT(first, 1);
    ASSERT_TRUE(Running(first));
    const QByteArray firstLine = CommandLine(first);
    EXPECT_TRUE(firstLine.endsWith(" -m tile")) << firstLine.constData();

    ASSERT_TRUE(setter.Apply(m_bmp, 0, &error)) << error;
    const qint64 second = PidOf(pidFile);
    ASSERT_GT(second, 1);
    EXPECT_NE(second, first);
    EXPECT_TRUE(Running(second));
    // The first process need not exit at once after being ended, so this waits for it.
    EXPECT_TRUE(RunUntil([&] { return !Running(first); })) << "the previous swaybg still runs";

    // swaybg shows a copy under a new name, and only the newest copy is kept.
    const QByteArray secondLine = CommandLine(second);
    EXPECT_NE(secondLine, firstLine);
    EXPECT_TRUE(secondLine.endsWith(" -m center")) << secondLine.constData();
    const QStringList copies =
        QDir(m_dir.path()).entryList({QStringLiteral("ZorvaneCurWP-*.bmp")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(secondLine, QByteArray(ZRV_SWAYBG_STANDIN) + " -i " +
                              m_dir.filePath(copies.front()).toUtf8() + " -m center");
}

TEST_F(SwaybgWallpaperSetterTest, AProcessThatIsNotOurSwaybgIsNeverEnded) {
    // A process that took over the number, and a swaybg of another picture.
    QProcess other;
    // A plain sleep stands for an unrelated process that took the recorded number. A second run of
    // the same program, on another picture, stands for a swaybg that is not the setter's. Neither
    // command line names this test's copy.
    other.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(other.waitForStarted(kTestWaitMs));
    QProcess foreign;
    foreign.start(QStringLiteral(ZRV_SWAYBG_STANDIN),
                  {QStringLiteral("-i"), QStringLiteral("/usr/share/backgrounds/x.png"),
                   QStringLiteral("-m"), QStringLiteral("fill")});
    ASSERT_TRUE(foreign.waitForStarted(kTestWaitMs));

    SwaybgWallpaperSetter setter(ZRV_SWAYBG_STANDIN);
    const std::string pidFile = SwaybgWallpaperSetter::PidFile(m_bmp);
    // Each round plants one of the two numbers in the pid file before applying. The apply must
    // start its own process and leave the planted one running. The new process is then signalled
    // so the next round starts clean.
    for (QProcess* process : {&other, &foreign}) {
        QFile file(QString::fromStdString(pidFile));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(process->processId()) + '\n');
        file.close();
        std::string error;
        ASSERT_TRUE(setter.Apply(m_bmp, 2, &error)) << error;
        const qint64 started = PidOf(pidFile);
        EXPECT_NE(started, process->processId());
        EXPECT_TRUE(Running(process->processId()));
        ::kill(pid_t(started), SIGTERM);
    }
    StopProcess(&other);
    StopProcess(&foreign);
}

TEST_F(SwaybgWallpaperSetterTest, FailuresSayWhyAndLeaveNoCopy) {
    std::string error;
    // A program path that does not exist must give an error saying it cannot start, write no pid
    // file, and leave no dashed file behind.
    SwaybgWallpaperSetter missing(m_dir.filePath(QStringLiteral("no/swaybg")).toStdString());
    EXPECT_FALSE(missing.Apply(m_bmp, 2, &error));
    EXPECT_NE(error.find("Cannot start"), std::string::npos) << error;
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(SwaybgWallpaperSetter::PidFile(m_bmp))));
    EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral("ZorvaneCurWP-*")}).size(), 0);

    SwaybgWallpaperSetter setter(ZRV_SWAYBG_STANDIN);
    // A missing picture fails with "Cannot read".
    EXPECT_FALSE(setter.Apply(m_dir.filePath(QStringLiteral("none.bmp")).toStdString(), 2, &error));
    EXPECT_NE(error.find("Cannot read"), std::string::npos) << error;
}

}  // namespace
