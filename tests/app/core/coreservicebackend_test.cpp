/*
 * Drives the service backend against a whole program started through InitInstance, with its home
 * inside a temporary directory and a ManualClock the test sets by hand. Each test starts the
 * program, sometimes after writing a document to disk. It then calls backend requests and checks
 * the reply code and message, the document, the windows or the clipboard. Alarms start and end
 * only when a test calls OnTick, so the order of clock moves and ticks decides what the signal
 * spies record. TearDown releases the backend before the program whose core it was built on.
 */
#include "app/core/coreservicebackend.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "alarm/alarmengine.h"
#include "app/core/programcore.h"
#include "app/frame/mainframe.h"
#include "app/program/alarmapp.h"
#include "app/tools/stopwatchdlg.h"
#include "app/tray/systemtray.h"
#include "clock/clockstatic.h"
#include "model/codepage.h"
#include "model/documentfile.h"
#include "model/manualclock.h"
#include "testprogramhome.h"

namespace {

// A Wednesday morning.
const DateTime kStart(2024, 5, 15, 10, 0, 0);

// What the D-Bus service asks, carried out by the program started as a user
// starts it, in folders of the test's own, with a clock the test moves.
class CoreServiceBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_home.Prepare());
    }

    void TearDown() override {
        m_backend.reset();
        m_app.reset();
    }

    // Starts the program as a user would, opening `document` when one is given; if InitInstance
    // refuses, m_backend stays empty and the caller's assert stops the test.
    bool Start(const QString& document = QString()) {
        m_app = std::make_unique<CAlarmApp>(m_home.Options(document, &m_clock));
        if (!m_app->InitInstance()) {
            return false;
        }
        // A panel holds the icon: the window can hide in the tray.
        m_app->Core()->Tray().OnHostAvailability(true);
        // The backend is made only after a successful start, over the core the program just built.
        m_backend = std::make_unique<CoreServiceBackend>(*m_app->Core());
        return true;
    }

    // Adds `alarms` in the given order, resizes the quick-paste list to `quickStrings` entries
    // (new slots hold "more"), saves to the test folder and returns the path.
    QString WriteDocument(const char* name, const std::vector<CAlarmLine>& alarms,
                          size_t quickStrings = 3) {
        CAlarmDoc doc(m_clock);
        for (const CAlarmLine& alarm : alarms) {
            doc.AddAlarm(alarm);
        }
        doc.m_QuickStrings.resize(quickStrings, "more");
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(DocumentFile::Save(path.toStdString(), *CodePage::Get(1251), doc).ok);
        return path;
    }

    // A plain reminder at `at` with the given text; every other field is what the CAlarmLine
    // constructor sets.
    static CAlarmLine Reminder(const std::string& text, const DateTime& at) {
        CAlarmLine alarm(at, 30);
        alarm.m_strText = text;
        return alarm;
    }

    CMainFrame& Frame() { return *m_app->Frame(); }
    ProgramCore& Core() { return *m_app->Core(); }
    CAlarmDoc& Document() { return m_app->Document(); }

    // The message boxes open now (the start may have opened some).
    static QList<QWidget*> OpenBoxes() {
        QList<QWidget*> boxes;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Only visible boxes count, so the same widget list comes back from two calls when
            // nothing new was shown.
            if (qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible()) {
                boxes << widget;
            }
        }
        return boxes;
    }

    // Declared before m_home, so it is built first and can hand its path to m_home, and it is
    // destroyed last.
    QTemporaryDir m_dir;
    TestProgramHome m_home{m_dir.path()};
    ManualClock m_clock{kStart};
    std::unique_ptr<CAlarmApp> m_app;
    std::unique_ptr<CoreServiceBackend> m_backend;
};

