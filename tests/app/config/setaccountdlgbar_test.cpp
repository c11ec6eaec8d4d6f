/*
 * Tests for the calendar account page. Show hands the page an account and a password place, then
 * calls Initialise; fields are changed with real key events, and Commit either copies out the
 * account and an optional new password or refuses a bad address. The two buttons emit
 * syncNowRequested and calendarListRequested with the account and password as currently typed.
 * SetBusy, SetCalendars, SetLastResult and the string table language change the page after it is
 * shown. The stored password is never put into the field, and an empty field means the stored one
 * is kept.
 */
#include "app/config/setaccountdlgbar.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "pagetest.h"
#include "strings/stringtable.h"

namespace {

using Place = PasswordStore::Place;

// Builds a fresh copy on each call, so results can be compared against a reference the page never
// touched.
CalendarAccount StoredAccount() {
    CalendarAccount account;
    account.address = "https://dav.example.org/";
    account.user = "anna";
    account.calendarUrl = "https://dav.example.org/anna/work/";
    account.calendarName = "Work";
    return account;
}

class SetAccountDlgBarTest : public PageTest<CSetAccountDlgBar> {
protected:
    // The setters must run before Initialise, which fills the widgets from them; the keyring place
    // is the default case.
    void Show(const CalendarAccount& account, Place place = Place::kKeyring) {
        m_page.SetAccount(account);
        m_page.SetPasswordPlace(place);
        m_page.Initialise();
    }

