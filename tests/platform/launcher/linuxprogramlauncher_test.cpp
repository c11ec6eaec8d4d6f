/*
 * Tests LinuxProgramLauncher and RunAlarmProgram by putting recorder scripts in a private bin
 * folder placed first on PATH, so that the "xdg-open" and "zrv-record" found by the launcher are
 * the test's own. Each recorder writes its arguments one per line to an output file. A test starts
 * something through the launcher and then waits for that file, so the recorded words show exactly
 * how the text was split and which program ran. SetUp changes PATH for the whole process, and
 * TearDown must put it back.
 */
#include "platform/linuxprogramlauncher.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "alarm/alarmprogram.h"

namespace {

using Words = std::vector<std::string>;

class LinuxProgramLauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_bin = m_dir.filePath("bin");
        ASSERT_TRUE(QDir().mkpath(m_bin));
        // Saved so TearDown can restore it; without that, later tests in the process would search
        // a folder that no longer exists.
        m_savedPath = qgetenv("PATH");
        // Our own folder first, so "xdg-open" and "zrv-record" are ours.
        qputenv("PATH", m_bin.toLocal8Bit() + ":" + m_savedPath);
        WriteRecorder(m_bin + "/xdg-open", Out("xdg-open"));
        WriteRecorder(m_bin + "/zrv-record", Out("path-program"));
    }
    void TearDown() override { qputenv("PATH", m_savedPath); }

    // One output file per recorder name, e.g. Out("exe") is "<temp>/out-exe", so different
    // recorders never overwrite each other.
    QString Out(const QString& name) const { return m_dir.filePath("out-" + name); }

    // A script that writes each of its arguments on its own line to `out`,
    // complete or not at all.
    static void WriteRecorder(const QString& path, const QString& out, bool executable = true) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray o = QFile::encodeName(out);
        // The words go to ".part" first and are then renamed within the same folder, so the output
        // file appears whole or not at all and a waiting test never reads half of it; printf
        // '%s\n' writes each argument verbatim, an empty one as an empty line.
        f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + o +
                ".part'\nmv '" + o + ".part' '" + o + "'\n");
        f.close();
        // Passing executable=false leaves only owner read and write, which turns the same script
        // into a document for the launcher.
        QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner;
        if (executable) {
            perms |= QFile::ExeOwner;
        }
        ASSERT_TRUE(f.setPermissions(perms));
    }

    // Waits (bounded) for a file the started program writes.
    static bool AppearsWithin(const QString& path, int ms = 10000) {
        // Polls every 5 ms until the file exists, giving up after ms (10 s by default).
        const QDeadlineTimer deadline(ms);
        while (!QFileInfo::exists(path)) {
            if (deadline.hasExpired()) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    static Words Recorded(const QString& out) {
        // A file that never appears fails the test here; the open below then fails as well and an
        // empty list comes back.
        EXPECT_TRUE(AppearsWithin(out)) << out.toStdString();
        QFile f(out);
        if (!f.open(QIODevice::ReadOnly)) {
            return {};
        }
        Words words;
        for (const QByteArray& line : f.readAll().split('\n')) {
            words.push_back(line.toStdString());
        }
        // For two arguments "a\nb\n" splits into "a", "b", "", and the trailing empty piece is
        // dropped; with no arguments the file is empty, splits into one empty piece, and the
        // result is empty.
        words.pop_back();  // after the last newline
        return words;
    }

    QTemporaryDir m_dir;
    QString m_bin;
    QByteArray m_savedPath;
    LinuxProgramLauncher m_launcher;
};

TEST_F(LinuxProgramLauncherTest, ExecutableFileGetsTheParametersAsArguments) {
    // The folder has a blank: the existing file is found before any splitting.
    const QString folder = m_dir.filePath("my tools");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString script = folder + "/run me";
    WriteRecorder(script, Out("script"));
    // Single and double quotes group words, a backslash keeps the blank in "e f", '' gives an
    // empty argument, and ";", "$(id)", "*" come through literally with no shell or globbing,
    // which yields the nine expected words.
    ASSERT_TRUE(m_launcher.Open(script.toStdString(), " -x 'a b' \"c  d\" e\\ f '' ;rm $(id) * Ж"));
    EXPECT_EQ(Recorded(Out("script")),
              (Words{"-x", "a b", "c  d", "e f", "", ";rm", "$(id)", "*", "Ж"}));
}

TEST_F(LinuxProgramLauncherTest, ReminderCommandWithExeRunsThatFile) {
    const QString folder = m_dir.filePath("Program Files");
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteRecorder(folder + "/tool.EXE", Out("exe"));
    const std::string command = (folder + "/tool.EXE 'one two' three").toStdString();
    // The command's file part has a blank and an upper-case .EXE, yet the file still runs with the
    // two remaining words as its arguments.
    ASSERT_TRUE(RunAlarmProgram(command, m_launcher));
    EXPECT_EQ(Recorded(Out("exe")), (Words{"one two", "three"}));
}

TEST_F(LinuxProgramLauncherTest, CommandTextRunsAProgramFromPath) {
    const QString target = m_dir.filePath("a b");
    // "touch '<target>'" is no existing file, so it is split into words: the quoted target stays
    // one argument, creating "a b" and never "a".
    ASSERT_TRUE(m_launcher.Open(("touch '" + target + "'").toStdString(), ""));
    EXPECT_TRUE(AppearsWithin(target));
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("a")));
}

