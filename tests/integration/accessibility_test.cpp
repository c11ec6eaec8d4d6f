// The whole program as a screen reader meets it: over the accessibility bus,
// every window is opened (the missed reminders and turn-off dialogs, the main
// window, configuration, stopwatch, special symbols, about, the lists window
// and both editors) and every control a user can reach must have a name.
// The calendar reads as a table of days with their dates and notes, the
// analog clock as the time it shows, and labels that show a value (the
// stopwatch's reading, a plug-in's description) as that value.
#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include "accessibilityprogramtest.h"

namespace {

const QString kDriver = QStringLiteral(ZRV_ATSPI_DIR "/walknames.py");
constexpr int kDriverWaitMs = 180000;
// The program's clock stands still at this moment.
const QDateTime kNow(QDate(2024, 5, 15), QTime(10, 0));

using AccessibilityTest = AccessibilityProgramTest;

TEST_F(AccessibilityTest, EveryWindowNamesEveryControlAndTheCalendarAndClockRead) {
    const QString note = QStringLiteral("Dentist at nine");
    const QJsonObject dayNote{{"m_strText", note},
                              {"m_dtDate", LocalTime(QDateTime(kNow.date(), QTime(0, 0)))},
                              {"m_nRepeat", 4},
                              {"m_nType", 0}};
    // One reminder was due while the program was not running; one is due now.
    const QString document = m_session.BuildDocument(
        QStringLiteral("day.alr"),
        {{"reminders", QJsonArray{OneTimeReminder(kNow.addSecs(-3600), "Water the plants"),
                                  OneTimeReminder(kNow, "Call Anna")}},
         {"dayNotes", QJsonArray{dayNote}}});
    ASSERT_FALSE(document.isEmpty()) << Text(m_session.Error());
    const QString seenKey = QString::fromLatin1(
        QCryptographicHash::hash(document.toUtf8(), QCryptographicHash::Sha1).toHex());
    m_session.WriteSettings({{"AppSettings/MainFrameVisible", 1},
                             {"DocumentLastSeen/" + seenKey, "2024-05-15T08:00:00"}});
    m_session.SetEnvironment(QStringLiteral("ZORVANE_FIXED_TIME"), kNow.toString(Qt::ISODate));

    ASSERT_TRUE(StartAccessibilityBus()) << "no accessibility bus";
    m_session.SetEnvironment(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"),
                             QStringLiteral("1"));
    StartProgram({document});
    VisibleWindow(kFrameTitle);

    const ToolRun driver =
        m_session.Run(QStringLiteral("/usr/bin/python3"), {kDriver, note}, kDriverWaitMs);
    const std::string said = driver.out.toStdString();
    EXPECT_EQ(driver.exitCode, 0) << said << driver.err.toStdString() << ProgramLog();
    EXPECT_TRUE(driver.out.contains("\ndone")) << said;
    EXPECT_FALSE(driver.out.contains("unnamed:")) << said;

    // The calendar: weeks under the weekdays, today selected with its note.
    EXPECT_TRUE(driver.out.contains("read: Days of May 2024, 6 x 7")) << said;
    EXPECT_TRUE(driver.out.contains(
        "read: headers Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday"))
        << said;
    EXPECT_TRUE(
        driver.out.contains("read: day Wednesday, May 15, 2024, today, notes: Dentist at nine"))
        << said;
    EXPECT_TRUE(driver.out.contains("read: selected Wednesday, May 15, 2024, today")) << said;
    // The clock at the program's moment, and the tray's tip on the window.
    EXPECT_TRUE(driver.out.contains("read: clock 10:00 AM (")) << said;
    EXPECT_TRUE(driver.out.contains("read: window description 5/15/2024 - Dentist at nine"))
        << said;
    // Labels that show a value are read by it: the stopwatch's reading and
    // the plug-in description (none chosen).
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("\\nread: stopwatch \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\n"))
            .match(driver.out)
            .hasMatch())
        << said;
    EXPECT_TRUE(driver.out.contains("\nread: plugin description N/A\n")) << said;
}

}  // namespace
