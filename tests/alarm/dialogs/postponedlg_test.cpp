/*
 * Tests the postpone dialog widget by widget. Each test builds a CPostPoneDlg at the fixed opening
 * moment from Now() and fetches its widgets by name through Control into a Controls bundle. It
 * then drives them with clicks, key presses and direct setters, and checks Mode(), Choice(),
 * Decide() and the widgets' own state. Texts come from the lookup passed to the constructor or
 * from English defaults. Date formats follow the StringTable singleton's language, which one test
 * changes and then sets back to English.
 */
#include "alarm/dialogs/postponedlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "dialogtesthelpers.h"
#include "platform/interfaceformat.h"
#include "strings/stringtable.h"

namespace {

// Built when called: a DateTime made during static initialisation may run before its own library is
// ready.
DateTime Now() {
    // The expected field value 2024-05-15 10:17:42 and the minimum date in the tests below both
    // rest on this exact moment, so changing it changes their expectations.
    return DateTime(2024, 5, 15, 10, 17, 42);
}

// Gathers the dialog's widgets once, so each test reads them by field; the pointers are only used
// while that dialog is alive.
struct Controls {
    explicit Controls(QWidget* dialog)
        : remindIn(Control<QRadioButton>(dialog, "remindInRadio")),
          minutes(Control<QComboBox>(dialog, "minutesList")),
          minutesLabel(Control<QLabel>(dialog, "minutesLabel")),
          remindOn(Control<QRadioButton>(dialog, "remindOnRadio")),
          remindOnField(Control<QDateTimeEdit>(dialog, "remindOnField")),
          turnOff(Control<QRadioButton>(dialog, "turnOffRadio")),
          executeExitAction(Control<QCheckBox>(dialog, "executeExitActionBox")),
          alwaysPerform(Control<QCheckBox>(dialog, "alwaysPerformBox")),
          ok(Control<QPushButton>(dialog, "okButton")),
          cancel(Control<QPushButton>(dialog, "cancelButton")) {}

