/*
 * Tests for the general settings page and for its static ParseShowTime, which turns the seconds
 * field's text into a number or keeps the current value. Page tests set values, call Initialise,
 * change the checkboxes and feed the seconds field key events, then read results only after
 * Commit. Further tests cover the field's six-digit limit, a stored value longer than the field
 * can hold, texts and accessible names from StringTable in three languages, and the wake-refused
 * note.
 */
#include "app/config/setcommondlgbar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <climits>

#include "pagetest.h"
#include "strings/stringtable.h"

namespace {

// Typing into a widget as the keyboard does, one key event per character.
void Type(QWidget* widget, const QString& text) {
    // Each character goes in as a key event with key code 0 and the character as text, so the
    // field's own input filtering and length limit apply per character, as they would for a
    // keyboard.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

void PressKey(QWidget* widget, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

class SetCommonDlgBarTest : public PageTest<CSetCommonDlgBar> {
protected:
    QLineEdit* Seconds() { return Find<QLineEdit>("showTimeEdit"); }
};

// ParseShowTime(text, current): "010" gives 10 (decimal, not octal), "12abc" stops at 12, "",
// "abc" and "-" give back the 33 passed in, and eleven nines clamp to INT_MAX.
TEST(ShowTimeText, ReadsTheLeadingDecimalNumberOrKeepsTheValue) {
    struct Case {
        const char* text;
        int expected;
    } const cases[] = {
        {"60", 60},
        {"0", 0},
        {"999999", 999999},
        {"010", 10},  // leading zeros are decimal, not octal
        {"08", 8},
        {"  42", 42},
        {"12abc", 12},
        {"-5", -5},
        {"+7", 7},
        {"", 33},  // no number: the current value stays
        {"   ", 33},
        {"abc", 33},
        {"-", 33},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSetCommonDlgBar::ParseShowTime(QString::fromLatin1(c.text), 33), c.expected)
            << '"' << c.text << '"';
    }
}

TEST_F(SetCommonDlgBarTest, ShowsTheValuesAndGivesBackWhatTheUserChose) {
    m_page.SetStartMinimized(true);
    m_page.SetLoadLastDocument(false);
    m_page.SetLaunchAtLogin(true);
    m_page.SetShowTime(75);
    m_page.Initialise();
    EXPECT_FALSE(Find<QCheckBox>("desktopNotificationBox")->isChecked());
    // Given to a page already made, the box follows at once.
    m_page.SetDesktopNotification(true);
    EXPECT_TRUE(Find<QCheckBox>("desktopNotificationBox")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("startMinimizedBox")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("loadLastDocumentBox")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("launchAtLoginBox")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("launchAtLoginBox")->isEnabled());
    EXPECT_EQ(Seconds()->text(), "75");

    Find<QCheckBox>("startMinimizedBox")->setChecked(false);
    Find<QCheckBox>("loadLastDocumentBox")->setChecked(true);
    Find<QCheckBox>("launchAtLoginBox")->setChecked(false);
    Find<QCheckBox>("desktopNotificationBox")->setChecked(false);
    Seconds()->selectAll();
    // selectAll first, so the typed text replaces "75" instead of being added to it.
    Type(Seconds(), "120");
    // Nothing leaves the page before Commit, so Cancel changes nothing.
    EXPECT_TRUE(m_page.StartMinimized());
    EXPECT_TRUE(m_page.DesktopNotification());
    // The getters still report the stored values before Commit.
    EXPECT_EQ(m_page.ShowTime(60), 75);

    EXPECT_TRUE(m_page.Commit());
    EXPECT_FALSE(m_page.StartMinimized());
    EXPECT_TRUE(m_page.LoadLastDocument());
    EXPECT_FALSE(m_page.LaunchAtLogin());
    EXPECT_FALSE(m_page.DesktopNotification());
    EXPECT_EQ(m_page.ShowTime(60), 120);
}

TEST_F(SetCommonDlgBarTest, AClearedSecondsFieldKeepsTheCurrentValue) {
    m_page.SetShowTime(45);
    m_page.Initialise();
    Seconds()->selectAll();
    // Delete on the selection empties the field; Commit then keeps 45 rather than reading zero.
    PressKey(Seconds(), Qt::Key_Delete);
    ASSERT_EQ(Seconds()->text(), "");
    ASSERT_TRUE(m_page.Commit());
    EXPECT_EQ(m_page.ShowTime(45), 45);
}

TEST_F(SetCommonDlgBarTest, TheSecondsFieldTakesAtMostSixDigitsAlignedRight) {
    m_page.SetShowTime(60);
    m_page.Initialise();
    QLineEdit* seconds = Seconds();
    EXPECT_EQ(seconds->maxLength(), 6);
    EXPECT_TRUE(seconds->alignment() & Qt::AlignRight);
    seconds->clear();
    // From "1a2-3 45678", the letter, minus sign and space are dropped and digits stop at six,
    // leaving 123456.
    Type(seconds, "1a2-3 45678");
    EXPECT_EQ(seconds->text(), "123456");
    ASSERT_TRUE(m_page.Commit());
    EXPECT_EQ(m_page.ShowTime(60), 123456);
}

TEST_F(SetCommonDlgBarTest, AStoredValueTheFieldCannotHoldIsKeptWhenLeftAlone) {
    // Written by hand into the settings: more digits than the field shows.
    m_page.SetShowTime(1234567);
    m_page.Initialise();
    ASSERT_TRUE(m_page.Commit());
    EXPECT_EQ(m_page.ShowTime(60), 1234567);
}

TEST_F(SetCommonDlgBarTest, TakesItsTextsFromTheStringTableWithAccessibleNames) {
    m_page.Initialise();
    EXPECT_EQ(Find<QGroupBox>("generalGroup")->title(), "General");
    EXPECT_EQ(Find<QCheckBox>("launchAtLoginBox")->text(), "Launch Zorvane when I &log in.");
    EXPECT_EQ(Find<QCheckBox>("loadLastDocumentBox")->text(), "Load &last saved document.");
    EXPECT_EQ(Find<QCheckBox>("startMinimizedBox")->text(), "Start &minimized.");
    EXPECT_EQ(Find<QLabel>("showTimeLabel")->text(), "&Show alarm message for");
    EXPECT_EQ(Find<QLabel>("secondsLabel")->text(), "seconds (default).");
    // Labels carry an & mnemonic, while the matching accessible names below are the same words
    // without it.
    EXPECT_EQ(Find<QLabel>("showTimeLabel")->buddy(), Seconds());
    EXPECT_EQ(Find<QCheckBox>("desktopNotificationBox")->text(),
              "Also show a desktop notification");
    EXPECT_EQ(Find<QCheckBox>("desktopNotificationBox")->accessibleName(),
              "Also show a desktop notification");
    // Only checks that a description exists, not its wording.
    EXPECT_FALSE(Find<QCheckBox>("desktopNotificationBox")->accessibleDescription().isEmpty());

    EXPECT_EQ(Find<QCheckBox>("launchAtLoginBox")->accessibleName(),
              "Launch Zorvane when I log in.");
    EXPECT_EQ(Find<QCheckBox>("startMinimizedBox")->accessibleName(), "Start minimized.");
    EXPECT_EQ(Seconds()->accessibleName(), "Show alarm message for");

    // Switching the language retranslates the shown page at once.
    StringTable::Instance().SetLanguage(StringTable::kUkrainian);
    EXPECT_EQ(Find<QGroupBox>("generalGroup")->title(), "Загальні");
    EXPECT_EQ(Find<QCheckBox>("launchAtLoginBox")->text(),
              "Запускати Zorvane під час &входу в систему.");
    EXPECT_EQ(Find<QLabel>("secondsLabel")->text(), "секунд (за замовчуванням).");
    EXPECT_EQ(Seconds()->accessibleName(), "Показувати повідомлення протягом");
    EXPECT_EQ(Find<QCheckBox>("desktopNotificationBox")->text(),
              "Показувати також сповіщення стільниці");

    StringTable::Instance().SetLanguage(StringTable::kRussian);
    EXPECT_EQ(Find<QCheckBox>("launchAtLoginBox")->text(),
              "Запускать Zorvane при &входе в систему.");
    EXPECT_EQ(Find<QCheckBox>("desktopNotificationBox")->accessibleName(),
              "Показывать также уведомление рабочего стола");
}

TEST_F(SetCommonDlgBarTest, SaysWhenTheSystemDoesNotLetItWakeTheComputer) {
    m_page.Initialise();
    QLabel* note = Find<QLabel>("wakeRefusedLabel");
    EXPECT_TRUE(note->isHidden());
    // SetWakeRefused shows the note, and IsWakeRefusedShown reports that it is shown.
    m_page.SetWakeRefused(true);
    EXPECT_FALSE(note->isHidden());
    EXPECT_TRUE(m_page.IsWakeRefusedShown());
    EXPECT_EQ(note->text(), "This system does not let Zorvane wake the computer");
    // Initialising again (the dialog does it after the frame's setter) keeps it.
    m_page.Initialise();
    EXPECT_FALSE(note->isHidden());
    StringTable::Instance().SetLanguage(StringTable::kRussian);
    EXPECT_EQ(note->text(), "Эта система не позволяет Zorvane будить компьютер");
    StringTable::Instance().SetLanguage(StringTable::kUkrainian);
    EXPECT_EQ(note->text(), "Ця система не дозволяє Zorvane будити комп'ютер");
    m_page.SetWakeRefused(false);
    EXPECT_TRUE(note->isHidden());
}

}  // namespace
