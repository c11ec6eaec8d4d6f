// The whole program and missed reminders: the "Missed reminders" window at
// start, and after a wake-up that a logind stand-in on a private system bus
// announces while the test's clock jumps across the windows; the General
// page's note about waking the computer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusMessage>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

#include "app/commandids.h"
#include "app/config/setcommondlgbar.h"
#include "app/config/settingsdlg.h"
#include "app/core/documentsession.h"
#include "app/core/missedreminderwatch.h"
#include "app/core/programcore.h"
#include "app/frame/mainframe.h"
#include "app/lastseenstore.h"
#include "app/program/alarmapp.h"
#include "model/codepage.h"
#include "model/documentfile.h"
#include "model/manualclock.h"
#include "privatebus.h"
#include "testprocesses.h"
#include "testprogramhome.h"

namespace {

DateTime At(int h, int m, int s = 0) {
    return DateTime(2024, 5, 15, h, m, s);
}

class MissedRemindersFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_home.Prepare());
    }

    void TearDown() override {
        m_app.reset();
        StopProcess(&m_standin);
        m_bus.Stop();
    }

    QString WriteDocument(const std::vector<std::pair<std::string, DateTime>>& reminders) {
        CAlarmDoc doc(m_clock);
        for (const auto& [text, at] : reminders) {
            CAlarmLine alarm(at, 30);
            alarm.m_strText = text;
            doc.AddAlarm(alarm);
        }
        const QString path = m_dir.filePath("reminders.alr");
        EXPECT_TRUE(DocumentFile::Save(path.toStdString(), *CodePage::Get(1251), doc).ok);
        return path;
    }

    // The moment stored for the document, as its file beside the settings
    // holds it.
    static QString StoredFor(const QString& path) {
        QFile file(LastSeenStore(LastSeenStore::DefaultFolder()).FileOf(path));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed()
                                              : QString();
    }

    bool Start(const QString& document) {
        m_app = std::make_unique<CAlarmApp>(m_home.Options(document, &m_clock));
        return m_app->InitInstance();
    }
    CMainFrame& Frame() { return *m_app->Frame(); }
    ProgramCore& Core() { return *m_app->Core(); }
    CommandTable& Commands() { return m_app->Core()->Commands(); }

    QStringList Listed() {
        QStringList rows;
        CMissedRemindersDlg* dialog = Core().Missed().Dialog();
        if (dialog == nullptr || !dialog->isVisible()) {
            return rows;
        }
        auto* list = dialog->findChild<QTreeWidget*>("missedList");
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            rows << list->topLevelItem(i)->text(0) + " " + list->topLevelItem(i)->text(1);
        }
        return rows;
    }

    // A private bus given to the program as its system bus, with logind's
    // stand-in on it.
    void StartLogind() {
        ASSERT_TRUE(m_bus.Start(m_dir.path()));
        m_systemBus =
            std::make_unique<ScopedEnv>("DBUS_SYSTEM_BUS_ADDRESS", m_bus.Address().toUtf8());
        ASSERT_TRUE(StartStandIn(&m_standin, ZRV_LOGIND_STANDIN, m_bus.Address()));
    }
    void PrepareForSleep(bool start) {
        const QDBusMessage reply =
            m_bus.Call("org.freedesktop.login1", "/org/freedesktop/login1",
                       "org.zorvane.Test.Login1", "EmitPrepareForSleep", {start});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    QTemporaryDir m_dir;
    TestProgramHome m_home{m_dir.path()};
    ManualClock m_clock{At(10, 0)};
    PrivateBus m_bus;
    QProcess m_standin;
    std::unique_ptr<ScopedEnv> m_systemBus;
    std::unique_ptr<CAlarmApp> m_app;
};