    QRadioButton* remindIn;
    QComboBox* minutes;
    QLabel* minutesLabel;
    QRadioButton* remindOn;
    QDateTimeEdit* remindOnField;
    QRadioButton* turnOff;
    QCheckBox* executeExitAction;
    QCheckBox* alwaysPerform;
    QPushButton* ok;
    QPushButton* cancel;
};

// The program hands the dialog its texts in the interface language; a text
// the source does not have stays English.
TEST(PostponeDlg, TakesItsTextsFromTheGivenSource) {
    // Every key but "title" gets an empty string, which the dialog must treat as absent and
    // replace with its English text.
    CPostPoneDlg dialog(Now(), nullptr, [](const QString& key) {
        return key == "title" ? QStringLiteral("Отключить будильник") : QString();
    });
    const Controls c(&dialog);
    EXPECT_EQ(dialog.windowTitle(), "Отключить будильник");
    // This radio's key is not answered by the lookup, so it keeps the English default.
    EXPECT_EQ(c.remindIn->text(), "Remind &in:");
}

TEST(PostponeDlg, OpensOnTurnOffWithOnlyItsBoxEnabled) {
    // Built without a lookup, so every text is the English default.
    CPostPoneDlg dialog(Now());
    dialog.show();
    const Controls c(&dialog);

    EXPECT_EQ(dialog.windowTitle(), "Turn off alarm");
    EXPECT_EQ(dialog.Mode(), PostponeChoice::TurnOff);
    EXPECT_FALSE(c.remindIn->isChecked());
    EXPECT_FALSE(c.remindOn->isChecked());
    EXPECT_TRUE(c.turnOff->isChecked());
    EXPECT_FALSE(c.minutes->isEnabled());
    EXPECT_FALSE(c.remindOnField->isEnabled());
    // In turn-off mode only the exit-action box is enabled; the always-perform box stays disabled
    // here and in every mode checked below.
    EXPECT_TRUE(c.executeExitAction->isEnabled());
    EXPECT_FALSE(c.executeExitAction->isChecked());
    EXPECT_FALSE(c.alwaysPerform->isEnabled());
    EXPECT_FALSE(c.alwaysPerform->isChecked());
}

TEST(PostponeDlg, ShowsItsTexts) {
    CPostPoneDlg dialog(Now());
    const Controls c(&dialog);
    EXPECT_EQ(c.remindIn->text(), "Remind &in:");
    EXPECT_EQ(c.minutesLabel->text(), "min");
    EXPECT_EQ(c.remindOn->text(), "Remind &on:");
    EXPECT_EQ(c.turnOff->text(), "Turn &off alarm:");
    EXPECT_EQ(c.executeExitAction->text(), "&Execute exit action");
    EXPECT_EQ(c.alwaysPerform->text(), "&Always perform selected action");
    EXPECT_EQ(c.ok->text(), "OK");
    EXPECT_EQ(c.cancel->text(), "Cancel");
    // Each control is named as its label reads, without the mnemonic; the
    // fields by the radio they belong to.
    EXPECT_EQ(c.remindIn->accessibleName(), "Remind in:");
    // The minutes list has no label of its own, so it carries its radio's name.
    EXPECT_EQ(c.minutes->accessibleName(), "Remind in:");
    EXPECT_EQ(c.remindOn->accessibleName(), "Remind on:");
    EXPECT_EQ(c.remindOnField->accessibleName(), "Remind on:");
    EXPECT_EQ(c.turnOff->accessibleName(), "Turn off alarm:");
    EXPECT_EQ(c.executeExitAction->accessibleName(), "Execute exit action");
    EXPECT_EQ(c.alwaysPerform->accessibleName(), "Always perform selected action");
    EXPECT_EQ(c.ok->accessibleName(), "OK");
    EXPECT_EQ(c.cancel->accessibleName(), "Cancel");
}

// Twelve entries in steps of five, which the loop over indices in the minutes test relies on.
TEST(PostponeDlg, MinutesListRunsFromFiveToSixtyWithFiveSelected) {
    CPostPoneDlg dialog(Now());
    const Controls c(&dialog);
    QStringList entries;
    for (int i = 0; i < c.minutes->count(); ++i) {
        entries << c.minutes->itemText(i);
    }
    EXPECT_EQ(entries,
              QStringList({"5", "10", "15", "20", "25", "30", "35", "40", "45", "50", "55", "60"}));
    EXPECT_EQ(c.minutes->currentIndex(), 0);
    EXPECT_EQ(c.minutes->currentText(), "5");
}

// Each case names a radio, the mode it should set and which of the three dependent controls it
// should enable.
TEST(PostponeDlg, ClickingARadioSetsTheModeAndWhatIsEnabled) {
    struct Case {
        const char* radio;
        int32_t mode;
        bool minutesEnabled;
        bool dateEnabled;
        bool executeEnabled;
    } const cases[] = {
        {"remindInRadio", PostponeChoice::RemindIn, true, false, false},
        {"remindOnRadio", PostponeChoice::RemindOn, false, true, false},
        {"turnOffRadio", PostponeChoice::TurnOff, false, false, true},
    };
    // Every radio after every other, so each change of state is seen from each starting point.
    for (const Case& from : cases) {
        // Three by three gives nine runs, including clicking the same radio twice.
        for (const Case& to : cases) {
            SCOPED_TRACE(std::string(from.radio) + " then " + to.radio);
            // A fresh dialog for each pair, so no state carries over from the previous run.
            CPostPoneDlg dialog(Now());
            dialog.show();
            const Controls c(&dialog);
            ClickButton(Control<QRadioButton>(&dialog, from.radio));
            ClickButton(Control<QRadioButton>(&dialog, to.radio));

            EXPECT_EQ(dialog.Mode(), to.mode);
            EXPECT_TRUE(Control<QRadioButton>(&dialog, to.radio)->isChecked());
            // The bools add as 0 or 1, so a sum of 1 means exactly one radio is checked.
            EXPECT_EQ(c.remindIn->isChecked() + c.remindOn->isChecked() + c.turnOff->isChecked(),
                      1);
            EXPECT_EQ(c.minutes->isEnabled(), to.minutesEnabled);
            EXPECT_EQ(c.remindOnField->isEnabled(), to.dateEnabled);
            EXPECT_EQ(c.executeExitAction->isEnabled(), to.executeEnabled);
            EXPECT_FALSE(c.alwaysPerform->isEnabled());
        }
    }
}

TEST(PostponeDlg, EachMinutesEntryPostponesByItsMinutes) {
    // Twelve matches the length of the minutes list checked above.
    for (int index = 0; index < 12; ++index) {
        SCOPED_TRACE(index);
        CPostPoneDlg dialog(Now());
        dialog.show();
        const Controls c(&dialog);
        ClickButton(c.remindIn);
        c.minutes->setCurrentIndex(index);
        ClickButton(c.ok);

        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Choice().m_nMode, PostponeChoice::RemindIn);
        // The stored seconds are the shown minutes times sixty, e.g. "15" gives 900.
        EXPECT_EQ(dialog.Choice().m_nPostponeSeconds, c.minutes->currentText().toInt() * 60);
        // Entries step by five minutes, so index 2 gives (2 + 1) * 300 = 900 seconds.
        EXPECT_EQ(dialog.Choice().Decide(Now()).postponeSeconds, (index + 1) * 300);
    }
}

