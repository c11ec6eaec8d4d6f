// The "Missed reminders" window as a user meets it: its rows, the buttons of
// each row and those for all, and the postpone dialog it opens.
#include "alarm/dialogs/missedremindersdlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

#include "alarm/dialogs/postponedlg.h"
#include "dialogtesthelpers.h"
#include "model/manualclock.h"
#include "strings/stringtable.h"

namespace {

// Seconds are always zero here, since the rows show due times to the minute.
DateTime At(int day, int h, int m) {
    return DateTime(2024, 5, day, h, m, 0);
}

// For a daily reminder, `time` keeps only the hour and minute, on a fixed date, while `due` keeps
// the real day. For example, due 14 May 9:00 gives time 2020-01-01 09:00. The index defaults to 0,
// so the test reminders share an index unless one is given.
MissedReminder Missed(const std::string& text, const DateTime& due, bool daily = false,
                      size_t index = 0) {
    MissedReminder missed;
    missed.index = index;
    missed.due = due;
    missed.text = text;
    missed.time = daily ? DateTime(2020, 1, 1, due.GetHour(), due.GetMinute(), 0) : due;
    missed.daily = daily;
    return missed;
}

// Dialog() builds the dialog on first use, so a test can set m_texts beforehand. The handlers
// record each action as a line in m_done. The postpone asker stands in for the postpone dialog. It
// records the texts it was asked about in m_asked and keeps the callback in m_chosen, so the test
// decides when the choice arrives and how many seconds it carries.
class MissedRemindersDlgTest : public ::testing::Test {
protected:
    CMissedRemindersDlg& Dialog() {
        if (!m_dialog) {
            CMissedRemindersDlg::Handlers handlers{
                [this](const MissedReminder& m) { m_done.push_back("show " + m.text); },
                [this](const MissedReminder& m, int32_t seconds) {
                    m_done.push_back("postpone " + m.text + " " + std::to_string(seconds));
                },
                [this](const MissedReminder& m) { m_done.push_back("dismiss " + m.text); }};
            m_dialog = std::make_unique<CMissedRemindersDlg>(m_clock, std::move(handlers), nullptr,
                                                             m_texts);
            m_dialog->SetPostponeAsker([this](const std::vector<MissedReminder>& which,
                                              std::function<void(int32_t)> chosen) {
                for (const MissedReminder& m : which) {
                    m_asked.push_back(m.text);
                }
                m_chosen = std::move(chosen);
            });
        }
        return *m_dialog;
    }
    QTreeWidget* List() { return Control<QTreeWidget>(&Dialog(), "missedList"); }
    // Each row is joined as "<due column> <reminder column>", for example "5/15/2024 8:00 AM
    // Pills".
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int i = 0; i < List()->topLevelItemCount(); ++i) {
            rows.push_back(
                (List()->topLevelItem(i)->text(0) + " " + List()->topLevelItem(i)->text(1))
                    .toStdString());
        }
        return rows;
    }
    // A row's buttons live in a widget placed in column 2 and named "rowActions". If that widget
    // is missing, the expectations fail and null is returned.
    QPushButton* RowButton(int row, const char* name) {
        QWidget* actions = List()->itemWidget(List()->topLevelItem(row), 2);
        EXPECT_NE(actions, nullptr) << row;
        EXPECT_EQ(actions ? actions->objectName() : QString(), "rowActions");
        return actions ? Control<QPushButton>(actions, name) : nullptr;
    }
    QPushButton* Button(const char* name) { return Control<QPushButton>(&Dialog(), name); }
    // Shows three reminders on the 15th at 8:00, 9:00 and 9:30; Standup is daily.
    void ShowThree() {
        Dialog().AddMissed({Missed("Pills", At(15, 8, 0)), Missed("Standup", At(15, 9, 0), true),
                            Missed("Tea", At(15, 9, 30))});
        Dialog().show();
    }

    // The clock stands at 10:00 on the 15th, after all three due times of ShowThree.
    ManualClock m_clock{At(15, 10, 0)};
    CMissedRemindersDlg::TextSource m_texts;
    std::unique_ptr<CMissedRemindersDlg> m_dialog;
    std::vector<std::string> m_done;
    std::vector<std::string> m_asked;
    std::function<void(int32_t)> m_chosen;
};

using Lines = std::vector<std::string>;

