// The calendar account as the program keeps it: typed on its page in Tools >
// Configuration, kept in the settings without the password, the password in
// the password store; here no keyring answers (the program's session bus is
// not there), so it lives for this session only and the next one asks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include "app/commandids.h"
#include "app/config/setaccountdlgbar.h"
#include "app/config/settingsdlg.h"
#include "app/core/desktopalarmhost.h"
#include "app/core/programcore.h"
#include "app/frame/framedialogs.h"
#include "app/frame/mainframe.h"
#include "app/program/alarmapp.h"
#include "app/tray/systemtray.h"
#include "filesholding.h"
#include "model/manualclock.h"
#include "platform/passwordstore.h"
#include "testprocesses.h"
#include "testprogramhome.h"

namespace {

using Place = PasswordStore::Place;

// The manual clock starts here, so the program inside each test runs on this fixed time rather
// than the system's.
const DateTime kStart(2026, 12, 14, 10, 0, 0);
// Latin, Cyrillic and digits together, so Retype has to send non-ASCII characters and the files
// check looks for multi-byte UTF-8.
const QString kPassword = QStringLiteral("frame-Пароль-4b");

// Each test builds a whole CAlarmApp in a program home prepared inside its own temporary folder,
// driven by m_clock.
class AccountFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_home.Prepare());
    }

    // Runs even after a failed ASSERT in the test body, so the program never outlives the test.
    void TearDown() override { m_app.reset(); }

    // Can be called again after m_app.reset(), which is how a test starts the next session in the
    // same home; the empty string means no document to open.
    bool Start() {
        m_app = std::make_unique<CAlarmApp>(m_home.Options(QString(), &m_clock));
        return m_app->InitInstance();
    }

    // Dereferences without a check, so it is only valid after a successful Start.
    ProgramCore& Core() { return *m_app->Core(); }

    // Goes through the command table, as the menu would, and may return null; every caller asserts
    // it is not.
    CSettingsDlg* OpenConfiguration() {
        Core().Commands().Run(kCmdConfiguration);
        return m_app->Frame()->SettingsDialog();
    }

    // Replaces the text as the keyboard types it, one key event per
    // character (of any script).
    static void Retype(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        // Select-all then Delete empties the field, whatever it held, before the new text goes in.
        QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar c : text) {
            // Key code 0 with only the text set makes the edit insert the character as typed, with
            // no key of any layout needed.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }

    // Read answers through a callback that may come later, so the event loop runs until it does;
    // if it never does, the EXPECT fails and the result is empty.
    std::optional<PasswordStore::Lookup> StoredPassword(const CalendarAccount& account) {
        std::optional<PasswordStore::Lookup> lookup;
        Core().Passwords().Read(account.PasswordKey(),
                                [&](const PasswordStore::Lookup& found) { lookup = found; });
        EXPECT_TRUE(RunUntil([&] { return lookup.has_value(); }));
        return lookup;
    }

    QTemporaryDir m_dir;
    TestProgramHome m_home{m_dir.path()};
    ManualClock m_clock{kStart};
    std::unique_ptr<CAlarmApp> m_app;
};

TEST_F(AccountFrameTest, TheAccountIsKeptInTheSettingsAndItsPasswordForThisSessionOnly) {
    ASSERT_TRUE(Start());
    CSettingsDlg* dialog = OpenConfiguration();
    ASSERT_NE(dialog, nullptr);
    CSetAccountDlgBar* page = dialog->AccountPage();
    Retype(page->findChild<QLineEdit*>("addressEdit"), "anna@example.org");
    Retype(page->findChild<QLineEdit*>("passwordEdit"), kPassword);
    dialog->findChild<QPushButton*>("okButton")->click();

    // The user field was left empty, and the saved account holds the address in its user place
    // too.
    const CalendarAccount expected{"anna@example.org", "anna@example.org", "", ""};
    EXPECT_EQ(m_app->Settings().SyncAccount, expected);
    auto lookup = StoredPassword(expected);
    ASSERT_TRUE(lookup.has_value());
    EXPECT_EQ(lookup->place, Place::kSession);
    EXPECT_EQ(lookup->password, kPassword);

    // Opened again, the page says where the password is and shows none.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialog = OpenConfiguration();
    ASSERT_NE(dialog, nullptr);
    page = dialog->AccountPage();
    // The label is filled after an asynchronous password lookup, hence the wait rather than one
    // read.
    ASSERT_TRUE(RunUntil([&] {
        return page->findChild<QLabel*>("passwordPlaceLabel")->text().contains("only until");
    }));
    EXPECT_TRUE(page->findChild<QLineEdit*>("passwordEdit")->text().isEmpty());
    dialog->findChild<QPushButton*>("cancelButton")->click();

    // OnAppExit writes the settings; FilesHolding then proves no file in the home holds the
    // password's bytes.
    m_app->OnAppExit();
    m_app.reset();
    QSettings stored("Zorvane", "Zorvane");
    EXPECT_EQ(stored.value("CalendarAccount/Address").toString(), "anna@example.org");
    EXPECT_EQ(FilesHolding(m_dir.path(), kPassword.toUtf8()), QStringList());

    // The next session knows the account but not its password.
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_app->Settings().SyncAccount, expected);
    lookup = StoredPassword(expected);
    ASSERT_TRUE(lookup.has_value());
    EXPECT_EQ(lookup->place, Place::kNowhere);
}