TEST(PostponeDlg, RemindOnTakesADateAndATimeFromTheOpeningOn) {
    CPostPoneDlg dialog(Now());
    dialog.show();
    const Controls c(&dialog);
    EXPECT_FALSE(c.remindOnField->calendarPopup());
    // The field starts at the opening moment, to the second.
    EXPECT_EQ(c.remindOnField->dateTime(), QDateTime(QDate(2024, 5, 15), QTime(10, 17, 42)));
    // Nothing earlier than the opening can be picked: it would move the
    // reminder back, and it would not come again.
    EXPECT_EQ(c.remindOnField->minimumDateTime(), c.remindOnField->dateTime());
    ClickButton(c.remindOn);
    // The opening moment itself would postpone by nothing, that is turn off.
    EXPECT_FALSE(c.ok->isEnabled());
    ClickButton(c.ok);
    EXPECT_TRUE(dialog.isVisible());

    // Any moment after the opening enables OK.
    c.remindOnField->setDateTime(QDateTime(QDate(2024, 6, 1), QTime(8, 30, 0)));
    EXPECT_TRUE(c.ok->isEnabled());
    ClickButton(c.ok);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Choice().m_nMode, PostponeChoice::RemindOn);
    // The picked moment is stored as is, not as a distance from the opening.
    EXPECT_EQ(dialog.Choice().m_dtRemindOn, DateTime(2024, 6, 1, 8, 30, 0));
}