TEST_F(CoreServiceBackendTest, AddedRemindersShowAtOnceAndChangeTheDocument) {
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Frame().windowTitle().startsWith('*'));
    QString resolved;
    // kStart is Wednesday 15 May 2024 10:00, so "tomorrow 9:00" resolves to 16 May 09:00; the note
    // is appended to the text left after the time, giving "dentist room 4".
    ServiceReply reply = m_backend->AddReminder("tomorrow 9:00 dentist", "room 4", &resolved);
    ASSERT_TRUE(reply.Ok()) << reply.message.toStdString();
    EXPECT_EQ(resolved, "2024-05-16T09:00:00");
    ASSERT_EQ(Document().GetAlarmCount(), 1u);
    EXPECT_EQ(Document().AlarmAt(0)->m_strText, "dentist room 4");
    EXPECT_EQ(Document().AlarmAt(0)->m_dtTime, DateTime(2024, 5, 16, 9, 0, 0));
    EXPECT_TRUE(Document().IsModified());
    // Changed like any other change: the title says so before the next tick.
    EXPECT_TRUE(Frame().windowTitle().startsWith('*')) << Frame().windowTitle().toStdString();

    // The language of the interface does not matter to the expression.
    reply = m_backend->AddReminder("каждый день в 7:00", "зарядка", &resolved);
    ASSERT_TRUE(reply.Ok()) << reply.message.toStdString();
    // A daily expression that names no days resolves to all seven weekdays.
    EXPECT_EQ(resolved, "daily 07:00:00 Mon,Tue,Wed,Thu,Fri,Sat,Sun");

    resolved = "untouched";
    // An impossible date fails with BadExpression and leaves the out-parameter and the document
    // unchanged.
    reply = m_backend->AddReminder("31 february 10:00", "party", &resolved);
    EXPECT_EQ(reply.error, ServiceReply::Error::BadExpression);
    EXPECT_TRUE(reply.message.startsWith("Cannot read \"31 february 10:00\": "))
        << reply.message.toStdString();
    EXPECT_EQ(resolved, "untouched");
    EXPECT_EQ(Document().GetAlarmCount(), 2u);

    // A text longer than any reminder keeps is out of range, and adds nothing.
    reply = m_backend->AddReminder("in 5 min", QString(50000, 'x'), &resolved);
    EXPECT_EQ(reply.error, ServiceReply::Error::OutOfRange);
    EXPECT_LT(reply.message.size(), 300) << "the text itself is not repeated";
    EXPECT_EQ(Document().GetAlarmCount(), 2u);
}

TEST_F(CoreServiceBackendTest, ListsEveryReminderOfTheDocumentInListOrder) {
    // Four kinds in one file: a one-off, an inactive weekday daily, a timer and a fired one-off;
    // the list must keep this file order.
    CAlarmLine daily = Reminder("Wake up", DateTime(2024, 5, 15, 7, 30, 0));
    daily.m_bDaily = 1;
    daily.m_nWeekDays = 0x3E;  // Monday to Friday
    daily.m_nState = CAlarmLine::Inactive;
    CAlarmLine timer = Reminder("Чай", DateTime(2024, 5, 15, 10, 25, 0));
    timer.m_bTimer = 1;
    timer.m_nTimerMinutes = 25;
    CAlarmLine fired = Reminder("Done", DateTime(2024, 5, 14, 8, 0, 0));
    fired.m_nState = CAlarmLine::Fired;
    ASSERT_TRUE(Start(WriteDocument(
        "list.alr", {Reminder("Dentist", DateTime(2024, 5, 16, 9, 0, 0)), daily, timer, fired})));
    // Each entry is the resolved expression, the text and whether the reminder is switched on; the
    // timer's 25 minutes appear as 25 × 60 = 1500 seconds, and only the inactive daily is off.
    const QList<ScriptReminder> expected = {
        {"2024-05-16T09:00:00", "Dentist", true},
        {"daily 07:30:00 Mon,Tue,Wed,Thu,Fri", "Wake up", false},
        {"timer 1500", "Чай", true},
        // Fired, but still switched on: the list's check box is ticked.
        {"2024-05-14T08:00:00", "Done", true},
    };
    EXPECT_EQ(m_backend->ListReminders(), expected);
    // Listing only reads the document, so it stays unmodified.
    EXPECT_FALSE(Document().IsModified());
}

