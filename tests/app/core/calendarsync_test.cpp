// The running program keeps its document in sync with the calendar account
// of its settings: against a real Radicale on 127.0.0.1, with another
// computer (the sync engine on a document of its own) on the same calendar.
// Without an account nothing of the sync exists.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

#include "alarm/alarmengine.h"
#include "app/commandids.h"
#include "app/config/setaccountdlgbar.h"
#include "app/config/settingsdlg.h"
#include "app/core/calendarsynclink.h"
#include "app/core/coreservicebackend.h"
#include "app/core/desktopalarmhost.h"
#include "app/core/missedreminderwatch.h"
#include "app/core/programcore.h"
#include "app/frame/mainframe.h"
#include "app/program/alarmapp.h"
#include "app/syncui/conflictdlg.h"
#include "app/tray/systemtray.h"
#include "caldavserver.h"
#include "model/codepage.h"
#include "model/documentfile.h"
#include "model/manualclock.h"
#include "platform/passwordstore.h"
#include "sync/syncstatestore.h"
#include "syncmachine.h"
#include "testprogramhome.h"

namespace {

using State = DocumentSync::State;

const DateTime kStart(2026, 12, 14, 10, 0, 0);

class CalendarSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_home.Prepare());
    }

    void TearDown() override { m_app.reset(); }

    // The setup installs Radicale: one that cannot start is a fault.
    void StartServer() {
        QString why;
        m_server = CalDavServer::Start(CalDavServer::Kind::Radicale, &why);
        ASSERT_TRUE(m_server) << "Radicale could not be started: " << why.toStdString();
    }

    // The program on `texts` with the account, signed in once its password
    // is given, and `other`, another computer on the same calendar, synced.
    void StartSignedIn(const std::vector<std::string>& texts, SyncMachine& other) {
        StartServer();
        ASSERT_TRUE(m_server);
        ASSERT_TRUE(Start(texts, true));
        ASSERT_TRUE(Settled(State::SignInFailed));
        GivePassword();
        ASSERT_TRUE(Settled());
        ASSERT_TRUE(other.Sync(Account()).ok());
    }

    // The program on a document holding `texts`, each a reminder at 11:00
    // on the start's day.
    bool Start(const std::vector<std::string>& texts, bool withAccount) {
        CAlarmDoc doc(m_clock);
        for (const std::string& text : texts) {
            CAlarmLine alarm(DateTime(2026, 12, 14, 11, 0, 0), 60);
            alarm.m_strText = text;
            doc.AddAlarm(alarm);
        }
        if (!DocumentFile::Save(Path().toStdString(), *CodePage::Get(1251), doc).ok) {
            return false;
        }
        if (withAccount) {
            QSettings settings("Zorvane", "Zorvane");
            settings.setValue("CalendarAccount/Address", m_server->Url());
            settings.setValue("CalendarAccount/User", CalDavServer::kUser);
        }
        m_app = std::make_unique<CAlarmApp>(m_home.Options(Path(), &m_clock));
        if (!m_app->InitInstance()) {
            return false;
        }
        Core().Sync().SetIntervals(0, 3600 * 1000);
        Core().Sync().SetTimeout(5000);
        return true;
    }

    // The password as the user gives it once: in the password store, and
    // the account applied again.
    void GivePassword() {
        bool written = false;
        Core().Passwords().Write(m_app->Settings().SyncAccount.PasswordKey(),
                                 QString::fromUtf8(CalDavServer::kPassword),
                                 [&](PasswordStore::Place, const QString&) { written = true; });
        ASSERT_TRUE(RunUntil([&] { return written; }));
        Core().ApplySettings(false);
    }

    QString Path() const { return m_dir.filePath("week.alr"); }
    ProgramCore& Core() { return *m_app->Core(); }
    CAlarmDoc& Doc() { return m_app->Document(); }
    DocumentSync* Controller() { return Core().Sync().Controller(); }

    // Waits for the sync under way (or about to start) to end.
    bool Settled(State wanted = State::Idle) {
        return RunUntil([&] {
            DocumentSync* c = Controller();
            return c != nullptr && c->status().state == wanted;
        });
    }
    // Until a sync has started and ended.
    bool SyncedAgain() {
        bool started = false;
        return RunUntil([&] {
            DocumentSync* c = Controller();
            started = started || (c != nullptr && c->status().state == State::Syncing);
            return started && c->status().state != State::Syncing;
        });
    }

    int Find(const std::string& text) {
        for (size_t i = 0; i < Doc().GetAlarmCount(); ++i) {
            if (Doc().AlarmAt(i)->m_strText == text) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The only reminder, Stretch, due at `due`, was put off to `until`: the
    // other computer rings at the new moment too, and it went out as a
    // snooze (the state keeps the occurrence it moved).
    void ExpectSnoozedOnBoth(SyncMachine& other, const DateTime& due, const DateTime& until) {
        ASSERT_TRUE(other.Sync(Account()).ok());
        EXPECT_TRUE(other.Reminder("Stretch")->m_dtTime.SameAs(until))
            << other.Reminder("Stretch")->m_dtTime.ToIso();
        SyncState state;
        ASSERT_TRUE(SyncStateStore().Load(Path(), state, nullptr));
        ASSERT_EQ(state.items.size(), 1u);
        EXPECT_EQ(state.items[0].snoozedFrom, due.ToIso());
    }

    SyncEngine::Account Account() const {
        return {m_server->Url(), CalDavServer::kUser, QString::fromUtf8(CalDavServer::kPassword),
                QString::fromLatin1(kDefaultCalendarName)};
    }

    QTemporaryDir m_dir;
    TestProgramHome m_home{m_dir.path()};
    ManualClock m_clock{kStart};
    std::unique_ptr<CalDavServer> m_server;
    std::unique_ptr<CAlarmApp> m_app;
};

TEST_F(CalendarSyncTest, WithoutAnAccountNothingOfTheSyncRuns) {
    ASSERT_TRUE(Start({"Dentist"}, false));
    // No controller: no network manager, no timer, nothing that wakes, and
    // the sync module (with Qt Network and the keyring) not even loaded.
    EXPECT_EQ(Controller(), nullptr);
    EXPECT_FALSE(Core().Sync().ModuleLoaded());
    EXPECT_FALSE(Core().Commands().IsEnabled(kCmdSyncNow));
    Core().Commands().Run(kCmdSyncNow);
    // A script asking for a sync hears why there is none.
    CoreServiceBackend scripts(Core());
    const ServiceReply reply = scripts.SyncNow();
    EXPECT_EQ(reply.error, ServiceReply::Error::NoAccount);
    EXPECT_FALSE(reply.message.isEmpty());
    Doc().AlarmAt(0)->m_strText = "Dentist at 9";
    Doc().SetModifiedFlag();
    Core().ApplySettings(false);
    EXPECT_EQ(Controller(), nullptr);
    EXPECT_FALSE(Core().Sync().ModuleLoaded());
    EXPECT_EQ(Core().Host().GetSyncStatus(), SyncStatus{});
}

TEST_F(CalendarSyncTest, ChangesOnEitherComputerReachTheOther) {
    ASSERT_NO_FATAL_FAILURE(StartServer());
    ASSERT_TRUE(Start({"Dentist", "Pay rent"}, true));
    EXPECT_TRUE(Core().Commands().IsEnabled(kCmdSyncNow));
    // No password kept yet: the server refuses, the tray says so.
    ASSERT_TRUE(Settled(State::SignInFailed));
    EXPECT_TRUE(Core().Sync().ModuleLoaded());
    EXPECT_TRUE(Core().Host().GetSyncStatus().signInFailed);
    GivePassword();
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(Core().Host().GetSyncStatus().lastSuccess.has_value());
    EXPECT_EQ(Core().Host().GetSyncStatus().changesWaiting, 0);

    SyncMachine other(kStart);
    ASSERT_TRUE(other.Sync(Account()).ok());
    EXPECT_EQ(other.Texts(), (std::vector<std::string>{"Dentist", "Pay rent"}));

    // An edit here goes out on its own, after the change interval (the
    // period, an hour, never comes in this test).
    Doc().AlarmAt(Find("Dentist"))->m_strText = "Dentist, room 4";
    Doc().SetModifiedFlag();
    ASSERT_TRUE(SyncedAgain());
    EXPECT_EQ(Controller()->status().state, State::Idle);
    ASSERT_TRUE(other.Sync(Account()).ok());
    EXPECT_EQ(other.Texts(), (std::vector<std::string>{"Dentist, room 4", "Pay rent"}));

    // What the other computer adds comes with "Sync now", here asked for by
    // a script over the bus, and is written to the document's file.
    other.AddReminder("Call mother", DateTime(2026, 12, 14, 19, 0, 0));
    ASSERT_TRUE(other.Sync(Account()).ok());
    CoreServiceBackend scripts(Core());
    ASSERT_TRUE(scripts.SyncNow().Ok());
    ASSERT_TRUE(RunUntil([&] { return Find("Call mother") >= 0; }));
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(RunUntil([&] { return !Doc().IsModified(); }));
    CAlarmDoc onDisk(m_clock);
    ASSERT_TRUE(DocumentFile::Load(Path().toStdString(), *CodePage::Get(1251), onDisk).ok);
    EXPECT_EQ(onDisk.GetAlarmCount(), 3u);
}

TEST_F(CalendarSyncTest, AnAlarmTurnedOffOnTheOtherComputerStopsHere) {
    SyncMachine other(kStart);
    ASSERT_NO_FATAL_FAILURE(StartSignedIn({"Stretch"}, other));

    // Both ring at 11:00; the other computer's user turns it off.
    const DateTime due(2026, 12, 14, 11, 0, 0);
    m_clock.Set(due);
    other.clock().Set(due);
    Core().OnTick();
    ASSERT_TRUE(Core().Engine().IsAlarmShowing());
    other.clock().Set(DateTime(2026, 12, 14, 11, 0, 20));
    other.Reminder("Stretch")->m_nState = CAlarmLine::Fired;
    ASSERT_TRUE(other.Sync(Account()).ok());

    m_clock.Set(DateTime(2026, 12, 14, 11, 0, 30));
    Core().OnTick();
    // A wake-up asks the server at once, as the command does.
    Core().Commands().Run(kCmdSyncNow);
    ASSERT_TRUE(RunUntil([&] { return !Core().Engine().IsAlarmShowing(); }));
    EXPECT_EQ(Doc().AlarmAt(0)->m_nState, CAlarmLine::Fired);
    // Answered, not missed: past its window it is not listed as such.
    for (int s = 31; s < 120; ++s) {
        m_clock.Set(DateTime(2026, 12, 14, 11, 0, 0) + DateTimeSpan::FromSeconds(s));
        Core().OnTick();
    }
    EXPECT_EQ(Core().Missed().NotAnsweredCount(), 0);
    EXPECT_FALSE(Core().Engine().IsAlarmShowing());
}

TEST_F(CalendarSyncTest, AConflictIsAskedAboutAndTheChoiceReachesTheServer) {
    SyncMachine other(kStart);
    ASSERT_NO_FATAL_FAILURE(StartSignedIn({"Dentist", "Pay rent"}, other));

    const struct {
        const char* was;
        const char* button;
        const char* kept;
    } cases[] = {{"Dentist", "keepMineButton", "Dentist (mine)"},
                 {"Pay rent", "keepTheirsButton", "Pay rent (theirs)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const std::string was = c.was;
        const std::string uid = other.UidOf(was);
        // The same reminder changed on both computers; the other one first.
        other.Reminder(was)->m_strText = was + " (theirs)";
        ASSERT_TRUE(other.Sync(Account()).ok());
        Doc().AlarmAt(Find(was))->m_strText = was + " (mine)";
        Doc().SetModifiedFlag();
        CConflictDlg* dialog = nullptr;
        ASSERT_TRUE(RunUntil([&] {
            dialog = m_app->Frame()->findChild<CConflictDlg*>();
            return dialog != nullptr && dialog->isVisible();
        }));
        EXPECT_FALSE(dialog->isModal());
        EXPECT_EQ(dialog->findChild<QPlainTextEdit*>("mineText")->toPlainText().toStdString(),
                  was + " (mine)");
        EXPECT_EQ(dialog->findChild<QPlainTextEdit*>("theirsText")->toPlainText().toStdString(),
                  was + " (theirs)");
        ASSERT_TRUE(Settled());
        EXPECT_EQ(Doc().GetAlarmCount(), 3u);

        dialog->findChild<QPushButton*>(c.button)->click();
        ASSERT_EQ(Doc().GetAlarmCount(), 2u);
        EXPECT_GE(Find(c.kept), 0);
        ASSERT_TRUE(SyncedAgain());
        EXPECT_EQ(Controller()->status().state, State::Idle);
        ASSERT_TRUE(other.Sync(Account()).ok());
        ASSERT_NE(other.Find(c.kept), nullptr);
        EXPECT_EQ(other.Texts().size(), 2u);
        // One item, the server's own: not a new one in place of a deleted one.
        EXPECT_EQ(other.UidOf(c.kept), uid);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CalendarSyncTest, APostponementGoesOutAsASnoozeOfThatOccurrence) {
    SyncMachine other(kStart);
    ASSERT_NO_FATAL_FAILURE(StartSignedIn({"Stretch"}, other));

    const DateTime due(2026, 12, 14, 11, 0, 0);
    m_clock.Set(due);
    Core().OnTick();
    ASSERT_TRUE(Core().Engine().IsAlarmShowing());
    ASSERT_TRUE(Core().StopAlarms(Core().Engine().ShowingReminders(), false, 600));
    const DateTime until = Doc().AlarmAt(0)->m_dtTime;
    ASSERT_FALSE(until.SameAs(due));
    ASSERT_TRUE(SyncedAgain());
    EXPECT_EQ(Controller()->status().state, State::Idle);

    ExpectSnoozedOnBoth(other, due, until);
}

TEST_F(CalendarSyncTest, AReminderMissedHereButTurnedOffOnTheOtherComputerIsNoLongerListed) {
    SyncMachine other(kStart);
    ASSERT_NO_FATAL_FAILURE(StartSignedIn({"Stretch", "Tea"}, other));
    Doc().AlarmAt(Find("Tea"))->m_dtTime = DateTime(2026, 12, 14, 11, 10, 0);
    Doc().SetModifiedFlag();
    ASSERT_TRUE(SyncedAgain());
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(other.Sync(Account()).ok());

    // This computer sleeps through both; the other one rings Stretch at
    // 11:00 and its user turns it off.
    other.clock().Set(DateTime(2026, 12, 14, 11, 0, 20));
    other.Reminder("Stretch")->m_nState = CAlarmLine::Fired;
    ASSERT_TRUE(other.Sync(Account()).ok());
    m_clock.Set(DateTime(2026, 12, 14, 11, 30, 0));
    Core().OnTick();
    CMissedRemindersDlg* listed = Core().Missed().Dialog();
    ASSERT_NE(listed, nullptr);
    ASSERT_EQ(listed->Missed().size(), 2u);

    // What the other computer answered leaves the list; Tea, answered
    // nowhere, stays.
    Core().Commands().Run(kCmdSyncNow);
    ASSERT_TRUE(RunUntil([&] { return listed->Missed().size() == 1; }));
    EXPECT_EQ(listed->Missed()[0].text, "Tea");
    EXPECT_TRUE(listed->isVisible());
    // Turned off there, kept here: read after its window, the turn-off is
    // not taken for a deletion.
    ASSERT_EQ(Doc().GetAlarmCount(), 2u);
    ASSERT_GE(Find("Stretch"), 0);
    EXPECT_EQ(Doc().AlarmAt(Find("Stretch"))->m_nState, CAlarmLine::Fired);
}

TEST_F(CalendarSyncTest, AMissedReminderPutOffFromTheListGoesOutAsASnooze) {
    SyncMachine other(kStart);
    ASSERT_NO_FATAL_FAILURE(StartSignedIn({"Stretch"}, other));
    Core().Missed().SetPostponeAsker([](const std::vector<MissedReminder>&,
                                        std::function<void(int32_t)> chosen) { chosen(600); });

    // The clock jumps past the window (a sleep nobody announced): listed.
    const DateTime due(2026, 12, 14, 11, 0, 0);
    m_clock.Set(DateTime(2026, 12, 14, 11, 30, 0));
    Core().OnTick();
    CMissedRemindersDlg* listed = Core().Missed().Dialog();
    ASSERT_NE(listed, nullptr);
    auto* list = listed->findChild<QTreeWidget*>("missedList");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    list->itemWidget(list->topLevelItem(0), 2)->findChild<QPushButton*>("postponeButton")->click();
    const DateTime until = Doc().AlarmAt(0)->m_dtTime;
    EXPECT_EQ(until.ToIso(), "2026-12-14T11:40:00");
    // The jump itself may have started a sync; the move goes out after it.
    ASSERT_TRUE(SyncedAgain());
    ASSERT_TRUE(Settled());
    ExpectSnoozedOnBoth(other, due, until);
}

TEST_F(CalendarSyncTest, TheAccountPageListsCalendarsAndSyncsWithWhatWasTyped) {
    ASSERT_NO_FATAL_FAILURE(StartServer());
    ASSERT_TRUE(Start({"Dentist"}, false));
    // The calendar is there once a first sync made it.
    SyncMachine other(kStart);
    ASSERT_TRUE(other.Sync(Account()).ok());

    Core().Commands().Run(kCmdConfiguration);
    CSettingsDlg* dialog = m_app->Frame()->SettingsDialog();
    ASSERT_NE(dialog, nullptr);
    CSetAccountDlgBar* page = dialog->AccountPage();
    page->findChild<QLineEdit*>("addressEdit")->setText(m_server->Url());
    page->findChild<QLineEdit*>("userEdit")->setText(CalDavServer::kUser);

    // A wrong password: told in the user's words.
    page->findChild<QLineEdit*>("passwordEdit")->setText("wrong");
    page->findChild<QPushButton*>("listCalendarsButton")->click();
    ASSERT_TRUE(RunUntil([&] { return page->LastResult().contains("Sign-in failed"); }))
        << page->LastResult().toStdString();
    EXPECT_TRUE(page->findChild<QPushButton*>("syncNowButton")->isEnabled());

    page->findChild<QLineEdit*>("passwordEdit")
        ->setText(QString::fromUtf8(CalDavServer::kPassword));
    page->findChild<QPushButton*>("listCalendarsButton")->click();
    QComboBox* calendars = page->findChild<QComboBox*>("calendarCombo");
    ASSERT_TRUE(RunUntil([&] { return calendars->findText("Zorvane") >= 0; }));
    EXPECT_EQ(page->LastResult(), "Calendars found: 1");

    // "Sync now" with the account as typed, before OK.
    page->findChild<QPushButton*>("syncNowButton")->click();
    ASSERT_TRUE(RunUntil([&] { return page->LastResult().startsWith("Synced"); }))
        << page->LastResult().toStdString();
    ASSERT_TRUE(other.Sync(Account()).ok());
    EXPECT_EQ(other.Texts(), (std::vector<std::string>{"Dentist"}));
    // The settings have no account: the sync goes away again.
    ASSERT_TRUE(RunUntil([&] { return Controller() == nullptr; }));
}

}  // namespace