TEST_F(MissedRemindersFrameTest, WhatPassedWhileTheProgramWasOffIsListedAtStart) {
    const QString path = WriteDocument({{"Pills", At(9, 0)}, {"Lunch", At(12, 0)}});
    {
        QSettings settings("Zorvane", "Zorvane");
        // Last seen at 08:00 local time, 06:00 UTC, as an earlier version
        // kept it in the settings.
        settings.setValue(
            QString::fromLatin1(LastSeenStore::kSection) + "/" + LastSeenStore::KeyOf(path),
            "2024-05-15T06:00:00Z");
    }
    ASSERT_TRUE(Start(path));
    EXPECT_EQ(Listed(), QStringList{"5/15/2024 9:00 AM Pills"});
    EXPECT_EQ(Core().Missed().Dialog()->windowTitle(), "Missed reminders");
    EXPECT_EQ(StoredFor(path), "2024-05-15T08:00:00Z");
    // Ticks go on while it is up, and add nothing.
    m_clock.Set(At(10, 0, 1));
    Core().OnTick();
    EXPECT_EQ(Listed(), QStringList{"5/15/2024 9:00 AM Pills"});
    // The exit stores the moment.
    m_clock.Set(At(10, 0, 9));
    m_app->ShutDown();
    EXPECT_EQ(StoredFor(path), "2024-05-15T08:00:09Z");
}

TEST_F(MissedRemindersFrameTest, AReminderThatPassedInSleepIsListedAfterTheWakeUpOnce) {
    StartLogind();
    const QString path = WriteDocument({{"Pills", At(12, 0)}, {"Tea", At(16, 0)}});
    ASSERT_TRUE(Start(path));
    EXPECT_EQ(Listed(), QStringList{});
    m_clock.Set(At(10, 0, 1));
    Core().OnTick();

    PrepareForSleep(true);
    ASSERT_TRUE(RunUntil([&] { return StoredFor(path) == "2024-05-15T08:00:01Z"; }))
        << StoredFor(path).toStdString();
    // Asleep until 13:00, when logind says the machine woke.
    m_clock.Set(At(13, 0));
    PrepareForSleep(false);
    ASSERT_TRUE(RunUntil([&] { return !Listed().isEmpty(); }));
    EXPECT_EQ(Listed(), QStringList{"5/15/2024 12:00 PM Pills"});
    m_clock.Set(At(13, 0, 1));
    Core().OnTick();
    EXPECT_EQ(Listed(), QStringList{"5/15/2024 12:00 PM Pills"});
}

TEST_F(MissedRemindersFrameTest, TheGeneralPageSaysWhenTheComputerCannotBeWoken) {
    ASSERT_TRUE(Start(WriteDocument({{"Pills", At(12, 0)}})));
    Commands().Run(kCmdConfiguration);
    CSettingsDlg* dialog = Frame().SettingsDialog();
    ASSERT_NE(dialog, nullptr);
    auto* note = dialog->GeneralPage()->findChild<QLabel*>("wakeRefusedLabel");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "This system does not let Zorvane wake the computer");
    // As this process may or may not wake the machine.
    EXPECT_EQ(dialog->GeneralPage()->IsWakeRefusedShown(), Core().Missed().WakeRefused());
    // A refusal found while the dialog is open reaches it.
    emit Core().Missed().wakeRefused();
    EXPECT_TRUE(dialog->GeneralPage()->IsWakeRefusedShown());
    EXPECT_FALSE(note->isHidden());
}

}  // namespace

namespace {

// The window of what was missed comes up clear of the on-screen clock, title
// bar included, where both would be at the top of the screen.
TEST_F(MissedRemindersFrameTest, TheMissedRemindersWindowIsClearOfTheClock) {
    const QString path = WriteDocument({{"Pills", At(9, 0)}});
    {
        QSettings settings("Zorvane", "Zorvane");
        settings.setValue(
            QString::fromLatin1(LastSeenStore::kSection) + "/" + LastSeenStore::KeyOf(path),
            "2024-05-15T06:00:00Z");
        settings.setValue("ClockSettings/isClockVisible", 1);
        settings.setValue("ClockSettings/ClockPositionX", 0);
        settings.setValue("ClockSettings/ClockPositionY", 0);
        settings.setValue("AppSettings/MainFrameVisible", 1);
    }
    ASSERT_TRUE(Start(path));
    CMissedRemindersDlg* dialog = Core().Missed().Dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    ASSERT_TRUE(Frame().isVisible());
    const QRect clock = Core().ClockArea();
    ASSERT_FALSE(clock.isEmpty());
    const int titleBar = dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    EXPECT_FALSE(dialog->geometry().adjusted(0, -titleBar, 0, 0).intersects(clock))
        << dialog->geometry().y() << " against the clock's " << clock.bottom();
}

}  // namespace
