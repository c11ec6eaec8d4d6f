#pragma once

// The frame of the tests of the whole program: each test gets a desktop of its
// own (see DesktopSession) and may start the program and a stand-in tray host
// in it; both are stopped at the end whatever happened.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <string>

#include "desktopsession.h"
#include "testprocesses.h"

// Window titles as the tests look for them.
inline const QString kClockTitle = QStringLiteral("^AlarmClock$");
inline const QString kAlarmTextTitle = QStringLiteral("^AlarmText$");
// The frame's title names the document first: "Untitled - Zorvane".
inline const QString kFrameTitle = QStringLiteral(" - Zorvane$");
inline const QString kTurnOffTitle = QStringLiteral("^Turn off alarm$");

// Date-times of documents are local wall-clock times.
inline QJsonObject LocalTime(const QDateTime& when) {
    return {{"status", 0}, {"iso", when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))}};
}

// An armed one-time reminder of `text` due at `when`, shown on screen only.
inline QJsonObject OneTimeReminder(const QDateTime& when, const QString& text) {
    return {{"m_dtTime", LocalTime(when)},
            {"m_nState", 1},
            {"m_bTimer", 0},
            {"m_bDaily", 0},
            {"m_strText", text},
            {"m_nShowSeconds", 60},
            {"m_bShowOSD", 1},
            {"m_strNotifier", ""}};
}

// A note on today's date alone, of the kind `type` (0 Note, 1 Anniversary, ...).
inline QJsonObject NoteForToday(const QString& text, int type) {
    const QDateTime midnight(QDate::currentDate(), QTime(0, 0));
    return {{"m_strText", text},
            {"m_dtDate", LocalTime(midnight)},
            {"m_nRepeat", 4},
            {"m_nType", type}};
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_session.Start()) << Text(m_session.Error()); }

    void TearDown() override {
        StopProcess(&m_program);
        StopProcess(&m_watcher);
    }

    // Starts the program and waits until it is up: a later step may then
    // rely on its windows, hotkeys and single-instance socket.
    void StartProgram(const QStringList& args) {
        m_session.StartProgram(&m_program, args);
        ASSERT_TRUE(m_program.waitForStarted(kTestWaitMs)) << "the program did not start";
    }

    // `zorvane ARGS` in the session, as a script or a desktop key runs it,
    // to its end.
    ToolRun Request(const QStringList& args, int timeoutMs = kTestWaitMs) {
        QProcess request;
        m_session.StartProgram(&request, args);
        ToolRun run;
        if (!request.waitForFinished(timeoutMs)) {
            StopProcess(&request);
            run.err = "the request did not end";
            return run;
        }
        run.exitCode = request.exitStatus() == QProcess::NormalExit ? request.exitCode() : -1;
        run.out = request.readAllStandardOutput();
        run.err = request.readAllStandardError();
        return run;
    }

    // A method of the running program's D-Bus service, called with gdbus.
    ToolRun Gdbus(const QString& method, const QStringList& args = {}) {
        return m_session.Run(
            QStringLiteral("gdbus"),
            QStringList{"call", "--session", "--dest", "org.zorvane.Zorvane", "--object-path",
                        "/org/zorvane/Zorvane", "--method", "org.zorvane.Zorvane1." + method} +
                args);
    }

    // Waits for one viewable window titled `pattern`; fails the test without one.
    QString VisibleWindow(const QString& pattern, int timeoutMs = kTestWaitMs) {
        const QString id = m_session.WaitForVisibleWindow(pattern, timeoutMs);
        EXPECT_FALSE(id.isEmpty()) << "no single visible window " << Text(pattern)
                                   << "; the program said: " << ProgramLog();
        return id;
    }

    // What the program wrote to its error output so far, for failure messages.
    std::string ProgramLog() {
        m_log += m_program.readAllStandardError().toStdString();
        return m_log;
    }

    static std::string Text(const QString& text) { return text.toStdString(); }

    DesktopSession m_session;
    QProcess m_program;
    QProcess m_watcher;
    std::string m_log;
};