TEST_F(LinuxProgramLauncherTest, NothingGoesThroughAShell) {
    // Split by the reminder rule as "zrv-record" + "" and then by words.
    const QString marker = m_dir.filePath("marker");
    const std::string command = "zrv-record a;touch " + marker.toStdString() + " $(touch " +
                                marker.toStdString() + ") `id` | > x &&";
    ASSERT_TRUE(RunAlarmProgram(command, m_launcher));
    EXPECT_EQ(Recorded(Out("path-program")),
              (Words{"a;touch", marker.toStdString(), "$(touch", marker.toStdString() + ")", "`id`",
                     "|", ">", "x", "&&"}));
    // No marker proves that neither ";" nor "$(...)" ran a command, and no "x" proves that ">" did
    // not redirect.
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("x")));
}

TEST_F(LinuxProgramLauncherTest, DocumentsAndFoldersOpenWithTheDefaultApplication) {
    // A file that is not executable, even a script, is a document.
    const QString folder = m_dir.filePath("docs here");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString document = folder + "/notes.txt";
    WriteRecorder(document, Out("not-run"), false);
    // The parameters are dropped for a document: xdg-open gets only its path.
    ASSERT_TRUE(m_launcher.Open(document.toStdString(), " --ignored"));
    EXPECT_EQ(Recorded(Out("xdg-open")), (Words{document.toStdString()}));
    EXPECT_FALSE(QFileInfo::exists(Out("not-run")));

    // Removed so the next Recorded waits for the folder's fresh output and not the document's old
    // one.
    ASSERT_TRUE(QFile::remove(Out("xdg-open")));
    ASSERT_TRUE(m_launcher.Open(folder.toStdString(), ""));
    EXPECT_EQ(Recorded(Out("xdg-open")), (Words{folder.toStdString()}));
}

TEST_F(LinuxProgramLauncherTest, RelativeDocumentIsOpenedByItsFullPath) {
    const QString document = m_dir.filePath("song.mp3");
    QFile f(document);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    const bool opened = m_launcher.Open("song.mp3", "");
    // The working folder is restored before the assertion, because a failing ASSERT returns at
    // once and would leave the process in the temporary folder.
    QDir::setCurrent(saved);
    ASSERT_TRUE(opened);
    EXPECT_EQ(Recorded(Out("xdg-open")), (Words{document.toStdString()}));
}

TEST_F(LinuxProgramLauncherTest, WhatCannotBeStartedIsAFailure) {
    const QString plain = m_dir.filePath("plain");
    WriteRecorder(plain, Out("plain"), false);
    const QString noShebang = m_dir.filePath("noshebang");
    {
        QFile f(noShebang);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("echo hi\n");
        f.close();
        ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    }
    const QString script = m_dir.filePath("script");
    WriteRecorder(script, Out("script"));
    struct Case {
        std::string file;
        std::string params;
    } cases[] = {
        {"zrv-no-such-program-anywhere", " -x"},
        {m_dir.filePath("missing/prog").toStdString(), ""},
        {"", ""},
        {"   ", ""},
        {"zrv-record 'unterminated", ""},
        {script.toStdString(), " \"unterminated"},
        {noShebang.toStdString(), ""},
        // A folder on the command part is no program.
        {m_dir.path().toStdString() + " arg", ""},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(m_launcher.Open(c.file, c.params)) << c.file << c.params;
    }
    EXPECT_FALSE(RunAlarmProgram("zrv-missing.exe -x", m_launcher));
    // The script with an unterminated quote in its parameters and the "zrv-record 'unterminated"
    // command must both fail before anything runs, so neither recorder leaves output.
    EXPECT_FALSE(QFileInfo::exists(Out("script")));
    EXPECT_FALSE(QFileInfo::exists(Out("path-program")));
}

}  // namespace