// Typed minutes from 1 to 1440 are accepted; 0, an empty field and 1441 (one past a day) are
// refused.
TEST(PostponeDlg, MinutesCanBeTypedFromOneToADay) {
    struct Case {
        const char* typed;
        int32_t seconds;  // 0: OK refused
    } const cases[] = {
        {"7", 420}, {"1", 60}, {"1440", 86400}, {"90", 5400}, {"0", 0}, {"", 0}, {"1441", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        CPostPoneDlg dialog(Now());
        dialog.show();
        const Controls c(&dialog);
        ClickButton(c.remindIn);
        // Cleared first so the typed digits do not join the "5" already in the field.
        c.minutes->lineEdit()->clear();
        QTest::keyClicks(c.minutes->lineEdit(), k.typed);
        // OK is enabled only while the typed value is in range.
        EXPECT_EQ(c.ok->isEnabled(), k.seconds != 0);
        // Enter in the field presses OK, as anywhere in the dialog.
        QTest::keyClick(c.minutes->lineEdit(), Qt::Key_Return);
        if (k.seconds == 0) {
            // Never the list's first entry in its place.
            EXPECT_TRUE(dialog.isVisible());
            // Refused input leaves the dialog open and never accepted.
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            continue;
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Choice().Decide(Now()).postponeSeconds, k.seconds);
        // Count stays at twelve even after typed values such as 7 or 1441.
        EXPECT_EQ(c.minutes->count(), 12);  // typing does not grow the list
    }
}

TEST(PostponeDlg, OkHasTheFocusSoEnterTurnsTheAlarmOff) {
    // A key pressed as the dialog comes up goes to OK, never to the first
    // radio, where a space would switch the dialog to postponing by five
    // minutes and the Enter after it would confirm that.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Down}) {
        SCOPED_TRACE(key);
        CPostPoneDlg dialog(Now());
        dialog.show();
        // Makes the dialog active so focusWidget reports the widget that has its focus.
        QApplication::setActiveWindow(&dialog);
        const Controls c(&dialog);
        EXPECT_TRUE(c.ok->isDefault());
        // ASSERT ends the whole test here, since keys sent to any other widget would prove nothing
        // about OK.
        ASSERT_EQ(QApplication::focusWidget(), c.ok);
        QTest::keyClick(QApplication::focusWidget(), key);
        // Space presses OK and closes the dialog, while Down leaves it open with focus moved on,
        // so a Return follows to finish it either way.
        if (dialog.isVisible()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        EXPECT_TRUE(c.turnOff->isChecked());
        EXPECT_NE(dialog.Choice().m_nMode, PostponeChoice::RemindIn);
        // Decide gives no postponement for a turn-off, whether the dialog was accepted or
        // rejected.
        EXPECT_EQ(dialog.Choice().Decide(Now()).postponeSeconds, 0);
        if (key != Qt::Key_Down) {  // the arrow only moves on to Cancel
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }
}

TEST(PostponeDlg, TurningOffCarriesNoPostponement) {
    // The choice holds only what its mode uses: a reader of the seconds finds
    // none after a turn-off, never the list's five minutes.
    CPostPoneDlg dialog(Now());
    dialog.show();
    const Controls c(&dialog);
    ClickButton(c.remindIn);
    // Index 3 is twenty minutes, picked and then abandoned by switching to turn-off.
    c.minutes->setCurrentIndex(3);
    ClickButton(c.turnOff);
    ClickButton(c.executeExitAction);
    ClickButton(c.ok);
    EXPECT_EQ(dialog.Choice().m_nMode, PostponeChoice::TurnOff);
    // Seconds are zeroed even though twenty minutes were chosen before the switch.
    EXPECT_EQ(dialog.Choice().m_nPostponeSeconds, 0);
    // The ticked box is stored as 1.
    EXPECT_EQ(dialog.Choice().m_bExecuteExitAction, 1);
}

TEST(PostponeDlg, NamesTheRemindersWithTheirDueTimes) {
    CPostPoneDlg dialog(Now());
    const Controls c(&dialog);
    QLabel* label = Control<QLabel>(&dialog, "reminderLabel");
    dialog.show();
    // The label stays hidden until reminders are given.
    EXPECT_FALSE(label->isVisible());

    dialog.SetReminders({{nullptr, DateTime(2024, 5, 15, 10, 15, 30), "Take the cake out"},
                         {nullptr, DateTime(2024, 5, 15, 10, 17, 0), "<b>Call</b> Anna"}});
    EXPECT_TRUE(label->isVisible());
    // Plain text, so the second reminder's "<b>Call</b>" shows as typed rather than in bold.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    const QStringList lines = label->text().split('\n');
    // Each reminder takes two lines, its text and then a "Due: " line, so two reminders give four.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "Take the cake out");
    EXPECT_TRUE(lines[1].startsWith("Due: ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains("10:15:30")) << lines[1].toStdString();
    EXPECT_EQ(lines[2], "<b>Call</b> Anna");
    EXPECT_TRUE(lines[3].contains("10:17:00")) << lines[3].toStdString();

    dialog.SetReminders({});
    // An empty list hides the label again.
    EXPECT_FALSE(label->isVisible());
}

TEST(PostponeDlg, DatesAndTimesAreThoseOfTheInterfaceLanguage) {
    struct Case {
        int language;
        const char* field;
        const char* due;
    } const cases[] = {
        {StringTable::kRussian, "15.05.2024 10:17:42", "Due: 15.05.2024 16:05:30"},
        {StringTable::kEnglish, "5/15/2024 10:17:42 AM", "Due: 5/15/2024 4:05:30 PM"},
        {StringTable::kUkrainian, "15.05.2024 10:17:42", "Due: 15.05.2024 16:05:30"},
    };
    for (const Case& c : cases) {
        // The language is set before the dialog is built, because the dialog takes its formats
        // while being built.
        StringTable::Instance().SetLanguage(c.language);
        CPostPoneDlg dialog(Now());
        const Controls controls(&dialog);
        EXPECT_EQ(controls.remindOnField->text().toStdString(), c.field) << c.language;
        // The field uses the locale that InterfaceFormat gives for the same language.
        EXPECT_EQ(controls.remindOnField->locale(), InterfaceFormat(c.language).Locale());
        dialog.SetReminders({{nullptr, DateTime(2024, 5, 15, 16, 5, 30), "Tea"}});
        EXPECT_EQ(
            Control<QLabel>(&dialog, "reminderLabel")->text().split('\n').value(1).toStdString(),
            c.due);
    }
    // Puts the shared language back so later tests find English texts and formats.
    StringTable::Instance().SetLanguage(StringTable::kEnglish);
}

TEST(PostponeDlg, CancelLeavesTheChoiceAsMade) {
    CPostPoneDlg dialog(Now());
    dialog.show();
    const Controls c(&dialog);
    ClickButton(c.remindIn);
    c.minutes->setCurrentIndex(5);
    ClickButton(c.cancel);

    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Cancel keeps the opening choice of turn-off, no seconds and the opening moment, although
    // remind-in with index 5 (thirty minutes) had been picked.
    EXPECT_EQ(dialog.Choice().m_nMode, PostponeChoice::TurnOff);
    EXPECT_EQ(dialog.Choice().m_nPostponeSeconds, 0);
    EXPECT_EQ(dialog.Choice().m_dtRemindOn, Now());
}

}  // namespace