TEST_F(AccountFrameTest, AChangedUserTakesThePasswordAlongAndARemovedAccountForgetsIt) {
    ASSERT_TRUE(Start());
    CSettingsDlg* dialog = OpenConfiguration();
    ASSERT_NE(dialog, nullptr);
    CSetAccountDlgBar* page = dialog->AccountPage();
    Retype(page->findChild<QLineEdit*>("addressEdit"), "https://dav.example.org/");
    Retype(page->findChild<QLineEdit*>("userEdit"), "ana");
    Retype(page->findChild<QLineEdit*>("passwordEdit"), kPassword);
    dialog->findChild<QPushButton*>("okButton")->click();
    // Kept so the old user's key can be looked up after the user is corrected.
    const CalendarAccount typo = m_app->Settings().SyncAccount;
    ASSERT_EQ(StoredPassword(typo)->place, Place::kSession);

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialog = OpenConfiguration();
    ASSERT_NE(dialog, nullptr);
    Retype(dialog->AccountPage()->findChild<QLineEdit*>("userEdit"), "anna");
    dialog->findChild<QPushButton*>("okButton")->click();
    const CalendarAccount fixed = m_app->Settings().SyncAccount;
    EXPECT_EQ(fixed.user, "anna");
    // Moving the password to the new key may finish later, so the loop waits until that key finds
    // it.
    ASSERT_TRUE(RunUntil([&] { return StoredPassword(fixed)->place != Place::kNowhere; }));
    EXPECT_EQ(StoredPassword(fixed)->password, kPassword);
    EXPECT_EQ(StoredPassword(typo)->place, Place::kNowhere);

    // No account any more: its password is forgotten too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialog = OpenConfiguration();
    ASSERT_NE(dialog, nullptr);
    // An empty address removes the account altogether.
    Retype(dialog->AccountPage()->findChild<QLineEdit*>("addressEdit"), QString());
    dialog->findChild<QPushButton*>("okButton")->click();
    EXPECT_FALSE(m_app->Settings().SyncAccount.IsSet());
    EXPECT_EQ(StoredPassword(fixed)->place, Place::kNowhere);
}

TEST_F(AccountFrameTest, TheTrayTipTellsTheSyncOnlyWithAnAccount) {
    ASSERT_TRUE(Start());
    SyncStatus status;
    status.offline = true;
    status.changesWaiting = 3;
    // Offline with waiting changes, yet without an account the tooltip must not mention it.
    Core().Host().SetSyncStatus(status);
    m_clock.Set(DateTime(2026, 12, 14, 10, 0, 1));
    Core().Host().RefreshTray(m_clock.Now(), 0, "");
    EXPECT_FALSE(Core().Tray().TooltipText().contains("Offline"))
        << Core().Tray().TooltipText().toStdString();

    // Set straight in the settings, so the next refresh alone decides what the tip shows.
    m_app->Settings().SyncAccount = {"https://dav.example.org/", "anna", "", ""};
    Core().Host().RefreshTray(m_clock.Now(), 0, "");
    EXPECT_TRUE(Core().Tray().TooltipText().endsWith("\nOffline: 3 changes waiting"))
        << Core().Tray().TooltipText().toStdString();
}

}  // namespace