// Due times show in the English date format before each text. The show-all button's text carries
// an "&" mnemonic, which its accessible name lacks.
TEST_F(MissedRemindersDlgTest, ListsEachWithItsDueTimeTextAndNamedButtons) {
    ShowThree();
    EXPECT_EQ(Dialog().windowTitle(), "Missed reminders");
    EXPECT_EQ(Rows(), (Lines{"5/15/2024 8:00 AM Pills", "5/15/2024 9:00 AM Standup",
                             "5/15/2024 9:30 AM Tea"}));
    EXPECT_EQ(List()->headerItem()->text(0), "Due");
    EXPECT_EQ(List()->headerItem()->text(1), "Reminder");
    EXPECT_EQ(List()->accessibleName(), "Missed reminders");
    EXPECT_FALSE(Control<QLabel>(&Dialog(), "introLabel")->text().isEmpty());
    QPushButton* show = RowButton(1, "showNowButton");
    EXPECT_EQ(show->text(), "Show now");
    EXPECT_EQ(show->accessibleName(), "Show now");
    EXPECT_EQ(show->accessibleDescription(), "Standup, due 5/15/2024 9:00 AM");
    EXPECT_EQ(RowButton(1, "postponeButton")->accessibleName(), "Postpone...");
    EXPECT_EQ(RowButton(1, "dismissButton")->accessibleName(), "Dismiss");
    EXPECT_EQ(Button("showAllButton")->text(), "&Show all now");
    EXPECT_EQ(Button("showAllButton")->accessibleName(), "Show all now");
    EXPECT_EQ(Button("postponeAllButton")->accessibleName(), "Postpone all...");
    EXPECT_EQ(Button("dismissAllButton")->accessibleName(), "Dismiss all");
    EXPECT_EQ(Button("closeButton")->accessibleName(), "Close");
}

// m_texts is set before Dialog() is first called, so the new dialog reads its texts from it. A key
// the source does not know gets an empty QString and falls back to English. "rowDescription" is
// filled with the text and the localized due time, for example "Pills, время 15.05.2024 08:00".
TEST_F(MissedRemindersDlgTest, TakesItsTextsFromTheProgram) {
    m_texts = [](const QString& key) {
        return key == "title"            ? QString("Пропущенные напоминания")
               : key == "showNow"        ? QString("Показать сейчас")
               : key == "rowDescription" ? QString("%1, время %2")
                                         : QString();
    };
    // Dates and times are written in the interface language.
    StringTable::Instance().SetLanguage(StringTable::kRussian);
    ShowThree();
    EXPECT_EQ(Dialog().windowTitle(), "Пропущенные напоминания");
    EXPECT_EQ(RowButton(0, "showNowButton")->accessibleName(), "Показать сейчас");
    EXPECT_EQ(RowButton(0, "showNowButton")->accessibleDescription(),
              "Pills, время 15.05.2024 08:00");
    StringTable::Instance().SetLanguage(StringTable::kEnglish);
    // A text the program lacks stays English.
    EXPECT_EQ(RowButton(0, "dismissButton")->text(), "Dismiss");
    // Clearing both sources brings back the built-in English title.
    Dialog().SetTextSources({}, {});
    EXPECT_EQ(Dialog().windowTitle(), "Missed reminders");
}

// Pills at the same due time is listed once. The three daily Standup entries (14th, 15th, 13th)
// collapse into one row at the latest due, the 15th, even though the 13th arrives last. Pills
// keeps its first place.
TEST_F(MissedRemindersDlgTest, NothingIsListedTwiceAndADailyReminderStandsOnceAtItsLatest) {
    Dialog().AddMissed({Missed("Pills", At(15, 8, 0)), Missed("Standup", At(14, 9, 0), true)});
    Dialog().AddMissed({Missed("Pills", At(15, 8, 0)), Missed("Standup", At(15, 9, 0), true),
                        Missed("Standup", At(13, 9, 0), true)});
    EXPECT_EQ(Rows(), (Lines{"5/15/2024 8:00 AM Pills", "5/15/2024 9:00 AM Standup"}));
    EXPECT_EQ(RowButton(1, "showNowButton")->accessibleDescription(),
              "Standup, due 5/15/2024 9:00 AM");
    ASSERT_EQ(Dialog().Missed().size(), 2u);
    EXPECT_EQ(Dialog().Missed()[1].due.ToIso(), "2024-05-15T09:00:00");
}

