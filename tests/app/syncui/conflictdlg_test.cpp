/*
 * Checks the dialog that shows a local and a server version of a reminder and records which one
 * the user keeps. Controls are found by object name, and the tests compare titles, read-only texts
 * and time labels. They map each button to a choice, a dialog result and a count of chosen
 * signals, and read accessible names in three languages. The fixture sets English before and after
 * each test because the string table is one shared instance.
 */
#include "app/syncui/conflictdlg.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <string>

#include "namedcontrol.h"
#include "strings/stringtable.h"

namespace {

using Choice = CConflictDlg::Choice;

// The two versions differ in text, the local one having a second line, and in time, so every check
// can tell which side a control shows.
const ConflictVersion kMine{"Call the dentist\nabout Friday", DateTime(2026, 12, 15, 9, 30, 0)};
const ConflictVersion kTheirs{"Call the dentist", DateTime(2026, 12, 15, 14, 0, 0)};

class ConflictDlgTest : public ::testing::Test {
protected:
    void SetUp() override { StringTable::Instance().SetLanguage(StringTable::kEnglish); }
    void TearDown() override { StringTable::Instance().SetLanguage(StringTable::kEnglish); }
};

TEST_F(ConflictDlgTest, ShowsBothVersionsSideBySide) {
    CConflictDlg dialog(kMine, kTheirs);
    EXPECT_EQ(dialog.windowTitle(), "Reminder changed in two places");
    EXPECT_EQ(Control<QGroupBox>(&dialog, "mineGroup")->title(), "On this computer");
    EXPECT_EQ(Control<QGroupBox>(&dialog, "theirsGroup")->title(), "On the server");
    EXPECT_EQ(Control<QPlainTextEdit>(&dialog, "mineText")->toPlainText(),
              "Call the dentist\nabout Friday");
    EXPECT_EQ(Control<QPlainTextEdit>(&dialog, "theirsText")->toPlainText(), "Call the dentist");
    EXPECT_TRUE(Control<QPlainTextEdit>(&dialog, "mineText")->isReadOnly());
    EXPECT_EQ(Control<QLabel>(&dialog, "mineTimeLabel")->text(), "Time: 12/15/2026 9:30 AM");
    EXPECT_EQ(Control<QLabel>(&dialog, "theirsTimeLabel")->text(), "Time: 12/15/2026 2:00 PM");
}

TEST_F(ConflictDlgTest, EachButtonGivesItsChoice) {
    const struct {
        const char* button;
        Choice choice;
        int result;
    } cases[] = {
        {"keepMineButton", Choice::kKeepMine, QDialog::Accepted},
        {"keepTheirsButton", Choice::kKeepTheirs, QDialog::Accepted},
        {"laterButton", Choice::kUndecided, QDialog::Rejected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        CConflictDlg dialog(kMine, kTheirs);
        // The spy is attached before the click so it counts only emissions caused by that one
        // button.
        QSignalSpy chosen(&dialog, &CConflictDlg::chosen);
        // open() shows the dialog without a nested event loop, so the test can go on to click a
        // button and then see the dialog hidden.
        dialog.open();
        Control<QPushButton>(&dialog, c.button)->click();
        EXPECT_EQ(dialog.GetChoice(), c.choice);
        EXPECT_EQ(dialog.result(), c.result);
        EXPECT_FALSE(dialog.isVisible());
        // Only a real decision emits chosen: Later closes with Rejected and no signal.
        EXPECT_EQ(chosen.count(), c.choice == Choice::kUndecided ? 0 : 1);
    }
}

TEST_F(ConflictDlgTest, EnterAndEscapeChooseNothing) {
    // Neither Return nor Escape may pick a version, so a stray key press cannot discard either
    // text.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        CConflictDlg dialog(kMine, kTheirs);
        dialog.open();
        QTest::keyClick(&dialog, key);
        EXPECT_EQ(dialog.GetChoice(), Choice::kUndecided) << key;
    }
}

TEST_F(ConflictDlgTest, EveryControlIsNamedInEachLanguage) {
    const struct {
        int language;
        const char* keepMine;
        const char* keepTheirs;
        const char* mineText;
        const char* theirsTime;
    } cases[] = {
        {StringTable::kEnglish, "Keep mine", "Keep theirs", "Text on this computer",
         "Time: 12/15/2026 2:00 PM"},
        {StringTable::kRussian, "Оставить мой", "Оставить с сервера", "Текст на этом компьютере",
         "Время: 15.12.2026 14:00"},
        {StringTable::kUkrainian, "Залишити мій", "Залишити з сервера", "Текст на цьому комп'ютері",
         "Час: 15.12.2026 14:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The language is set before the dialog is built, so the names checked are those of a
        // dialog made under that language.
        StringTable::Instance().SetLanguage(c.language);
        CConflictDlg dialog(kMine, kTheirs);
        const auto name = [&](const char* control) {
            QAccessibleInterface* accessible =
                QAccessible::queryAccessibleInterface(Control<QWidget>(&dialog, control));
            // A widget with no accessible interface yields the text "(none)", which fails the
            // comparisons with a readable value instead of dereferencing null.
            return accessible != nullptr ? accessible->text(QAccessible::Name).toStdString()
                                         : std::string("(none)");
        };
        EXPECT_EQ(name("keepMineButton"), c.keepMine);
        EXPECT_EQ(name("keepTheirsButton"), c.keepTheirs);
        EXPECT_EQ(name("mineText"), c.mineText);
        EXPECT_EQ(name("theirsTimeLabel"), c.theirsTime);
        // These controls have no fixed expected text here; each must still carry some non-empty
        // name.
        for (const char* control : {"introLabel", "mineGroup", "theirsGroup", "laterButton",
                                    "theirsText", "mineTimeLabel"}) {
            EXPECT_FALSE(name(control).empty()) << control;
        }
    }
}

}  // namespace