TEST_F(CoreServiceBackendTest, TurnOffEndsTheShowingAlarmAndTheServiceHearsOfBoth) {
    ASSERT_TRUE(Start(WriteDocument("due.alr", {Reminder("Stretch", kStart)})));
    QSignalSpy started(m_backend.get(), &ServiceBackend::alarmStarted);
    QSignalSpy ended(m_backend.get(), &ServiceBackend::alarmEnded);

    // The reminder is due at kStart, but nothing shows before the first tick, so TurnOff refuses
    // and changes nothing.
    ServiceReply reply = m_backend->TurnOff();
    EXPECT_EQ(reply.error, ServiceReply::Error::NoAlarm);
    EXPECT_EQ(reply.message, "No alarm is showing");
    EXPECT_FALSE(Document().IsModified());

    // The first tick at kStart starts the alarm and emits alarmStarted with its text.
    Core().OnTick();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0][0].toString(), "Stretch");
    // The clock moves one second so this is a new tick while the same alarm is still showing.
    m_clock.Set(DateTime(2024, 5, 15, 10, 0, 1));
    Core().OnTick();
    EXPECT_EQ(started.size(), 1) << "told once while it shows";

    // TurnOff stops the alarm at once and marks the reminder Fired, but alarmEnded comes only with
    // the next tick, and a further tick does not emit it again.
    reply = m_backend->TurnOff();
    ASSERT_TRUE(reply.Ok()) << reply.message.toStdString();
    EXPECT_FALSE(Core().Engine().IsAlarmShowing());
    EXPECT_EQ(Document().AlarmAt(0)->m_nState, CAlarmLine::Fired);
    EXPECT_TRUE(Document().IsModified());
    EXPECT_EQ(ended.size(), 0) << "the alarm ends with the next tick";
    m_clock.Set(DateTime(2024, 5, 15, 10, 0, 2));
    Core().OnTick();
    EXPECT_EQ(ended.size(), 1);
    Core().OnTick();
    EXPECT_EQ(ended.size(), 1);
    EXPECT_EQ(m_backend->TurnOff().error, ServiceReply::Error::NoAlarm);
}

TEST_F(CoreServiceBackendTest, PostponeMovesTheShowingReminderWhichComesBackThen) {
    ASSERT_TRUE(Start(WriteDocument("tea.alr", {Reminder("Tea", kStart)})));
    QSignalSpy started(m_backend.get(), &ServiceBackend::alarmStarted);
    QSignalSpy ended(m_backend.get(), &ServiceBackend::alarmEnded);
    // With nothing showing, Postpone is refused the same way TurnOff is.
    EXPECT_EQ(m_backend->Postpone(5).error, ServiceReply::Error::NoAlarm);

    Core().OnTick();
    // Five minutes from kStart moves the reminder to 10:05 and arms it again; the next tick ends
    // the showing alarm, and the tick at 10:05 starts it a second time.
    ASSERT_TRUE(m_backend->Postpone(5).Ok());
    EXPECT_EQ(Document().AlarmAt(0)->m_dtTime, DateTime(2024, 5, 15, 10, 5, 0));
    EXPECT_EQ(Document().AlarmAt(0)->m_nState, CAlarmLine::Armed);
    EXPECT_TRUE(Document().IsModified());
    m_clock.Set(DateTime(2024, 5, 15, 10, 0, 1));
    Core().OnTick();
    EXPECT_EQ(ended.size(), 1);

    m_clock.Set(DateTime(2024, 5, 15, 10, 5, 0));
    Core().OnTick();
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[1][0].toString(), "Tea");
}

TEST_F(CoreServiceBackendTest, WindowCommandsActAsTheirMenusAndKeysDo) {
    ASSERT_TRUE(Start());
    ASSERT_NE(Core().ClockWindow(), nullptr);
    ASSERT_TRUE(Core().ClockWindow()->isVisible());
    // ToggleClock hides the clock window and stores that in the settings; a second call shows it
    // again.
    ASSERT_TRUE(m_backend->ToggleClock().Ok());
    EXPECT_FALSE(Core().ClockWindow()->isVisible());
    EXPECT_FALSE(m_app->Settings().isClockVisible);
    ASSERT_TRUE(m_backend->ToggleClock().Ok());
    EXPECT_TRUE(Core().ClockWindow()->isVisible());

    ASSERT_TRUE(Frame().isVisible());
    // The frame can hide here only because Start reported a tray host as available.
    ASSERT_TRUE(m_backend->ToggleWindow().Ok());
    EXPECT_FALSE(Frame().isVisible());
    ASSERT_TRUE(m_backend->ToggleWindow().Ok());
    EXPECT_TRUE(Frame().isVisible());

    ASSERT_TRUE(m_backend->OpenStopwatch().Ok());
    QWidget* stopwatch = Frame().StopwatchDialog();
    ASSERT_NE(stopwatch, nullptr);
    EXPECT_TRUE(stopwatch->isVisible());
    // A second OpenStopwatch reuses the open dialog instead of making another.
    ASSERT_TRUE(m_backend->OpenStopwatch().Ok());
    EXPECT_EQ(Frame().StopwatchDialog(), stopwatch) << "one stopwatch at a time";
    // None of these window commands marks the document changed.
    EXPECT_FALSE(Document().IsModified());
}