// Dismissing row 1 removes Standup, so Tea moves up into row 1. Its postpone button asks about Tea
// only and changes nothing until m_chosen is called. Calling it with 900 postpones Tea by that
// many seconds and removes the row. Showing the last row empties the list and hides the window.
TEST_F(MissedRemindersDlgTest, EachRowsButtonsActOnItsOwnReminder) {
    ShowThree();
    ClickButton(RowButton(1, "dismissButton"));
    EXPECT_EQ(m_done, Lines{"dismiss Standup"});
    EXPECT_EQ(Rows(), (Lines{"5/15/2024 8:00 AM Pills", "5/15/2024 9:30 AM Tea"}));

    // Postponing asks first; cancelled, nothing happens.
    ClickButton(RowButton(1, "postponeButton"));
    EXPECT_EQ(m_asked, Lines{"Tea"});
    EXPECT_EQ(Rows().size(), 2u);
    m_chosen(900);
    EXPECT_EQ(m_done, (Lines{"dismiss Standup", "postpone Tea 900"}));
    EXPECT_EQ(Rows(), Lines{"5/15/2024 8:00 AM Pills"});

    ClickButton(RowButton(0, "showNowButton"));
    EXPECT_EQ(m_done.back(), "show Pills");
    EXPECT_TRUE(Rows().empty());
    // Nothing left: the window is gone.
    EXPECT_FALSE(Dialog().isVisible());
}

// Postpone-all asks about all three rows. While the choice is still pending, Pills is dismissed,
// so the 300 seconds reach only Standup and Tea. After that the list is empty, and a repeated call
// to m_chosen records nothing more.
TEST_F(MissedRemindersDlgTest, ARowGoneWhileThePostponeDialogWasOpenIsNotPostponed) {
    ShowThree();
    ClickButton(Button("postponeAllButton"));
    EXPECT_EQ(m_asked, (Lines{"Pills", "Standup", "Tea"}));
    ClickButton(RowButton(0, "dismissButton"));
    m_chosen(300);
    EXPECT_EQ(m_done, (Lines{"dismiss Pills", "postpone Standup 300", "postpone Tea 300"}));
    EXPECT_FALSE(Dialog().isVisible());
    // Called again by a confused dialog: nothing more.
    m_chosen(300);
    EXPECT_EQ(m_done.size(), 3u);
}

