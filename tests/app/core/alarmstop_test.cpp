// Every way of stopping a showing alarm follows one rule: the reminder's new
// state (turned off, or moved on) is a change of the document, as an edit is.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "alarm/alarmengine.h"
#include "alarm/dialogs/postponedlg.h"
#include "alarm/dialogs/turnoffcontroller.h"
#include "app/commandids.h"
#include "app/core/alarmnotificationrelay.h"
#include "app/core/coreservicebackend.h"
#include "app/core/desktopkeys.h"
#include "app/core/notifierlist.h"
#include "app/core/programcore.h"
#include "app/frame/mainframe.h"
#include "app/program/alarmapp.h"
#include "model/codepage.h"
#include "model/documentfile.h"
#include "model/manualclock.h"
#include "platform/hotkeys/globalhotkeys.h"
#include "testprogramhome.h"

namespace {

// The manual clock starts at this second and the one reminder is set for the same second, so the
// first tick in StartWithAlarm finds it due.
const DateTime kStart(2024, 5, 15, 10, 0, 0);

class AlarmStopTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The program's home must be ready before the setting below is written and before any
        // program starts.
        ASSERT_TRUE(m_home.Prepare());
        // The alarm goes to the desktop's notifications too, with its buttons.
        QSettings("Zorvane", "Zorvane").setValue("AppSettings/DesktopNotification", 1);
    }

    // Closes the program while the folder and the clock it was given still exist.
    void TearDown() override { m_app.reset(); }

    // The program with one reminder showing since this second.
    void StartWithAlarm() {
        // Each way closes the program from the way before, so every run starts from a freshly
        // saved file and an unmodified document.
        m_app.reset();
        CAlarmDoc doc(m_clock);
        CAlarmLine alarm(kStart, 30);
        alarm.m_strText = "Stretch";
        doc.AddAlarm(alarm);
        const QString path = m_dir.filePath("stop.alr");
        ASSERT_TRUE(DocumentFile::Save(path.toStdString(), *CodePage::Get(1251), doc).ok);
        m_app = std::make_unique<CAlarmApp>(m_home.Options(path, &m_clock));
        ASSERT_TRUE(m_app->InitInstance());
        // Without this tick the engine would not yet have noticed the due reminder, and nothing
        // would be showing.
        Core().OnTick();
        ASSERT_TRUE(Core().Engine().IsAlarmShowing());
        // The document starts clean, so a modified flag after the stop can only come from the stop
        // itself.
        ASSERT_FALSE(m_app->Document().IsModified());
    }

    ProgramCore& Core() { return *m_app->Core(); }

    // The turn-off dialog the command opened, answered with "turn off".
    void AcceptDialog() {
        // Dialog() is null unless the turn-off command or key opened it, so a way that failed to
        // open it stops here.
        CPostPoneDlg* dialog = Core().TurnOff().Dialog();
        ASSERT_NE(dialog, nullptr);
        dialog->accept();
    }

    QTemporaryDir m_dir;
    TestProgramHome m_home{m_dir.path()};
    ManualClock m_clock{kStart};
    std::unique_ptr<CAlarmApp> m_app;
};

// The ways differ only in where the stop comes from; the four checks after each are the same for
// all of them.
TEST_F(AlarmStopTest, EveryWayOfTurningAnAlarmOffIsAChangeOfTheDocument) {
    struct Way {
        const char* name;
        std::function<void(AlarmStopTest&)> stop;
    };
    const Way ways[] = {
        {"the tray's or the menu's command and its dialog",
         [](AlarmStopTest& t) {
             t.Core().Commands().Run(kCmdAlarmTurnOff);
             t.AcceptDialog();
         }},
        {"the global key and its dialog",
         [](AlarmStopTest& t) {
             t.Core().Keys().OnKey(GlobalHotkeys::kTurnOff);
             t.AcceptDialog();
         }},
        {"the popup's close box",
         [](AlarmStopTest& t) { emit t.Core().Notifiers().dismissRequested(); }},
        {"the desktop notification's button",
         [](AlarmStopTest& t) {
             t.Core().NotificationRelay().OnAction(
                 QString::fromLatin1(AlarmNotificationRelay::kTurnOff));
         }},
        {"the D-Bus service",
         [](AlarmStopTest& t) {
             // The service backend is built on the running core for this one call, as a bus
             // request would reach it.
             CoreServiceBackend backend(t.Core());
             EXPECT_TRUE(backend.TurnOff().Ok());
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        StartWithAlarm();
        way.stop(*this);
        // The reminder must leave the screen, be marked as fired, mark the document as modified
        // and show that mark as a leading '*' in the frame's title.
        EXPECT_FALSE(Core().Engine().IsAlarmShowing());
        EXPECT_EQ(m_app->Document().GetAlarm(0)->m_nState, CAlarmLine::Fired);
        EXPECT_TRUE(m_app->Document().IsModified());
        EXPECT_TRUE(m_app->Frame()->windowTitle().startsWith('*'))
            << m_app->Frame()->windowTitle().toStdString();
    }
}

}  // namespace