TEST_F(CoreServiceBackendTest, PasteQuickPutsTheStringOnTheClipboardOrSaysThereIsNone) {
    ASSERT_TRUE(Start(WriteDocument("two.alr", {}, 2)));
    // Indices are one-based: 2 is the second string, and its %d.%m.%Y are filled from the clock's
    // date, 15 May 2024.
    Document().m_QuickStrings = {"first", "Today is %d.%m.%Y"};
    ASSERT_TRUE(m_backend->PasteQuick(2).Ok());
    EXPECT_EQ(QApplication::clipboard()->text(), "Today is 15.05.2024");
    ASSERT_TRUE(m_backend->PasteQuick(1).Ok());
    EXPECT_EQ(QApplication::clipboard()->text(), "first");

    const QList<QWidget*> boxes = OpenBoxes();
    // There is no string 3: the reply says so, and the clipboard keeps the last string pasted.
    const ServiceReply reply = m_backend->PasteQuick(3);
    EXPECT_EQ(reply.error, ServiceReply::Error::NoQuickString);
    EXPECT_EQ(reply.message, "The document has no quick-paste string 3");
    EXPECT_EQ(QApplication::clipboard()->text(), "first");
    // The caller hears why; no box waits for a user who pressed no key here.
    EXPECT_EQ(OpenBoxes(), boxes);
}

TEST_F(CoreServiceBackendTest, ChangeWallpaperTakesTheNextPictureOrSaysWhyNot) {
    // A one-picture folder in a known colour, so the written wallpaper can be checked by its
    // centre pixel.
    const QString pictures = m_dir.filePath("pictures");
    ASSERT_TRUE(QDir().mkpath(pictures));
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(0x20, 0x80, 0xE0));
    ASSERT_TRUE(picture.save(pictures + "/lake.png"));
    ASSERT_TRUE(Start());

    // Off, as a new user has it.
    ServiceReply reply = m_backend->ChangeWallpaper();
    EXPECT_EQ(reply.error, ServiceReply::Error::NoWallpaper);
    EXPECT_FALSE(reply.message.isEmpty());

    m_app->Settings().WallpaperEnabled = true;
    m_app->Settings().WallpaperFolders = (pictures + "/*").toStdString();
    const QString written = QDir::current().filePath("ZorvaneCurWP.bmp");
    QFile::remove(written);
    reply = m_backend->ChangeWallpaper();
    ASSERT_TRUE(reply.Ok()) << reply.message.toStdString();
    const QImage wallpaper(written);
    ASSERT_FALSE(wallpaper.isNull()) << written.toStdString();
    EXPECT_EQ(wallpaper.pixelColor(wallpaper.width() / 2, wallpaper.height() / 2),
              QColor(0x20, 0x80, 0xE0));
}

TEST_F(CoreServiceBackendTest, AProgramOnItsWayOutTakesNoMoreRequests) {
    ASSERT_TRUE(Start(WriteDocument("due.alr", {Reminder("Stretch", kStart)})));
    // One tick makes the reminder show, so TurnOff and Postpone would have something to act on if
    // the program were not closing.
    Core().OnTick();
    m_app->ShutDown();
    QString resolved;
    const ServiceReply replies[] = {
        m_backend->AddReminder("in 5 min", "tea", &resolved),
        m_backend->TurnOff(),
        m_backend->Postpone(5),
        m_backend->ToggleClock(),
        m_backend->ToggleWindow(),
        m_backend->ChangeWallpaper(),
        m_backend->PasteQuick(1),
        m_backend->OpenStopwatch(),
    };
    // Every request gets NotReady after ShutDown; the checks after the loop show that none reached
    // the document or the frame.
    for (const ServiceReply& reply : replies) {
        EXPECT_EQ(reply.error, ServiceReply::Error::NotReady);
        EXPECT_EQ(reply.message, "Zorvane is closing");
    }
    EXPECT_EQ(Document().GetAlarmCount(), 1u);
    EXPECT_EQ(Document().AlarmAt(0)->m_nState, CAlarmLine::Armed);
    EXPECT_EQ(Frame().StopwatchDialog(), nullptr);
}

}  // namespace