// Each case reuses the same dialog. The previous button left it empty and hidden, so ShowThree
// starts every case with the same three rows. Close reports no actions but still clears the list.
TEST_F(MissedRemindersDlgTest, TheButtonsForAllAndClosing) {
    struct Case {
        const char* button;
        Lines done;
    };
    const Case cases[] = {
        {"showAllButton", {"show Pills", "show Standup", "show Tea"}},
        {"dismissAllButton", {"dismiss Pills", "dismiss Standup", "dismiss Tea"}},
        // Closing leaves them as they are.
        {"closeButton", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        m_done.clear();
        ShowThree();
        ClickButton(Button(c.button));
        EXPECT_EQ(m_done, c.done);
        EXPECT_TRUE(Rows().empty());
        EXPECT_FALSE(Dialog().isVisible());
    }
    // Closed, the next missed ones start a fresh list.
    Dialog().AddMissed({Missed("Lunch", At(15, 12, 0))});
    // The row uses the PM form for 12:00.
    EXPECT_EQ(Rows(), Lines{"5/15/2024 12:00 PM Lunch"});
}

// This dialog is built without the fixture's asker, so the real CPostPoneDlg opens as a child
// named "missedPostponeDialog". The show handler is left empty because nothing here shows a
// reminder. The label names only the reminder of the clicked row.
TEST_F(MissedRemindersDlgTest, ThePostponeDialogNamesTheRemindersAndGivesItsChoice) {
    CMissedRemindersDlg::Handlers handlers{
        {},
        [this](const MissedReminder& m, int32_t seconds) {
            m_done.push_back("postpone " + m.text + " " + std::to_string(seconds));
        },
        [this](const MissedReminder& m) { m_done.push_back("dismiss " + m.text); }};
    CMissedRemindersDlg dialog(m_clock, handlers);
    dialog.AddMissed({Missed("Pills", At(15, 8, 0)), Missed("Tea", At(15, 9, 30))});
    dialog.show();
    ClickButton(Control<QPushButton>(
        dialog.findChild<QTreeWidget*>("missedList")
            ->itemWidget(dialog.findChild<QTreeWidget*>("missedList")->topLevelItem(1), 2),
        "postponeButton"));
    auto* postpone = dialog.findChild<CPostPoneDlg*>("missedPostponeDialog");
    ASSERT_NE(postpone, nullptr);
    EXPECT_TRUE(postpone->isVisible());
    auto* named = postpone->findChild<QLabel*>("reminderLabel");
    ASSERT_NE(named, nullptr);
    EXPECT_TRUE(named->text().contains("Tea")) << named->text().toStdString();
    EXPECT_FALSE(named->text().contains("Pills"));
    // The first of the minutes, five.
    ClickButton(Control<QRadioButton>(postpone, "remindInRadio"));
    ClickButton(Control<QPushButton>(postpone, "okButton"));
    // The remind-in choice with its first duration arrives as 300 seconds, and only Tea is
    // postponed; Pills stays listed.
    EXPECT_EQ(m_done, Lines{"postpone Tea 300"});
    EXPECT_EQ(dialog.Missed().size(), 1u);

    // Its turn-off dismisses.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The first postpone dialog is only gone once the deferred deletions are processed, so a fresh
    // one can be looked up next.
    EXPECT_EQ(dialog.findChild<CPostPoneDlg*>("missedPostponeDialog"), nullptr);
    ClickButton(Control<QPushButton>(&dialog, "postponeAllButton"));
    postpone = dialog.findChild<CPostPoneDlg*>("missedPostponeDialog");
    ASSERT_NE(postpone, nullptr);
    ClickButton(Control<QRadioButton>(postpone, "turnOffRadio"));
    ClickButton(Control<QPushButton>(postpone, "okButton"));
    // The turn-off choice reaches the postpone handler as 0 seconds for Pills. That empties the
    // list and hides the window.
    EXPECT_EQ(m_done, (Lines{"postpone Tea 300", "postpone Pills 0"}));
    EXPECT_FALSE(dialog.isVisible());
}

// A NotAnswered row adds ", not answered" to its due column and to the button descriptions.
// NotAnsweredCount counts such rows. Adding rows emits missedChanged once.
TEST_F(MissedRemindersDlgTest, AnAlarmNotAnsweredSaysSoAndStaysUntilAnswered) {
    MissedReminder tea = Missed("Tea", At(15, 9, 30));
    tea.kind = MissedReminder::Kind::NotAnswered;
    QSignalSpy changed(&Dialog(), &CMissedRemindersDlg::missedChanged);
    Dialog().AddMissed({Missed("Pills", At(15, 8, 0)), tea});
    Dialog().show();
    EXPECT_EQ(Rows(), (Lines{"5/15/2024 8:00 AM Pills", "5/15/2024 9:30 AM, not answered Tea"}));
    EXPECT_EQ(RowButton(1, "dismissButton")->accessibleDescription(),
              "Tea, due 5/15/2024 9:30 AM, not answered");
    EXPECT_EQ(Dialog().NotAnsweredCount(), 1u);
    EXPECT_EQ(changed.count(), 1);

    // Closed, it stays listed; found again as missed, it is not listed twice.
    ClickButton(Button("closeButton"));
    EXPECT_FALSE(Dialog().isVisible());
    // Close removes the ordinary Pills row but keeps the not-answered Tea row.
    EXPECT_EQ(Rows(), Lines{"5/15/2024 9:30 AM, not answered Tea"});
    Dialog().AddMissed({Missed("Tea", At(15, 9, 30))});
    // The same reminder arriving again as plainly missed adds no second row, and the count stays
    // at 1.
    EXPECT_EQ(Rows(), Lines{"5/15/2024 9:30 AM, not answered Tea"});
    EXPECT_EQ(Dialog().NotAnsweredCount(), 1u);

    // In the interface language, from the program's texts.
    StringTable::Instance().SetLanguage(StringTable::kUkrainian);
    // The program's texts are looked up under "missedReminders" in the current language. After a
    // later language change, ReloadTexts redraws the existing rows.
    Dialog().SetTextSources(
        [](const QString& key) {
            return StringTable::Instance().Dialog(QStringLiteral("missedReminders"), key);
        },
        {});
    EXPECT_EQ(Rows(), Lines{"15.05.2024 09:30, без відповіді Tea"});
    StringTable::Instance().SetLanguage(StringTable::kRussian);
    Dialog().ReloadTexts();
    EXPECT_EQ(Rows(), Lines{"15.05.2024 09:30, без ответа Tea"});
    StringTable::Instance().SetLanguage(StringTable::kEnglish);
    Dialog().ReloadTexts();
    EXPECT_EQ(Rows(), Lines{"5/15/2024 9:30 AM, not answered Tea"});

    // Answered, it goes.
    const int before = changed.count();
    ClickButton(RowButton(0, "dismissButton"));
    EXPECT_EQ(m_done, Lines{"dismiss Tea"});
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Dialog().NotAnsweredCount(), 0u);
    EXPECT_GT(changed.count(), before);
}

}  // namespace
