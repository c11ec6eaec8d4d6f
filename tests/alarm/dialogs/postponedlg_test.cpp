#include "alarm/dialogs/postponedlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "dialogtesthelpers.h"

namespace {

// Built when called: a DateTime made during static initialisation may run before its own library is
// ready.
DateTime Now() {
    return DateTime(2024, 5, 15, 10, 17, 42);
}

struct Controls {
    explicit Controls(QWidget* dialog)
        : remindIn(Control<QRadioButton>(dialog, "remindInRadio")),
          minutes(Control<QComboBox>(dialog, "minutesList")),
          minutesLabel(Control<QLabel>(dialog, "minutesLabel")),
          remindOn(Control<QRadioButton>(dialog, "remindOnRadio")),
          date(Control<QDateEdit>(dialog, "dateField")),
          turnOff(Control<QRadioButton>(dialog, "turnOffRadio")),
          executeExitAction(Control<QCheckBox>(dialog, "executeExitActionBox")),
          alwaysPerform(Control<QCheckBox>(dialog, "alwaysPerformBox")),
          ok(Control<QPushButton>(dialog, "okButton")),
          cancel(Control<QPushButton>(dialog, "cancelButton")) {}

    QRadioButton* remindIn;
    QComboBox* minutes;
    QLabel* minutesLabel;
    QRadioButton* remindOn;
    QDateEdit* date;
    QRadioButton* turnOff;
    QCheckBox* executeExitAction;
    QCheckBox* alwaysPerform;
    QPushButton* ok;
    QPushButton* cancel;
};

// The program hands the dialog its texts in the interface language; a text
// the source does not have stays English.
TEST(PostponeDlg, TakesItsTextsFromTheGivenSource) {
    CPostPoneDlg dialog(Now(), nullptr, [](const QString& key) {
        return key == "title" ? QStringLiteral("Отключить будильник") : QString();
    });
    const Controls c(&dialog);
    EXPECT_EQ(dialog.windowTitle(), "Отключить будильник");
    EXPECT_EQ(c.remindIn->text(), "Remind &in:");
}

TEST(PostponeDlg, OpensOnTurnOffWithOnlyItsBoxEnabled) {
    CPostPoneDlg dialog(Now());
    dialog.show();
    const Controls c(&dialog);

    EXPECT_EQ(dialog.windowTitle(), "Turn off alarm");
    EXPECT_EQ(dialog.Mode(), PostponeChoice::TurnOff);
    EXPECT_FALSE(c.remindIn->isChecked());
    EXPECT_FALSE(c.remindOn->isChecked());
    EXPECT_TRUE(c.turnOff->isChecked());
    EXPECT_FALSE(c.minutes->isEnabled());
    EXPECT_FALSE(c.date->isEnabled());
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
}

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

TEST(PostponeDlg, DateFieldIsAShortDateWithoutCalendar) {
    CPostPoneDlg dialog(Now());
    const Controls c(&dialog);
    EXPECT_FALSE(c.date->calendarPopup());
    EXPECT_EQ(c.date->displayFormat(), dialog.locale().dateFormat(QLocale::ShortFormat));
    EXPECT_EQ(c.date->date(), QDate(2024, 5, 15));
}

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
        for (const Case& to : cases) {
            SCOPED_TRACE(std::string(from.radio) + " then " + to.radio);
            CPostPoneDlg dialog(Now());
            dialog.show();
            const Controls c(&dialog);
            ClickButton(Control<QRadioButton>(&dialog, from.radio));
            ClickButton(Control<QRadioButton>(&dialog, to.radio));

            EXPECT_EQ(dialog.Mode(), to.mode);
            EXPECT_TRUE(Control<QRadioButton>(&dialog, to.radio)->isChecked());
            EXPECT_EQ(c.remindIn->isChecked() + c.remindOn->isChecked() + c.turnOff->isChecked(),
                      1);
            EXPECT_EQ(c.minutes->isEnabled(), to.minutesEnabled);
            EXPECT_EQ(c.date->isEnabled(), to.dateEnabled);
            EXPECT_EQ(c.executeExitAction->isEnabled(), to.executeEnabled);
            EXPECT_FALSE(c.alwaysPerform->isEnabled());
        }
    }
}

TEST(PostponeDlg, EachMinutesEntryPostponesByItsMinutes) {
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
        EXPECT_EQ(dialog.Choice().m_nPostponeSeconds, c.minutes->currentText().toInt() * 60);
        EXPECT_EQ(dialog.Choice().Decide(Now()).postponeSeconds, (index + 1) * 300);
    }
}

TEST(PostponeDlg, DateFieldChangesOnlyTheDate) {
    CPostPoneDlg dialog(Now());
    dialog.show();
    const Controls c(&dialog);
    ClickButton(c.remindOn);
    c.date->setDate(QDate(2024, 6, 1));
    ClickButton(c.ok);

    EXPECT_EQ(dialog.Choice().m_nMode, PostponeChoice::RemindOn);
    EXPECT_EQ(dialog.Choice().m_dtRemindOn, DateTime(2024, 6, 1, 10, 17, 42));
}

TEST(PostponeDlg, CancelLeavesTheChoiceAsMade) {
    CPostPoneDlg dialog(Now());
    dialog.show();
    const Controls c(&dialog);
    ClickButton(c.remindIn);
    c.minutes->setCurrentIndex(5);
    ClickButton(c.cancel);

    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.Choice().m_nMode, PostponeChoice::TurnOff);
    EXPECT_EQ(dialog.Choice().m_nPostponeSeconds, 0);
    EXPECT_EQ(dialog.Choice().m_dtRemindOn, Now());
}

}  // namespace