    // Replaces a field's text as the user types it.
    void Type(const char* field, const QString& text) {
        // Select-all plus Delete clears the field through key events, and keyClicks then types
        // each character, so the edit sees user edits (textEdited fires) rather than a
        // programmatic setText.
        auto* edit = Find<QLineEdit>(field);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    QComboBox* Calendars() { return Find<QComboBox>("calendarCombo"); }
};

TEST_F(SetAccountDlgBarTest, ShowsTheAccountButNeverThePassword) {
    Show(StoredAccount());
    EXPECT_EQ(Find<QLineEdit>("addressEdit")->text(), "https://dav.example.org/");
    EXPECT_EQ(Find<QLineEdit>("userEdit")->text(), "anna");
    auto* password = Find<QLineEdit>("passwordEdit");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_EQ(password->placeholderText(), "Unchanged");
    // Two entries: the create-a-calendar item at index 0 and the stored calendar, shown by its
    // calendarName.
    EXPECT_EQ(Calendars()->count(), 2);
    EXPECT_EQ(Calendars()->itemText(0), "Create a Zorvane calendar");
    EXPECT_EQ(Calendars()->currentText(), "Work");
    EXPECT_EQ(Find<QLabel>("lastResultLabel")->text(), "Not synced yet");
}

TEST_F(SetAccountDlgBarTest, OkGivesWhatWasTypedAndThePasswordOnlyWhenTyped) {
    Show(StoredAccount());
    // An untouched page commits the stored account unchanged and no password.
    ASSERT_TRUE(m_page.Commit());
    EXPECT_EQ(m_page.Account(), StoredAccount());
    EXPECT_FALSE(m_page.NewPassword().has_value());

    // Surrounding spaces are trimmed (see the check below), and a host with a port and path but no
    // scheme is accepted as typed.
    Type("addressEdit", "  cloud.example.org:8443/remote.php/dav ");
    Type("userEdit", "anna.k");
    Type("passwordEdit", "n3w pass");
    // Index 0 is the create item, which commits an empty calendar URL and name.
    Calendars()->setCurrentIndex(0);
    ASSERT_TRUE(m_page.Commit());
    const CalendarAccount account = m_page.Account();
    EXPECT_EQ(account.address, "cloud.example.org:8443/remote.php/dav");
    EXPECT_EQ(account.user, "anna.k");
    EXPECT_EQ(account.calendarUrl, "");  // make a Zorvane calendar
    EXPECT_EQ(account.calendarName, "");
    ASSERT_TRUE(m_page.NewPassword().has_value());
    EXPECT_EQ(*m_page.NewPassword(), "n3w pass");

    // A screen reader sets the text whole; an emptied field changes nothing.
    Show(StoredAccount());
    // Text set whole, without key events, still counts as a new password at Commit.
    Find<QLineEdit>("passwordEdit")->setText("set whole");
    ASSERT_TRUE(m_page.Commit());
    EXPECT_EQ(m_page.NewPassword(), QStringLiteral("set whole"));
    Show(StoredAccount());
    Type("passwordEdit", "x");
    // Typing and then clearing leaves an empty field, which gives no new password, the same as
    // never touching it.
    Type("passwordEdit", QString());
    ASSERT_TRUE(m_page.Commit());
    EXPECT_FALSE(m_page.NewPassword().has_value());
}

// With no user given, the whole e-mail address typed as the server becomes the user name.
TEST_F(SetAccountDlgBarTest, AnEmailAddressIsTheUserWhenNoneIsGiven) {
    Show(CalendarAccount{});
    Type("addressEdit", "anna@example.org");
    ASSERT_TRUE(m_page.Commit());
    EXPECT_EQ(m_page.Account().user, "anna@example.org");
}

TEST_F(SetAccountDlgBarTest, ABadAddressIsRefusedAndSaidOnThePage) {
    Show(StoredAccount());
    auto* problem = Find<QLabel>("addressProblemLabel");
    // Three refused forms: a non-HTTP scheme, a space in the host, and an e-mail address with
    // nothing before the @.
    for (const char* bad : {"ftp://dav.example.org/", "dav example.org", "@example.org"}) {
        SCOPED_TRACE(bad);
        Type("addressEdit", QString::fromLatin1(bad));
        // The spy is made after typing, so it counts only the click below.
        QSignalSpy sync(&m_page, &CSetAccountDlgBar::syncNowRequested);
        // A refused Commit returns false, shows the note and leaves Account at the last committed
        // value.
        EXPECT_FALSE(m_page.Commit());
        EXPECT_FALSE(problem->isHidden());
        EXPECT_EQ(m_page.Account(), StoredAccount());
        Find<QPushButton>("syncNowButton")->click();
        // While the address is bad, Sync now emits nothing.
        EXPECT_EQ(sync.count(), 0);
    }
    // Typing again takes the note away; no account at all is no error.
    Type("addressEdit", QString());
    EXPECT_TRUE(problem->isHidden());
    EXPECT_TRUE(m_page.Commit());
    EXPECT_FALSE(m_page.Account().IsSet());
}

TEST_F(SetAccountDlgBarTest, ButtonsAskWithTheAccountAsTyped) {
    Show(StoredAccount());
    Type("userEdit", "bob");
    QSignalSpy sync(&m_page, &CSetAccountDlgBar::syncNowRequested);
    QSignalSpy list(&m_page, &CSetAccountDlgBar::calendarListRequested);
    Find<QPushButton>("syncNowButton")->click();
    ASSERT_EQ(sync.count(), 1);
    EXPECT_EQ(sync.at(0).at(0).value<CalendarAccount>().user, "bob");
    // An empty second argument means the stored password is meant, since none was typed.
    EXPECT_EQ(sync.at(0).at(1).toString(), "");  // the stored password is meant

    Type("passwordEdit", "typed");
    Find<QPushButton>("listCalendarsButton")->click();
    ASSERT_EQ(list.count(), 1);
    // The address was never retyped, so the stored one goes out with the typed password.
    EXPECT_EQ(list.at(0).at(0).value<CalendarAccount>().address, "https://dav.example.org/");
    EXPECT_EQ(list.at(0).at(1).toString(), "typed");

    // While the answer is awaited the buttons wait too.
    m_page.SetBusy(true);
    EXPECT_FALSE(Find<QPushButton>("syncNowButton")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("listCalendarsButton")->isEnabled());
    m_page.SetBusy(false);
    EXPECT_TRUE(Find<QPushButton>("syncNowButton")->isEnabled());
    // Without a server there is nothing to ask.
    Type("addressEdit", QString());
    EXPECT_FALSE(Find<QPushButton>("syncNowButton")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("listCalendarsButton")->isEnabled());
}

TEST_F(SetAccountDlgBarTest, ListedCalendarsKeepTheChoice) {
    Show(StoredAccount());
    // After this, the combo holds the create item plus the three listed calendars; the stored
    // calendar's URL matches the second listed one, so index 2 is selected.
    m_page.SetCalendars({{"https://dav.example.org/anna/home/", "Home"},
                         {"https://dav.example.org/anna/work/", "Work (shared)"},
                         {"https://dav.example.org/anna/unnamed/", ""}});
    ASSERT_EQ(Calendars()->count(), 4);
    EXPECT_EQ(Calendars()->currentIndex(), 2);
    // A calendar with an empty name is shown by its URL.
    EXPECT_EQ(Calendars()->itemText(3), "https://dav.example.org/anna/unnamed/");
    Calendars()->setCurrentIndex(1);
    ASSERT_TRUE(m_page.Commit());
    EXPECT_EQ(m_page.Account().calendarUrl, "https://dav.example.org/anna/home/");
    EXPECT_EQ(m_page.Account().calendarName, "Home");

    // A chosen calendar the server no longer lists stays until changed.
    m_page.SetCalendars({{"https://dav.example.org/anna/work/", "Work"}});
    EXPECT_EQ(Calendars()->currentText(), "Home");
}

// The kNowhere case has no placeholder because there is no stored password to keep unchanged.
TEST_F(SetAccountDlgBarTest, SaysWhereThePasswordIsKept) {
    const struct {
        Place place;
        const char* said;
        const char* placeholder;
    } cases[] = {
        {Place::kKeyring, "The password is kept in the desktop's keyring.", "Unchanged"},
        {Place::kSession,
         "No keyring is unlocked: the password is kept only until Zorvane ends and will be "
         "asked for again.",
         "Unchanged"},
        {Place::kNowhere, "No password is kept for this account.", ""},
    };
    for (const auto& c : cases) {
        Show(StoredAccount(), c.place);
        auto* label = Find<QLabel>("passwordPlaceLabel");
        EXPECT_EQ(label->text(), c.said);
        // The place label's text is also its accessible name, so screen readers read the same
        // sentence.
        EXPECT_EQ(label->accessibleName(), c.said);
        EXPECT_EQ(Find<QLineEdit>("passwordEdit")->placeholderText(), c.placeholder);
    }
}

TEST_F(SetAccountDlgBarTest, EveryControlIsNamedAndTheResultLabelSaysItsValue) {
    Show(StoredAccount());
    // Replaces the "Not synced yet" text; LastResult returns what was set.
    m_page.SetLastResult("Synced 10:42 AM");
    const struct {
        const char* control;
        const char* name;
    } cases[] = {
        {"addressEdit", "Server or e-mail address:"},
        {"userEdit", "User name:"},
        {"passwordEdit", "Password:"},
        {"listCalendarsButton", "List calendars"},
        {"syncNowButton", "Sync now"},
        {"lastResultLabel", "Synced 10:42 AM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        auto* widget = Find<QWidget>(c.control);
        // Asks for the name a screen reader would announce; for the result label, that name is its
        // current text.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), c.name);
    }
    EXPECT_EQ(m_page.LastResult(), "Synced 10:42 AM");

    // A combo box is announced by its choice; its label names it through
    // the "labelled by" relation.
    QAccessibleInterface* combo = QAccessible::queryAccessibleInterface(Calendars());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->text(QAccessible::Name), "Work");
    QStringList labels;
    // relations(QAccessible::Label) yields pairs of an interface and a relation type; the names of
    // the labelling widgets are collected and joined into the failure message.
    for (const auto& [label, relation] : combo->relations(QAccessible::Label)) {
        labels << label->text(QAccessible::Name);
    }
    EXPECT_TRUE(labels.contains("Calendar:")) << labels.join('|').toStdString();
}

TEST_F(SetAccountDlgBarTest, FollowsTheLanguage) {
    Show(StoredAccount(), Place::kSession);
    // The language changes after Initialise, and the shown texts follow without initialising
    // again.
    StringTable::Instance().SetLanguage(StringTable::kUkrainian);
    EXPECT_EQ(Find<QGroupBox>("accountGroup")->title(), "Обліковий запис календаря");
    EXPECT_EQ(Find<QPushButton>("syncNowButton")->accessibleName(), "Синхронізувати");
    EXPECT_EQ(Calendars()->itemText(0), "Створити календар Zorvane");
    EXPECT_EQ(Find<QLabel>("lastResultLabel")->text(), "Ще не синхронізовано");
    StringTable::Instance().SetLanguage(StringTable::kRussian);
    EXPECT_EQ(Find<QLabel>("userLabel")->text(), "&Имя пользователя:");
    EXPECT_EQ(Find<QLabel>("passwordPlaceLabel")->text(),
              "Связка ключей не открыта: пароль хранится только до выхода из Zorvane и будет "
              "запрошен снова.");
}

}  // namespace
